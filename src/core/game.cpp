// The game record, new game, whose turn it is and the cursors.
#include "core/core.h"

// Holds the live game record and the settings kept beside it, and starts a new game in place.
// new_game leaves mode, rules and level as they are and clears the move history and notes along
// with the board. Each side's cursor is a screen column; to_move picks which one moves, and
// column_to_pit turns it into a pit.
GameContext game;
int redraw_needed = 1;
int32_t player_aids = 0;
int32_t sound_setting = 0;
int32_t pace_setting = 0;
int32_t first_setting = 0;
int32_t vary_setting = 0;
int32_t first_side = SOUTH;

const char* game_mode_name(int mode)
{
    if (mode == MODE_HUMAN_VS_CPU)
        return "Human vs CPU";
    if (mode == MODE_HUMAN_VS_HUMAN)
        return "Human vs Human";
    return "CPU vs CPU";
}

const char* game_rules_name(int rules)
{
    static const char* const names[] = {"Awari", "Mancala", "Oware", "Kalah"};
    return names[rules < RULES_AWARI ? RULES_AWARI : rules > RULES_KALAH ? RULES_KALAH : rules];
}

void new_game()
{
    // In Human vs CPU the computer plays North, so North first means the
    // computer opens.
    game.cpu_side = NORTH;
    first_side = first_setting == 1 ? NORTH : SOUTH;
    game.to_move = first_side;
    game.cursor[SOUTH] = game.cursor[NORTH] = 0;
    game.store[SOUTH] = game.store[NORTH] = 0;
    game.game_over = GAME_PLAYING;
    for (int p = 0; p < PIT_COUNT; ++p)
        game.pits[p] = game.init_stones;
    // The pits and to_move must be set by now, since forget_positions starts its record from them.
    forget_moves();
    forget_positions();
    forget_move_note();
    hint_note.known = 0;
}

int is_cpu_turn()
{
    // A resignation asked for also stops the computer's turn.
    if (game.game_over != GAME_PLAYING)
        return 0;
    if (game.game_mode == MODE_HUMAN_VS_CPU)
        return game.to_move == game.cpu_side;
    if (game.game_mode == MODE_CPU_VS_CPU)
        return 1;
    return 0;
}

int column_to_pit(int column)
{
    // For North, column 0 is pit 11.
    return game.to_move == SOUTH ? column : facing_pit(column);
}

void cursor_left()
{
    int& c = game.cursor[game.to_move];
    c = c - 1 < 0 ? COLUMNS - 1 : c - 1;
    redraw_needed = 1;
}

void cursor_right()
{
    int& c = game.cursor[game.to_move];
    c = c + 1 > COLUMNS - 1 ? 0 : c + 1;
    redraw_needed = 1;
}

int select_pit(int p)
{
    const int side = game.to_move;
    if (!pit_in_row(side, p))
        return 0;
    // facing_pit undoes itself: North's pit 8 gives column 3, which column_to_pit turns back into
    // 8.
    game.cursor[side] = side == SOUTH ? p : facing_pit(p);
    redraw_needed = 1;
    return 1;
}
