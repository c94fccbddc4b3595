// The generic game-tree search over the operations handed to it: a
// depth-limited negamax with a random tie-break at the root. The game's
// search prunes (alpha-beta, with an optional move ordering below the root);
// the full-width search stays as the reference it must agree with. It knows
// nothing of the board; moves are opaque references passed back to the
// operations. The game itself runs the same search over each model's
// operations called directly (tree.h).
#include "ai/ai.h"

#include "search_internals.h"
#include "tree.h"

namespace {

// The operations of the running search, stored by its root.
SearchCallbacks ops;

struct Handed {
    static void push() { ops.push(); }
    static void pop() { ops.pop(); }
    static int** generate(int side, int& count) { return ops.generate(side, count); }
    static int play(int side, int* move) { return ops.play(side, move); }
    static void unplay(int side, int* move) { ops.unplay(side, move); }
    static int evaluate(int side) { return ops.evaluate(side); }
    static void order(int side, int** moves, int count, int depth)
    {
        if (ops.order)
            ops.order(side, moves, count, depth);
    }
    static void cutoff(int side, int* move)
    {
        if (ops.cutoff)
            ops.cutoff(side, move);
    }
};
using HandedTree = GameTree<Handed>;

}  // namespace

int negamax(int side, int* move, int depth)
{
    return HandedTree::negamax(side, move, depth);
}

int alphabeta(int side, int* move, int depth, int alpha, int beta)
{
    return HandedTree::alphabeta(side, move, depth, alpha, beta);
}

int* search_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    ops = *callbacks;
    return HandedTree::best_move<true>(side, depth, true);
}

int* search_first_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    ops = *callbacks;
    return HandedTree::best_move<true>(side, depth, false);
}

int* full_width_best_move(const SearchCallbacks* callbacks, int side, int depth)
{
    ops = *callbacks;
    return HandedTree::best_move<false>(side, depth, true);
}
