// The game-tree search written once over a model: a type whose static
// functions are the operations of SearchCallbacks (push, pop, generate, play,
// unplay, evaluate, order, cutoff). search.cpp instantiates it over the
// operations handed at run time (the reference and the tests, which count
// plays through them); each model's file over its own operations, so that
// the game's search calls them directly and the compiler folds the small
// ones in (about a tenth fewer ARM instructions).
#pragma once
#include "ai/ai.h"

#include <cstdlib>

template <typename Model>
struct GameTree {
    // The two steps around every node of both searches, inline so that GCC
    // folds them into each (as calls they cost about 5% more ARM
    // instructions). enter plays move for side on a copy of the current
    // frame and gives the replies of the side to move next (next), or null
    // when there is nothing more to search: at depth 0, or when that side
    // has no move.
    static inline int** enter(int side, int* move, int depth, int& next, int& count)
    {
        Model::push();
        next = Model::play(side, move);
        count = 0;
        int** moves = depth != 0 ? Model::generate(next, count) : nullptr;
        return moves && count > 0 ? moves : nullptr;
    }

    // Takes the move back and gives its value.
    static inline int leave(int side, int* move, int value)
    {
        Model::unplay(side, move);
        Model::pop();
        return value;
    }

    // The value of move for the side that makes it, looking depth more
    // moves ahead. An extra turn (the same side moves next) is valued
    // without negation. The leaf, or a position whose next mover has no
    // stones, is evaluated.
    static int negamax(int side, int* move, int depth)
    {
        int next, count;
        int** moves = enter(side, move, depth, next, count);
        if (!moves)
            return leave(side, move, Model::evaluate(side));
        int best = SEARCH_VALUE_MIN;
        for (int k = 0; k < count; k++) {
            const int v = negamax(next, moves[k], depth - 1);
            if (v > best)
                best = v;
        }
        return leave(side, move, next == side ? best : -best);
    }

    // As negamax, but a reply that reaches the window's far edge stops the
    // search of its siblings. After an extra turn the replies are the
    // mover's own, valued in the same window; otherwise they are the
    // opponent's, whose window is this one mirrored and negated.
    static int alphabeta(int side, int* move, int depth, int alpha, int beta)
    {
        int next, count;
        int** moves = enter(side, move, depth, next, count);
        if (!moves)
            return leave(side, move, Model::evaluate(side));
        // Ordered only where the replies have replies of their own: at the
        // last ply the ordering costs more than the cut-offs it brings.
        if (depth > 1)
            Model::order(next, moves, count, depth);
        const bool again = next == side;
        int low = again ? alpha : -beta;
        const int high = again ? beta : -alpha;
        int best = SEARCH_VALUE_MIN;
        for (int k = 0; k < count; k++) {
            const int v = alphabeta(next, moves[k], depth - 1, low, high);
            if (v > best) {
                best = v;
                if (best >= high) {
                    Model::cutoff(next, moves[k]);
                    break;
                }
                if (best > low)
                    low = best;
            }
        }
        return leave(side, move, again ? best : -best);
    }

    // The root: every move of side valued to depth in list order, the best
    // one kept. The first move wins outright; a later move of exactly equal
    // value replaces the choice when a draw of the (never seeded) rand is
    // odd (unless draw is false). Pruned, the first move gets the full
    // window and every later one (best - 1, +inf): a value at or above the
    // best so far comes back exact, a lower one is proven lower, so the
    // ties, the draws and the choice are the full width's.
    template <bool pruned>
    static int* best_move(int side, int depth, bool draw)
    {
        // The recursion stops only at depth 0 and uses one frame per ply,
        // so a depth outside 1..SEARCH_DEPTH_MAX is brought inside it.
        if (depth < 1)
            depth = 1;
        if (depth > SEARCH_DEPTH_MAX)
            depth = SEARCH_DEPTH_MAX;
        int count = 0;
        int** moves = Model::generate(side, count);
        if (!moves || count == 0)
            return nullptr;
        int* chosen = nullptr;
        int best = SEARCH_VALUE_MIN;
        for (int k = 0; k < count; k++) {
            int v;
            if constexpr (pruned)
                v = alphabeta(side, moves[k], depth - 1, k == 0 ? SEARCH_VALUE_MIN : best - 1, SEARCH_VALUE_MAX);
            else
                v = negamax(side, moves[k], depth - 1);
            if (k == 0 || v > best) {
                chosen = moves[k];
                best = v;
            } else if (draw && v == best && (rand() & 1)) {
                chosen = moves[k];
            }
        }
        return chosen;
    }
};

// A model given by its operations, each a constant of the type, so that the
// search calls them directly.
template <void (*push_frame)(), void (*pop_frame)(), int** (*generate_moves)(int, int&),
          int (*play_move)(int, int*), void (*unplay_move)(int, int*), int (*evaluate_side)(int),
          void (*order_replies)(int, int**, int, int), void (*settled_by)(int, int*)>
struct DirectModel {
    static void push() { push_frame(); }
    static void pop() { pop_frame(); }
    static int** generate(int side, int& count) { return generate_moves(side, count); }
    static int play(int side, int* move) { return play_move(side, move); }
    static void unplay(int side, int* move) { unplay_move(side, move); }
    static int evaluate(int side) { return evaluate_side(side); }
    static void order(int side, int** moves, int count, int depth) { order_replies(side, moves, count, depth); }
    static void cutoff(int side, int* move) { settled_by(side, move); }
};
