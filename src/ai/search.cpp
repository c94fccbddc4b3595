// The generic game-tree search: a full-width, depth-limited negamax over six
// operations handed to it, with a random tie-break at the root. It knows
// nothing of the board; moves are opaque references passed back to the
// operations.
#include "ai/ai.h"

#include "core/core.h"

#include <cstdlib>

namespace {
// The operations of the running search, stored by its root.
SearchCallbacks ops;
}  // namespace

// The value of move for the side that makes it, looking depth more moves
// ahead. An extra turn (the same side moves next) is valued without negation.
int negamax(int side, int* move, int depth)
{
    ops.push();
    const int next = ops.play(side, move);
    int value;
    int count = 0;
    int** moves = depth != 0 ? ops.generate(next, count) : nullptr;
    if (moves && count > 0) {
        int best = SEARCH_VALUE_MIN;
        for (int k = 0; k < count; k++) {
            const int v = negamax(next, moves[k], depth - 1);
            if (v > best)
                best = v;
        }
        value = next == side ? best : -best;
    } else {
        // The leaf, or a position whose next mover has no stones.
        value = ops.evaluate(side);
    }
    ops.unplay(side, move);
    ops.pop();
    return value;
}

// The root: every move of side searched to depth, the best one kept. The
// first move wins outright; a later move of exactly equal value replaces the
// choice when a draw of the (never seeded) rand is odd.
int* search_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    // The recursion stops only at depth 0 and uses one frame per ply, so a
    // depth outside 1..SEARCH_DEPTH_MAX is brought inside it.
    if (depth < 1)
        depth = 1;
    if (depth > SEARCH_DEPTH_MAX)
        depth = SEARCH_DEPTH_MAX;
    ops = *callbacks;
    int count = 0;
    int** moves = ops.generate(side, count);
    if (!moves || count == 0)
        return nullptr;
    int* chosen = nullptr;
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        const int v = negamax(side, moves[k], depth - 1);
        if (k == 0 || v > best) {
            chosen = moves[k];
            best = v;
        } else if (v == best && (rand() & 1)) {
            chosen = moves[k];
        }
    }
    return chosen;
}

int* run_search(int side, int depth)
{
    SearchCallbacks callbacks = {
        search_push,
        search_pop,
        search_generate,
        game.game_rules == RULES_AWARI ? search_play_awari : search_play_mancala,
        search_unplay,
        search_evaluate,
    };
    return search_best_move(&callbacks, side, depth);
}
