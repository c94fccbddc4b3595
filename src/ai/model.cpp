// The computer's board model: a stack of byte-wide frames, one per ply of the
// line being searched, with its own copy of both rule sets and its own
// end-of-game sweep. No must-feed rule: every non-empty pit is a move here.
#include "ai/ai.h"

#include "core/core.h"
#include "order.h"
#include "tree.h"

#include <cstring>

SearchFrame search_frames[SEARCH_FRAMES];
int search_top;
int move_slots[SEARCH_FRAMES][6];
int* move_lists[SEARCH_FRAMES][6];

namespace {
BestReplies best_replies;
}

int search_board_fits()
{
    int total = 0;
    for (int p = 0; p < PIT_COUNT; p++) {
        if (game.pits[p] < 0 || game.pits[p] > SEARCH_STONES_MAX)
            return 0;
        total += game.pits[p];
    }
    return total <= SEARCH_STONES_MAX;
}

void start_search_stack()
{
    for (int l = 0; l < SEARCH_FRAMES; l++)
        for (int k = 0; k < 6; k++)
            move_lists[l][k] = &move_slots[l][k];
    search_top = 0;
}

// Starts the stack (start_search_stack) and copies the game's pits into
// frame 0; the game's stores are not copied: the model's stores count only
// what the searched line gains.
void setup_search_board()
{
    start_search_stack();
    best_replies.start();
    SearchFrame& f = search_frames[0];
    for (int k = 0; k < 6; k++) {
        f.row[SOUTH][k] = static_cast<int8_t>(game.pits[5 - k]);
        f.row[NORTH][k] = static_cast<int8_t>(game.pits[11 - k]);
    }
    f.store[SOUTH] = 0;
    f.store[NORTH] = 0;
}

void search_push()
{
    search_frames[search_top + 1] = search_frames[search_top];
    search_top++;
}

void search_pop()
{
    search_top--;
}

int** search_generate(int side, int& count)
{
    const int8_t* row = search_frames[search_top].row[side];
    int* slots = move_slots[search_top];
    int n = 0;
    for (int k = 0; k < 6; k++)
        if (row[k] != 0)
            slots[n++] = k;
    count = n;
    return n > 0 ? move_lists[search_top] : nullptr;
}

namespace {

// One stone into each of row[from - 1], row[from - 2], ..., row[from - count].
void sow_down(int8_t* row, int from, int count)
{
    for (int i = from - 1; i >= from - count; i--)
        row[i]++;
}

void add_to_every_pit(SearchFrame& f, int stones)
{
    for (int k = 0; k < 6; k++) {
        f.row[SOUTH][k] = static_cast<int8_t>(f.row[SOUTH][k] + stones);
        f.row[NORTH][k] = static_cast<int8_t>(f.row[NORTH][k] + stones);
    }
}

}  // namespace

// Awari: the stores are off the path, the emptied origin is passed by on a
// lap, and a last stone making 2 or 3 in the opponent's row captures, walking
// back towards index 5 while the pits hold 2 or 3.
int search_play_awari(int side, int* move)
{
    SearchFrame& f = search_frames[search_top];
    int8_t* own = f.row[side];
    int8_t* opp = f.row[side ^ 1];
    const int m = *move;
    int hand = own[m];
    // The path is the eleven other pits. Whole laps first (only a sowing of
    // 12 or more stones makes one), then the last 1..11 stones: down the
    // mover's row, along the opponent's, back into the mover's from index 5.
    int laps = 0;
    while (hand > 11) {
        hand -= 11;
        laps++;
    }
    if (laps > 0)
        add_to_every_pit(f, laps);
    own[m] = 0;
    const int mine = hand < m ? hand : m;
    sow_down(own, m, mine);
    hand -= mine;
    const int theirs = hand < 6 ? hand : 6;
    sow_down(opp, 6, theirs);
    hand -= theirs;
    if (hand > 0 || theirs == 0) {
        sow_down(own, 6, hand);
        return side ^ 1;   // the last stone is in the mover's row
    }
    for (int i = 6 - theirs; i <= 5 && (opp[i] == 2 || opp[i] == 3); i++) {
        f.store[side] += opp[i];
        opp[i] = 0;
    }
    return side ^ 1;
}

// Mancala: the mover's store follows index 0 of its own row, the opponent's
// store is skipped, the origin is not. A last stone in the store gives another
// turn; one in an empty own pit captures the facing pit when that holds stones.
int search_play_mancala(int side, int* move)
{
    SearchFrame& f = search_frames[search_top];
    int8_t* own = f.row[side];
    int8_t* opp = f.row[side ^ 1];
    const int m = *move;
    int hand = own[m];
    own[m] = 0;
    // The path is the twelve pits and the mover's store. Whole laps first,
    // then the last 1..13 stones: down the mover's row, into its store,
    // along the opponent's row, back into the mover's from index 5.
    int laps = 0;
    while (hand > 13) {
        hand -= 13;
        laps++;
    }
    if (laps > 0) {
        add_to_every_pit(f, laps);
        f.store[side] = static_cast<int8_t>(f.store[side] + laps);
    }
    const int mine = hand < m ? hand : m;
    sow_down(own, m, mine);
    hand -= mine;
    int last = m - mine;   // the own pit the last stone fell in
    if (hand > 0) {
        f.store[side]++;
        if (--hand == 0)
            return side;
        const int theirs = hand < 6 ? hand : 6;
        sow_down(opp, 6, theirs);
        hand -= theirs;
        if (hand == 0)
            return side ^ 1;
        sow_down(own, 6, hand);
        last = 6 - hand;
    }
    int8_t& facing = opp[5 - last];
    if (own[last] == 1 && facing != 0) {
        f.store[side] += facing + 1;
        facing = 0;
        own[last] = 0;
    }
    return side ^ 1;
}

