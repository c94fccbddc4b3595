// The game screen: the board picture, its outline, the twelve pits, both
// cursor arrows and the four status lines.
#include "display/display.h"

#include "core/core.h"

#include <cstdio>

namespace {
// The outline: a box from the pixel row above the top row of pits to the one
// below the bottom row, and from the pits' left edge to the column right of
// them.
constexpr int OUTLINE_Y = NORTH_ROW_Y - 1;
constexpr int OUTLINE_W = COLUMNS * PIT_SIZE;
constexpr int OUTLINE_H = 2 * PIT_SIZE + 1;
constexpr int BOARD_BOTTOM_Y = SOUTH_ROW_Y + PIT_SIZE;   // the row below the bottom pits

// The centre of a cursor arrow over screen column c: 50 c + 25, the middle of
// a 50-pixel column counted from the screen's left edge rather than from the
// board's, which starts 10 pixels in. The arrow thus stands 10 pixels left of
// the pit's centre, well inside the pit, where the game has always drawn it.
constexpr int arrow_x(int column)
{
    return PIT_SIZE * column + PIT_SIZE / 2;
}
}  // namespace

void draw_board()
{
    draw_board_backdrop();
    draw_rect(BOARD_X, OUTLINE_Y, OUTLINE_W, OUTLINE_H, game.frame_colour);
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, NORTH_ROW_Y, 0);
        draw_stones(x, NORTH_ROW_Y, game.pits[facing_pit(c)]);
    }
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, SOUTH_ROW_Y, 0);
        draw_stones(x, SOUTH_ROW_Y, game.pits[c]);
    }
    draw_arrow(arrow_x(game.cursor[NORTH]), NORTH_ROW_Y, ARROW_DOWN);
    draw_arrow(arrow_x(game.cursor[SOUTH]), BOARD_BOTTOM_Y, ARROW_UP);
    // The left edge again, over the pictures of the first column.
    draw_rect(BOARD_X, NORTH_ROW_Y, 0, 2 * PIT_SIZE, game.frame_colour);
}

void draw_status()
{
    char text[128];
    draw_text(10, 10, game_mode_name(game.game_mode), map_rgb(colour::YELLOW));

    if (game.game_over != 0)
        draw_text(10, 20, "GAME OVER !", map_rgb(colour::YELLOW));
    else if (is_cpu_turn())
        draw_text(10, 20, "CPU Thinking", map_rgb(colour::WHITE));

    if (game.to_move == NORTH)
        draw_text(10, 30, "North to play", map_rgb(colour::WHITE));
    else
        draw_text(10, 30, "South to play", map_rgb(colour::SOUTH_TURN));

    snprintf(text, sizeof text, "North %02d South %02d", game.store[NORTH], game.store[SOUTH]);
    draw_text(10, 180, text, map_rgb(colour::WHITE));
}

void draw_game()
{
    draw_board();
    draw_status();
}
