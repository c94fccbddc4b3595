// Move ordering shared by both models: the ai folder's own header.
#pragma once
#include "ai/ai.h"
#include "core/core.h"

#include <cstdint>
#include <cstring>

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