namespace {

// Rewrites the pit indexes behind moves so that a larger key comes first,
// the reply that last settled a position at this ply first among equals;
// other equal keys keep their order. key(own row, opponent's row, index)
// rates a move from the current frame.
template <typename Key>
void order_by(int side, int** moves, int count, Key key)
{
    const SearchFrame& f = search_frames[search_top];
    const int remembered = best_replies.at(side);
    order_moves(moves, count, [&](int m) { return 2 * key(f.row[side], f.row[side ^ 1], m) + (m == remembered); });
}

}  // namespace

// The path of an Awari sowing from index m skips the origin, so it is 11
// pits long: the mover's indexes m - 1..0 (steps 1..m), the opponent's 5..0
// (steps m + 1..m + 6), the mover's 5..m + 1. The last stone falls at step
// ((n - 1) mod 11) + 1, and every pit up to it gets one stone per lap begun.
void search_order_awari(int side, int** moves, int count, int)
{
    order_by(side, moves, count, [](const int8_t* own, const int8_t* opp, int m) {
        const int n = own[m];
        int step = n, laps = 0;
        while (step > 11) {
            step -= 11;
            laps++;
        }
        int gain = 0;
        if (step > m && step <= m + 6) {
            for (int i = m + 6 - step; i <= 5; i++) {
                const int c = opp[i] + laps + 1;
                if (c != 2 && c != 3)
                    break;
                gain += c;
            }
        }
        return gain * 128 - n;
    });
}

// The path of a Mancala sowing from index m is 13 long: the mover's indexes
// m - 1..0 (steps 1..m), its store (m + 1), the opponent's 5..0 (m + 2..
// m + 7), the mover's 5..m (m + 8..13). Only a sowing short of a lap can
// leave a single stone in an own pit that was empty.
void search_order_mancala(int side, int** moves, int count, int)
{
    order_by(side, moves, count, [](const int8_t* own, const int8_t* opp, int m) {
        const int n = own[m];
        int step = n;
        while (step > 13)
            step -= 13;
        if (step == m + 1)
            return 256;   // another turn
        if (n > 13 || (step > m && step < m + 8))
            return 0;
        const int i = step <= m ? m - step : m + 13 - step;
        const int was = i == m ? 0 : own[i];
        const int facing = opp[5 - i] + (step > m ? 1 : 0);
        return was == 0 && facing > 0 ? facing + 1 : 0;
    });
}

void search_cutoff(int side, int* move)
{
    best_replies.remember(side, *move);
}

// Nothing to undo: the search pops the frame that the move changed.
void search_unplay(int, int*) {}

// A position with an empty row is finished: each row goes to its own store.
void search_sweep()
{
    SearchFrame& f = search_frames[search_top];
    if (row_holds_stones(f.row[0], SOUTH) && row_holds_stones(f.row[0], NORTH))
        return;
    for (int s = 0; s < 2; s++) {
        for (int k = 0; k < 6; k++) {
            f.store[s] += f.row[s][k];
            f.row[s][k] = 0;
        }
    }
}

int search_evaluate(int side)
{
    search_sweep();
    const SearchFrame& f = search_frames[search_top];
    return int(f.store[side]) - int(f.store[side ^ 1]);
}

// Every operation named: a new one in SearchCallbacks changes its size and
// stops the build here until it is filled in too.
SearchCallbacks search_model_operations(int rules)
{
    static_assert(sizeof(SearchCallbacks) == 8 * sizeof(void (*)()),
                  "SearchCallbacks has changed: fill every operation below");
    const bool awari = rules == RULES_AWARI;
    SearchCallbacks ops{};
    ops.push = search_push;
    ops.pop = search_pop;
    ops.generate = search_generate;
    ops.play = awari ? search_play_awari : search_play_mancala;
    ops.unplay = search_unplay;
    ops.evaluate = search_evaluate;
    ops.order = awari ? search_order_awari : search_order_mancala;
    ops.cutoff = search_cutoff;
    return ops;
}

namespace {

// The first model's operations under one rule set, for the search to call
// directly.
template <int (*play_move)(int, int*), void (*order_replies)(int, int**, int, int)>
using FirstModel = DirectModel<search_push, search_pop, search_generate, play_move, search_unplay, search_evaluate,
                               order_replies, search_cutoff>;

}  // namespace

int* search_model_best_move(int rules, int side, int depth)
{
    if (rules == RULES_AWARI)
        return GameTree<FirstModel<search_play_awari, search_order_awari>>::best_move<true>(side, depth, true);
    return GameTree<FirstModel<search_play_mancala, search_order_mancala>>::best_move<true>(side, depth, true);
}
