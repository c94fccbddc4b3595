// The game screen: the board picture, its outline, the twelve pits, both
// cursor arrows and the four status lines; with the player aids on, the pit
// counts, the last move, "Extra turn", the rule set, the result and the
// reasons (a refused pit, a grand slam, the end) as well. And the pit a tap
// on the board lands on.
#include "display/display.h"

#include "core/core.h"

#include <cstdio>
#include <cstring>

int hint_thinking = 0;

namespace {
// The outline: a box from the pixel row above the top row of pits to the one
// below the bottom row, and from the pits' left edge to the column right of
// them.
constexpr int OUTLINE_Y = NORTH_ROW_Y - 1;
constexpr int OUTLINE_W = COLUMNS * PIT_SIZE;
constexpr int OUTLINE_H = 2 * PIT_SIZE + 1;
constexpr int BOARD_BOTTOM_Y = SOUTH_ROW_Y + PIT_SIZE;   // the row below the bottom pits
// The aids' line of reasons, just under the score line's plaque.
constexpr int REASON_Y = 198;

// The centre of a cursor arrow over screen column c: 50 c + 25, the middle of
// a 50-pixel column counted from the screen's left edge rather than from the
// board's, which starts 10 pixels in. The arrow thus stands 10 pixels left of
// the pit's centre, well inside the pit, where the game has always drawn it.
constexpr int arrow_x(int column)
{
    return PIT_SIZE * column + PIT_SIZE / 2;
}

// ---- The player aids, drawn only when they are on --------------------------------------
// The top-left corner of pit p's cell.
int cell_x(int p)
{
    return BOARD_X + PIT_SIZE * (p < COLUMNS ? p : facing_pit(p));
}
int cell_y(int p)
{
    return p < COLUMNS ? SOUTH_ROW_Y : NORTH_ROW_Y;
}

// With the aids on, a finished game's pits are shown empty: the tally has
// moved their stones into the stores (the record's pits keep them).
int shown_stones(int p)
{
    return player_aids && game.game_over == GAME_OVER ? 0 : game.pits[p];
}

// The last move: two lines just inside its cell.
constexpr int MARK_INSET = 1;
constexpr int MARK_WIDTH = 2;
// A count: its digits' 6x10 cells on a dark box in the cell's top-left
// corner, inside the mark, with one more column on the left, since the
// digits fill columns 0 to 4 of their cells (and rows 1 to 7).
constexpr int COUNT_INSET = MARK_INSET + MARK_WIDTH;

void draw_last_move()
{
    if (last_move.pit < 0 || last_move.pit >= PIT_COUNT)
        return;
    const uint32_t colour = map_rgb(colour::CYAN);
    const int x = cell_x(last_move.pit), y = cell_y(last_move.pit);
    for (int i = 0; i < MARK_WIDTH; ++i) {
        const int inset = MARK_INSET + i;
        draw_rect(x + inset, y + inset, PIT_SIZE - 1 - 2 * inset, PIT_SIZE - 1 - 2 * inset, colour);
    }
}

void draw_counts()
{
    const uint32_t box = map_rgb(colour::BLACK), digits = map_rgb(colour::WHITE);
    for (int p = 0; p < PIT_COUNT; ++p) {
        char text[16];
        const int length = snprintf(text, sizeof text, "%d", shown_stones(p));
        const int x = cell_x(p) + COUNT_INSET, y = cell_y(p) + COUNT_INSET;
        fill_rect(x, y, 1 + glyph_width * length, glyph_height, box);
        draw_text(x + 1, y, text, digits);
    }
}

// Against the computer the aids name the players, not the sides.
bool naming_players()
{
    return player_aids && game.game_mode == MODE_HUMAN_VS_CPU;
}

// The turn line once the game is over: the winner and the stores after the
// tally, the winner's first, in the winner's colour.
void draw_result()
{
    // A resignation names who resigned, whichever store is the bigger: the
    // side to move, or against the computer the human.
    const GameEnd end = game_end();
    if (end.reason == END_RESIGNED) {
        const int side = naming_players() ? game.cpu_side ^ 1 : end.side;
        const char* name = naming_players() ? "You resigned" : side == SOUTH ? "South resigned" : "North resigned";
        char text[64];
        snprintf(text, sizeof text, "%s %d-%d", name, game.store[side], game.store[side ^ 1]);
        draw_text(10, 30, text, map_rgb(side == SOUTH ? colour::SOUTH_TURN : colour::WHITE));
        return;
    }
    const int south = game.store[SOUTH], north = game.store[NORTH];
    if (south == north) {
        char text[64];
        snprintf(text, sizeof text, "Draw %d-%d", south, north);
        draw_text(10, 30, text, map_rgb(colour::YELLOW));
        return;
    }
    const int winner = south > north ? SOUTH : NORTH;
    const char* name = winner == SOUTH ? "South wins" : "North wins";
    if (naming_players())
        name = winner == game.cpu_side ? "The computer wins" : "You win";
    char text[64];
    snprintf(text, sizeof text, "%s %d-%d", name, game.store[winner], game.store[winner ^ 1]);
    draw_text(10, 30, text, map_rgb(winner == SOUTH ? colour::SOUTH_TURN : colour::WHITE));
}

const char* side_name(int side)
{
    return side == SOUTH ? "South" : "North";
}

// 1 while the game stands where the last hint was asked.
bool hint_still_stands()
{
    const Board now = board_of_game();
    return memcmp(&now, &hint_note.at, sizeof now) == 0;
}

// The line under the score, with the aids on: why the game ended (a
// resignation is said by the result line), else why the last pit asked for
// was refused, else that the last move was a grand slam, else what the hint
// found with best play. Empty when there is nothing to explain.
void reason_text(char* text, size_t size)
{
    text[0] = 0;
    if (game.game_over != GAME_PLAYING) {
        const GameEnd end = game_end();
        switch (end.reason) {
        case END_NO_MOVE: snprintf(text, size, "No move for %s", side_name(end.side)); break;
        case END_MORE_THAN_HALF: snprintf(text, size, "%s has more than half", side_name(end.side)); break;
        case END_REPETITION: snprintf(text, size, "Third repetition"); break;
        case END_EMPTY_ROW: snprintf(text, size, "A row is empty"); break;
        default: break;
        }
    } else if (move_note.refused == PIT_MUST_FEED) {
        snprintf(text, size, "Must feed %s", side_name(game.to_move ^ 1));
    } else if (move_note.refused == PIT_EMPTY) {
        snprintf(text, size, "Empty pit");
    } else if (move_note.grand_slam) {
        snprintf(text, size, "Grand slam: no capture");
    } else if (hint_note.known && hint_still_stands()) {
        const int m = hint_note.margin;
        if (m > 0)
            snprintf(text, size, "Best play: you win by %d", m);
        else if (m < 0)
            snprintf(text, size, "Best play: you lose by %d", -m);
        else
            snprintf(text, size, "Best play: a draw");
    }
}
}  // namespace

