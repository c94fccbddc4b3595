// What both models share (move ordering, the remembered replies, a quick
// look at the rows): one of the ai folder's own headers.
#pragma once
#include "ai/ai.h"
#include "core/core.h"
#include "search_internals.h"

#include <cstdint>
#include <cstring>

// Links the move lists to their slots and makes frame 0 the current one: the
// start of either model's search.
void start_search_stack();

// Rewrites the pit behind each move so that a larger key(pit) comes first;
// equal keys keep their order (the references keep pointing at the same
// slots).
template <typename Key>
void order_moves(int** moves, int count, Key key)
{
    int pits[6], keys[6];
    for (int k = 0; k < count; k++) {
        const int m = *moves[k];
        const int v = key(m);
        int j = k;
        for (; j > 0 && keys[j - 1] < v; j--) {
            keys[j] = keys[j - 1];
            pits[j] = pits[j - 1];
        }
        keys[j] = v;
        pits[j] = m;
    }
    for (int k = 0; k < count; k++)
        *moves[k] = pits[k];
}

// The reply of each side that last settled a position at each ply, kept
// from one search to the next within a game to be tried early; -1 for none.
// It orders only, so the values, the choices and the draws stay the same.
struct BestReplies {
    int8_t move[SEARCH_FRAMES][2];

    // A game's first search starts without remembered replies.
    void start()
    {
        if (moves_remembered() == 0)
            memset(move, -1, sizeof move);
    }
    void remember(int side, int m) { move[search_top][side] = static_cast<int8_t>(m); }
    int at(int side) const { return move[search_top][side]; }
};

// 1 when side's row of twelve word-aligned counts (South's six, then
// North's) holds any stone: its six counts read as one word and one
// half-word (South's row starts on a word, North's two bytes before one).
inline bool row_holds_stones(const int8_t* rows, int side)
{
    const int8_t* row = rows + 6 * side;
    uint32_t word;
    uint16_t half;
    if (side == SOUTH) {
        memcpy(&word, row, 4);
        memcpy(&half, row + 4, 2);
    } else {
        memcpy(&half, row, 2);
        memcpy(&word, row + 2, 4);
    }
    return (word | half) != 0;
}
