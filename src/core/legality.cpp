// Which pits the side to move may play (with the must-feed rule), when the
// game is over, the final tally and resignation. Both rule sets share these.
#include "core/core.h"

namespace {

GameHook finish_redraw = nullptr;

int row_sum(int side)
{
    int sum = 0;
    for (int p = row_start(side); p < row_start(side) + COLUMNS; ++p)
        sum += game.pits[p];
    return sum;
}

}  // namespace

// A non-empty pit is legal while the opponent has stones. Once the opponent's
// row is empty the pit must feed it, and the test for that is only where a
// plain one-per-pit sowing would end, (p + n) mod 12: it ignores the pit that
// Awari skips on a lap, the store that Mancala passes, and any stones that
// reach the opponent before the last one.
int is_legal_pit(int p)
{
    if (p < 0 || p >= PIT_COUNT)
        return 0;
    const int n = game.pits[p];
    if (n <= 0)
        return 0;
    const int opponent = game.to_move ^ 1;
    for (int q = row_start(opponent); q < row_start(opponent) + COLUMNS; ++q)
        if (game.pits[q] != 0)
            return 1;
    return pit_in_row(opponent, (p + n) % PIT_COUNT);
}

int no_legal_move()
{
    if (game.game_over != 0)
        return 1;
    for (int c = 0; c < COLUMNS; ++c)
        if (is_legal_pit(column_to_pit(c)))
            return 0;
    return 1;
}

// Each row's stones go to its owner's store, whether one row is empty (the
// game has run out of moves) or both still hold stones (a resignation). The
// pits keep their stones: the board goes on showing them.
void final_tally()
{
    game.store[SOUTH] += row_sum(SOUTH);
    game.store[NORTH] += row_sum(NORTH);
}

void set_finish_redraw(GameHook redraw)
{
    finish_redraw = redraw;
}

// Called on every pass of the game loop while no move can be played; only the
// first call after the end tallies, later ones just show the board.
void finish_game()
{
    if (game.game_over != 1)
        final_tally();
    if (finish_redraw)
        finish_redraw();
    if (game.game_over != 1) {
        redraw_needed = 1;
        game.game_over = 1;
    }
}

void request_resign()
{
    if (game.game_over == 0)
        game.game_over = 2;
}
