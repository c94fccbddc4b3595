// The computer's turn: a search from the game's position within a pause, and
// the chosen pit played through the same move operation as a human's.
#include "ai/ai.h"

#include "core/core.h"
#include "platform/clock.h"

// The rule set is bound here, where the game meets the search.
int* run_search(int side, int depth)
{
    return search_model_best_move(game.game_rules, side, depth);
}

int uses_exact_model(int rules, int level)
{
    return rules == RULES_OWARE || rules == RULES_KALAH || level > LEVEL_FIRST_MODEL_MAX;
}

namespace {

// An exact model's pit as the side to move's screen column.
int exact_pit_column(const int* move)
{
    if (!move)
        return 0;   // no legal pit; computer_turn never asks then
    return game.to_move == SOUTH ? *move : facing_pit(*move);
}

// The exact model's choice for the side to move, as a screen column.
int exact_column(int depth)
{
    setup_exact_board();
    return exact_pit_column(exact_best_move(game.to_move, depth));
}

// Max's choice for the side to move, as a screen column.
int max_column(int32_t play_budget)
{
    setup_exact_board();
    return exact_pit_column(max_best_move(play_budget));
}

// The first model's move as a screen column: its pits count from each
// side's own left.
int first_model_column(const int* move)
{
    if (!move)
        return 0;   // no stones to move; computer_turn never asks then
    return game.to_move == NORTH ? *move : 5 - *move;
}

// The first model has no must-feed rule, so the game may refuse its choice:
// the computer then plays the next column to the right that the game accepts.
// Some column is legal whenever a move can be played, so this ends within six
// tries; the bound only guards against a board the rules and the model
// disagree on.
int next_legal_column(int chosen)
{
    for (int tries = 0; tries < COLUMNS; tries++) {
        const int c = (chosen + tries) % COLUMNS;
        if (is_legal_pit(column_to_pit(c)))
            return c;
    }
    return chosen;
}

}  // namespace

// The screen column of the pit the search chooses for the side to move.
int choose_column()
{
    // A level outside the menu's range (a hand-edited settings file) searches
    // at the default level: a depth below 1 would never reach a leaf, one
    // above 20 would overrun the frames, and ten is already a long think.
    const int level = setting_in_range(game.level, LEVEL_MIN, LEVEL_MAX, LEVEL_DEFAULT);
    // A board the 8-bit model cannot hold (more than 127 stones, as 11 or
    // more stones per pit give, or a negative count) is not searched: the
    // computer then takes the leftmost column the game accepts, so it still
    // plays a legal move.
    if (!search_board_fits()) {
        for (int c = 0; c < COLUMNS; c++)
            if (is_legal_pit(column_to_pit(c)))
                return c;
        return 0;
    }
    if (level == LEVEL_MAX)
        return max_column(MAX_PLAYS);
    if (uses_exact_model(game.game_rules, level))
        return exact_column(level);
    setup_search_board();
    return first_model_column(run_search(game.to_move, level));
}

int computer_column()
{
    return next_legal_column(choose_column());
}

int model_column(int exact, int level)
{
    if (exact)
        return next_legal_column(exact_column(level));
    const int rules = game.game_rules == RULES_OWARE   ? RULES_AWARI
                      : game.game_rules == RULES_KALAH ? RULES_MANCALA
                                                       : game.game_rules;
    setup_search_board();
    return next_legal_column(first_model_column(search_model_best_move(rules, game.to_move, level)));
}

int max_model_column(int32_t play_budget)
{
    return next_legal_column(max_column(play_budget));
}

int hint_column()
{
    if (!search_board_fits())
        return computer_column();
    return max_column(MAX_PLAYS);
}

// 0 at once when there is nothing to play; otherwise searches, pauses for
// what is left of CPU_PAUSE_US since the turn began, plays the computer's
// column and gives 1. So the reply comes the pause after the turn began
// whenever the search fits in it.
int computer_turn()
{
    if (no_legal_move())
        return 0;
    const uint32_t start = clock_now_us();
    const int column = computer_column();
    clock_sleep_rest(start, CPU_PAUSE_US);
    game.cursor[game.to_move] = column;
    return play_cursor_move();
}
