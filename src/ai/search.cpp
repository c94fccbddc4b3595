// The generic game-tree search: a depth-limited negamax over the operations
// handed to it, with a random tie-break at the root. The game's search prunes
// (alpha-beta, with an optional move ordering below the root); the full-width
// search stays as the reference it must agree with. It knows nothing of the
// board; moves are opaque references passed back to the operations.
#include "ai/ai.h"

#include <cstdlib>

namespace {
// The operations of the running search, stored by its root.
SearchCallbacks ops;

// The two steps around every node of both searches, inline so that GCC
// folds them into each (as calls they cost about 5% more ARM instructions).
// enter plays move for side on a copy of the current frame and gives the
// replies of the side to move next (next), or null when there is nothing
// more to search: at depth 0, or when that side has no move.
inline int** enter(int side, int* move, int depth, int& next, int& count)
{
    ops.push();
    next = ops.play(side, move);
    count = 0;
    int** moves = depth != 0 ? ops.generate(next, count) : nullptr;
    return moves && count > 0 ? moves : nullptr;
}

// Takes the move back and gives its value.
inline int leave(int side, int* move, int value)
{
    ops.unplay(side, move);
    ops.pop();
    return value;
}

}  // namespace

// The value of move for the side that makes it, looking depth more moves
// ahead. An extra turn (the same side moves next) is valued without negation.
// The leaf, or a position whose next mover has no stones, is evaluated.
int negamax(int side, int* move, int depth)
{
    int next, count;
    int** moves = enter(side, move, depth, next, count);
    if (!moves)
        return leave(side, move, ops.evaluate(side));
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        const int v = negamax(next, moves[k], depth - 1);
        if (v > best)
            best = v;
    }
    return leave(side, move, next == side ? best : -best);
}

// As negamax, but a reply that reaches the window's far edge stops the
// search of its siblings. After an extra turn the replies are the mover's
// own, valued in the same window; otherwise they are the opponent's, whose
// window is this one mirrored and negated.
int alphabeta(int side, int* move, int depth, int alpha, int beta)
{
    int next, count;
    int** moves = enter(side, move, depth, next, count);
    if (!moves)
        return leave(side, move, ops.evaluate(side));
    // Ordered only where the replies have replies of their own: at the last
    // ply the ordering costs more than the cut-offs it brings.
    if (ops.order && depth > 1)
        ops.order(next, moves, count, depth);
    const bool again = next == side;
    int low = again ? alpha : -beta;
    const int high = again ? beta : -alpha;
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        const int v = alphabeta(next, moves[k], depth - 1, low, high);
        if (v > best) {
            best = v;
            if (best >= high) {
                if (ops.cutoff)
                    ops.cutoff(next, moves[k]);
                break;
            }
            if (best > low)
                low = best;
        }
    }
    return leave(side, move, again ? best : -best);
}

namespace {

// The root: every move of side valued to depth in list order, the best one
// kept. The first move wins outright; a later move of exactly equal value
// replaces the choice when a draw of the (never seeded) rand is odd. Pruned,
// the first move gets the full window and every later one (best - 1, +inf):
// a value at or above the best so far comes back exact, a lower one is
// proven lower, so the ties, the draws and the choice are the full width's.
int* best_move(const SearchCallbacks* callbacks, int side, int depth, bool pruned, bool draw = true)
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
        const int v = !pruned ? negamax(side, moves[k], depth - 1)
                              : alphabeta(side, moves[k], depth - 1,
                                          k == 0 ? SEARCH_VALUE_MIN : best - 1, SEARCH_VALUE_MAX);
        if (k == 0 || v > best) {
            chosen = moves[k];
            best = v;
        } else if (draw && v == best && (rand() & 1)) {
            chosen = moves[k];
        }
    }
    return chosen;
}

}  // namespace

int* search_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    return best_move(callbacks, side, depth, true);
}

int* search_first_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    return best_move(callbacks, side, depth, true, false);
}

int* full_width_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    return best_move(callbacks, side, depth, false);
}
