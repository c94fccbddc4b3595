// The computer's second board model: the game's own rules, played through
// core's Board operations (the same legality with the must-feed test, the
// same sowing, capture, ends and tally as the game), on a stack of frames,
// one per ply of the line being searched. Every move it gives is legal.
#include "ai/ai.h"

#include "core/core.h"
#include "order.h"
#include "tree.h"

#include <cstring>

ExactFrame exact_frames[SEARCH_FRAMES];

namespace {

BestReplies best_replies;

// Oware's repetition: the game's record since its last capture, seen through
// a small filter (a bit per hash of a position) so that most positions of a
// search are known to be new without reading the record.
uint32_t seen_filter[8];

// The twelve pits as three words: a position's hash and a quick comparison.
struct PitWords {
    uint32_t w[3];
};

PitWords pit_words(const int8_t* pits)
{
    PitWords p;
    memcpy(p.w, pits, sizeof p.w);
    return p;
}

int position_hash(const PitWords& p, int to_move)
{
    const uint32_t h = (p.w[0] * 0x9E3779B1u) ^ (p.w[1] * 0x85EBCA77u) ^ (p.w[2] * 0xC2B2AE3Du) ^ uint32_t(to_move);
    return static_cast<int>(h >> 24);
}

bool same_pits(const PitWords& a, const int8_t* pits)
{
    const PitWords b = pit_words(pits);
    return a.w[0] == b.w[0] && a.w[1] == b.w[1] && a.w[2] == b.w[2];
}

// How often the position of frame top has come, this time included: in the
// game's record (while the searched line has captured nothing) and on the
// line since its last capture. The side to move alternates under Oware, so
// only every other frame can hold the same position.
int times_come(int top)
{
    const ExactFrame& f = exact_frames[top];
    const PitWords now = pit_words(f.board.pits);
    int times = 1;
    int from = f.quiet_from;
    if (from == 0) {
        const int h = position_hash(now, f.board.to_move);
        if (seen_filter[h >> 5] & (1u << (h & 31)))
            times += times_seen(f.board.pits, f.board.to_move);
        from = 1;   // frame 0 is the game's position, which the record holds
    }
    for (int j = top - 2; j >= from; j -= 2)
        if (same_pits(now, exact_frames[j].board.pits))
            times++;
    return times;
}

}  // namespace

void setup_exact_board()
{
    start_search_stack();
    best_replies.start();
    ExactFrame& f = exact_frames[0];
    f.board = board_of_game();
    f.quiet_from = 0;
    f.over = static_cast<int8_t>(board_ended(f.board) || (f.board.rules == RULES_OWARE && times_seen_now() >= 3));
    memset(seen_filter, 0, sizeof seen_filter);
    int count = 0;
    const SeenPosition* since_capture = positions_since_capture(&count);
    for (int i = 0; i < count; i++) {
        const SeenPosition& s = since_capture[i];
        const int h = position_hash(pit_words(s.pits), s.to_move);
        seen_filter[h >> 5] |= 1u << (h & 31);
    }
}

void exact_push()
{
    exact_frames[search_top + 1] = exact_frames[search_top];
    search_top++;
}

// The legal pits of side, South's from pit 5 down to 0 and North's from 11
// down to 6 (the first model's order); none once the game has ended.
int** exact_generate(int side, int& count)
{
    const ExactFrame& f = exact_frames[search_top];
    int n = 0;
    if (!f.over) {
        int* slots = move_slots[search_top];
        const int top_pit = row_start(side) + COLUMNS - 1;
        // While the opponent has stones every pit with stones is legal.
        const bool fed = row_holds_stones(f.board.pits, side ^ 1);
        for (int k = 0; k < 6; k++) {
            const int p = top_pit - k;
            if (fed ? f.board.pits[p] > 0 : board_legal_pit(f.board, p))
                slots[n++] = p;
        }
    }
    count = n;
    return n > 0 ? move_lists[search_top] : nullptr;
}

int exact_play(int, int* move)
{
    ExactFrame& f = exact_frames[search_top];
    const int captured = board_play(f.board, *move);
    // With stones in both rows some pit is legal and no Kalah row is empty;
    // a store can pass half of all stones only by a capture (Oware). The
    // frame before had not ended, so only then is the end tested in full.
    const bool both_rows = row_holds_stones(f.board.pits, SOUTH) && row_holds_stones(f.board.pits, NORTH);
    int over = both_rows && !(captured && f.board.rules == RULES_OWARE) ? 0 : board_ended(f.board);
    if (f.board.rules == RULES_OWARE) {
        if (captured)
            f.quiet_from = static_cast<int8_t>(search_top);
        else if (!over)
            over = times_come(search_top) >= 3;
    }
    f.over = static_cast<int8_t>(over);
    return f.board.to_move;
}

void exact_cutoff(int side, int* move)
{
    best_replies.remember(side, *move);
}

// Tries the likely best replies first: those that earn another turn, then
// the larger gains (each found by playing the move on a copy), the reply
// that last settled a position at this ply first among equals. Other ties
// keep their order.
void exact_order(int side, int** moves, int count, int depth)
{
    if (count < 2 || depth < 3)
        return;
    const Board& now = exact_frames[search_top].board;
    const int remembered = best_replies.at(side);
    order_moves(moves, count, [&](int m) {
        Board b = now;
        board_play(b, m);
        return (b.to_move == side ? 512 : 0) + 2 * (b.store[side] - now.store[side]) + (m == remembered);
    });
}

// The store difference; at an end, after the game's own tally.
int exact_evaluate(int side)
{
    ExactFrame& f = exact_frames[search_top];
    if (f.over)
        board_tally(f.board);
    return int(f.board.store[side]) - int(f.board.store[side ^ 1]);
}

SearchCallbacks exact_model_operations()
{
    SearchCallbacks ops{};
    ops.push = exact_push;
    ops.pop = search_pop;
    ops.generate = exact_generate;
    ops.play = exact_play;
    ops.unplay = search_unplay;
    ops.evaluate = exact_evaluate;
    ops.order = exact_order;
    ops.cutoff = exact_cutoff;
    return ops;
}

namespace {

// The exact model's operations, for the search to call directly.
using Exact = DirectModel<exact_push, search_pop, exact_generate, exact_play, search_unplay, exact_evaluate, exact_order,
                          exact_cutoff>;

}  // namespace

int* exact_best_move(int side, int depth)
{
    return GameTree<Exact>::best_move<true>(side, depth, true);
}

int* exact_first_best_move(int side, int depth)
{
    return GameTree<Exact>::best_move<true>(side, depth, false);
}