int board_pit_hit(int x, int y)
{
    if (x < BOARD_X || x > BOARD_X + COLUMNS * PIT_SIZE - 1)
        return -1;
    if (y < NORTH_ROW_Y || y > NORTH_ROW_Y + 2 * PIT_SIZE - 1)
        return -1;
    const int column = (x - BOARD_X) / PIT_SIZE;
    const int row = (y - NORTH_ROW_Y) / PIT_SIZE;
    return row == 0 ? facing_pit(column) : column;
}

void draw_board()
{
    draw_board_backdrop();
    draw_rect(BOARD_X, OUTLINE_Y, OUTLINE_W, OUTLINE_H, game.frame_colour);
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, NORTH_ROW_Y, 0);
        draw_stones(x, NORTH_ROW_Y, shown_stones(facing_pit(c)));
    }
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, SOUTH_ROW_Y, 0);
        draw_stones(x, SOUTH_ROW_Y, shown_stones(c));
    }
    if (player_aids) {
        draw_last_move();
        draw_counts();
    }
    draw_arrow(arrow_x(game.cursor[NORTH]), NORTH_ROW_Y, ARROW_DOWN);
    draw_arrow(arrow_x(game.cursor[SOUTH]), BOARD_BOTTOM_Y, ARROW_UP);
    // The left edge again, over the pictures of the first column.
    draw_rect(BOARD_X, NORTH_ROW_Y, 0, 2 * PIT_SIZE, game.frame_colour);
}

void draw_status()
{
    char text[128];
    // With the aids on the mode line names the rule set too.
    if (player_aids)
        snprintf(text, sizeof text, "%s, %s", game_mode_name(game.game_mode), game_rules_name(game.game_rules));
    else
        snprintf(text, sizeof text, "%s", game_mode_name(game.game_mode));
    draw_text(10, 10, text, map_rgb(colour::YELLOW));

    // Against the computer, the aids' turn line says "Computer's turn" while
    // it thinks: the state line is left to an extra turn it earned.
    if (game.game_over != GAME_PLAYING)
        draw_text(10, 20, "GAME OVER !", map_rgb(colour::YELLOW));
    else if (is_cpu_turn() && !naming_players())
        draw_text(10, 20, "CPU Thinking", map_rgb(colour::WHITE));
    else if (hint_thinking)
        draw_text(10, 20, "Thinking", map_rgb(colour::WHITE));
    else if (player_aids && last_move.extra_turn)
        draw_text(10, 20, "Extra turn", map_rgb(colour::YELLOW));

    if (player_aids && game.game_over == GAME_OVER)
        draw_result();
    else if (naming_players() && game.game_over == GAME_PLAYING)
        draw_text(10, 30, game.to_move == game.cpu_side ? "Computer's turn" : "Your turn",
                  map_rgb(game.to_move == NORTH ? colour::WHITE : colour::SOUTH_TURN));
    else if (game.to_move == NORTH)
        draw_text(10, 30, "North to play", map_rgb(colour::WHITE));
    else
        draw_text(10, 30, "South to play", map_rgb(colour::SOUTH_TURN));

    snprintf(text, sizeof text, "North %02d South %02d", game.store[NORTH], game.store[SOUTH]);
    draw_text(10, 180, text, map_rgb(colour::WHITE));

    if (player_aids) {
        reason_text(text, sizeof text);
        draw_text(10, REASON_Y, text, map_rgb(colour::YELLOW));
    }
}

void draw_game()
{
    draw_board();
    draw_status();
}
