// Which pits the side to move may play (with the must-feed rule), when the
// game is over, the final tally and resignation, for every rule set.
#include "core/core.h"
#include "rules.h"

namespace {
GameHook finish_redraw = nullptr;
}  // namespace

int is_legal_pit(int p)
{
    return rules::legal_pit(game.pits, game.game_rules, game.to_move, p);
}

int pit_refusal(int p)
{
    return rules::pit_refusal(game.pits, game.game_rules, game.to_move, p);
}

// Besides the side to move having no legal pit, the ends the rule set has:
// under Oware more than half of the stones in one store or a third
// repetition, under Kalah an empty row.
int no_legal_move()
{
    if (game.game_over != GAME_PLAYING)
        return 1;
    if (rules::position_ended(game.pits, game.store, game.game_rules, game.to_move))
        return 1;
    return game.game_rules == RULES_OWARE && times_seen_now() >= 3;
}

// Each row's stones go to its owner's store, whether one row is empty (the
// game has run out of moves) or both still hold stones (a resignation). The
// pits keep their stones: the board goes on showing them.
void final_tally()
{
    game.store[SOUTH] += rules::row_sum(game.pits, SOUTH);
    game.store[NORTH] += rules::row_sum(game.pits, NORTH);
}

void set_finish_redraw(GameHook redraw)
{
    finish_redraw = redraw;
}

// Called on every pass of the game loop while no move can be played; only the
// first call after the end tallies, later ones just show the board.
void finish_game()
{
    if (game.game_over != GAME_OVER) {
        final_tally();
        report_game_event(GAME_EVENT_GAME_END);
    }
    if (finish_redraw)
        finish_redraw();
    if (game.game_over != GAME_OVER) {
        redraw_needed = 1;
        game.game_over = GAME_OVER;
    }
}

void request_resign()
{
    if (game.game_over == GAME_PLAYING)
        game.game_over = GAME_RESIGNATION_ASKED;
}

GameEnd game_end()
{
    if (game.game_over == GAME_RESIGNATION_ASKED)
        return {END_RESIGNED, game.to_move};
    // The tally's stones come off the stores again.
    int32_t store[2] = {game.store[SOUTH], game.store[NORTH]};
    if (game.game_over == GAME_OVER)
        for (int s = 0; s < 2; ++s)
            store[s] -= rules::row_sum(game.pits, s);
    const int reason = rules::position_end(game.pits, store, game.game_rules, game.to_move);
    if (reason == END_MORE_THAN_HALF)
        return {reason, store[SOUTH] > store[NORTH] ? SOUTH : NORTH};
    if (reason != END_NONE)
        return {reason, game.to_move};
    if (game.game_rules == RULES_OWARE && times_seen_now() >= 3)
        return {END_REPETITION, game.to_move};
    return {game.game_over == GAME_OVER ? END_RESIGNED : END_NONE, game.to_move};
}
