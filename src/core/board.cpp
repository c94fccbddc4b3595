// The rules over a Board: the search's small copy of the game, played by the
// same implementation as the game's own operations, with nothing shown.
#include "core/core.h"
#include "rules.h"

HintNote hint_note = {};

Board board_of_game()
{
    Board b{};
    for (int p = 0; p < PIT_COUNT; ++p)
        b.pits[p] = static_cast<int8_t>(game.pits[p]);
    for (int s = 0; s < 2; ++s)
        b.store[s] = static_cast<int8_t>(game.store[s]);
    b.to_move = static_cast<int8_t>(game.to_move);
    b.rules = static_cast<int8_t>(game.game_rules);
    return b;
}

int board_legal_pit(const Board& b, int p)
{
    return rules::legal_pit(b.pits, b.rules, b.to_move, p);
}

int board_play(Board& b, int p)
{
    int captured = 0;
    b.to_move = static_cast<int8_t>(rules::play_pit(b.pits, b.store, b.rules, b.to_move, p, captured, [](int) {}));
    return captured;
}

int board_ended(const Board& b)
{
    return rules::position_ended(b.pits, b.store, b.rules, b.to_move);
}

void board_tally(Board& b)
{
    for (int s = 0; s < 2; ++s) {
        b.store[s] = static_cast<int8_t>(b.store[s] + rules::row_sum(b.pits, s));
        for (int p = row_start(s); p < row_start(s) + COLUMNS; ++p)
            b.pits[p] = 0;
    }
}
