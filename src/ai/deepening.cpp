// Max, the computer's top level: the exact model searched one move deeper
// at a time until a budget of plays runs out, with a table of the positions
// already searched, so that each search orders the next one's moves. The
// budget counts plays, not time, so a position gives the same move on every
// machine. No rand() is drawn: ties keep the first best move.
#include "ai/ai.h"

#include "core/core.h"
#include "order.h"

#include <cstring>

MaxTuning max_tuning;
// Under Mancala and Kalah a move that ends in the store takes half a ply, so
// that a chain of extra turns reaches past the horizon, and a leaf weighs a
// stone in a row a quarter of one in a store: at the end each row goes to
// its owner, so a row's stones count, if less than a store's. Each won the
// most of the choices the match tool measured (docs/performance.md). Awari
// and Oware keep the plain search's style.
MaxStyle max_styles[GAME_RULES_MAX + 1] = {
    /* RULES_AWARI */ MaxStyle{},
    /* RULES_MANCALA */ MaxStyle{1, 4, 1},
    /* RULES_OWARE */ MaxStyle{},
    /* RULES_KALAH */ MaxStyle{1, 4, 1},
};
MaxReport max_report;

namespace {

// ---- The table of positions searched ---------------------------------------------------
// An entry holds a value of the position whose key it checks, searched
// exactly `depth` more moves: exact, or a bound when the search left its
// window. A value is used only at that same depth, so the search gives the
// values of a plain search of that depth (a deeper one would be a better
// value, but another one). Each search adds a salt of its own to the checks
// it stores and looks for, so an earlier search's entries match no more
// often than another position's would, and each search starts with an empty
// table without clearing it.
constexpr int TABLE_BITS = 18;
constexpr uint32_t TABLE_MASK = (1u << TABLE_BITS) - 1;
constexpr uint8_t BOUND_EXACT = 1, BOUND_LOWER = 2, BOUND_UPPER = 3;
struct TableEntry {
    uint32_t check;       // the key's second hash, plus the search's salt
    int16_t value;        // for the side to move
    uint8_t depth;        // the half-plies searched below the position
    uint8_t info;         // bits 0-1 the bound, 2-4 the best pit's place in its row + 1 (0 for none), 5 cut
};
static_assert(sizeof(TableEntry) == 8, "an entry is two words");
TableEntry table[1u << TABLE_BITS];
uint32_t generation = 0;
uint32_t salt = 0;   // added to every check of this search: an earlier one's entries do not match

// Oware's third repetition makes a value depend on the line that reached a
// position: how often each position since the last capture came before it.
// So under Oware a key holds, beside the position, the sum of the hashes of
// those earlier positions (the game's record while the line has not
// captured, and the line's frames): a sum, so that it counts a position as
// often as it came and not their order. A capture empties it. Two lines
// share an entry only when they would see the same repetitions, and the
// value is the one a plain search of either line gives.
uint32_t earlier_a[SEARCH_FRAMES], earlier_b[SEARCH_FRAMES];
bool oware = false;

// The killer replies of each ply (the last two that settled a position
// there) and each side's history (how much each pit settled positions, by
// the square of the depth below), both of this search only.
int8_t killers[SEARCH_FRAMES][2];
uint16_t history[2][PIT_COUNT];

// The endgame table's reach in this search: a position below the root with
// at most that many stones on the board is valued by the table and not
// searched. Below the root's own count, so that only positions after a
// capture are looked up, whose values no earlier position can change; -1
// without a table.
int probe_reach = -1;
int all_stones = 0;      // the root's stones, on the board and in the stores
MaxStyle style;          // the rule set's, for this search
bool weighed = false;    // its leaves are not the stores' difference alone
int table_from = 2;      // the least depth the table is read and written at

int32_t plays = 0;
int32_t budget = 0;
bool stopped = false;    // the budget ran out: every value since is unfinished
bool depth_cut = false;  // a leaf of the current subtree was cut by the depth

inline uint32_t rotate(uint32_t x, int r)
{
    return (x << r) | (x >> (32 - r));
}

// Two independent hashes of four words.
inline void hash_words(const uint32_t* w, uint32_t& a, uint32_t& b)
{
    a = w[0] * 0x9E3779B1u ^ rotate(w[1] * 0x85EBCA77u, 11) ^ rotate(w[2] * 0xC2B2AE3Du, 21) ^ w[3] * 0x27D4EB2Fu;
    a ^= a >> 15;
    a *= 0x2C1B3C6Du;
    a ^= a >> 13;
    b = w[0] * 0x165667B1u ^ rotate(w[1] * 0xD3A2646Cu, 7) ^ rotate(w[2] * 0xFD7046C5u, 17) ^ w[3] * 0xB55A4F09u;
    b ^= b >> 16;
    b *= 0x7FEB352Du;
    b ^= b >> 15;
}

// A position as a repetition counts it: its pits and the side to move.
inline void position_hashes(const int8_t* pits, int to_move, uint32_t& a, uint32_t& b)
{
    uint32_t w[4];
    memcpy(w, pits, 12);
    w[3] = 0x100u | uint32_t(to_move);
    hash_words(w, a, b);
}

// The key of frame top: its board (pits, stores, side to move, rule set)
// and under Oware the earlier positions of its line.
inline void frame_key(int top, uint32_t& index, uint32_t& check)
{
    uint32_t w[4];
    static_assert(sizeof(Board) == 16, "a board is four words");
    memcpy(w, &exact_frames[top].board, 16);
    hash_words(w, index, check);
    index ^= earlier_a[top];
    check += earlier_b[top] + salt;
}

// The exact model's play, counted against the budget, with the frame's
// earlier positions kept.
inline int max_play(int side, int* move)
{
    if (++plays > budget)
        stopped = true;
    const int next = exact_play(side, move);
    if (oware) {
        const int top = search_top;
        if (exact_frames[top].quiet_from == top) {
            earlier_a[top] = earlier_b[top] = 0;
        } else {
            uint32_t a, b;
            const Board& before = exact_frames[top - 1].board;
            position_hashes(before.pits, before.to_move, a, b);
            earlier_a[top] = earlier_a[top - 1] + a;
            earlier_b[top] = earlier_b[top - 1] + b;
        }
    }
    return next;
}

// The pit behind a move, as its place in the mover's row (0..5).
inline int row_place(int pit)
{
    return pit >= COLUMNS ? pit - COLUMNS : pit;
}

// The value of the current frame for side at a leaf: the stores' difference
// (at an end after the game's own tally), weighed with the rows' in a style
// that weighs them. Most plays end at a leaf, so the plain style asks no more.
inline int leaf_value(int side)
{
    if (!weighed)
        return exact_evaluate(side);
    ExactFrame& f = exact_frames[search_top];
    const int stores = exact_evaluate(side);
    if (f.over)
        return style.store_weight * stores;
    const int8_t* own = f.board.pits + row_start(side);
    const int8_t* other = f.board.pits + row_start(side ^ 1);
    const int rows = own[0] + own[1] + own[2] + own[3] + own[4] + own[5] - other[0] - other[1] - other[2] - other[3] -
                     other[4] - other[5];
    return style.store_weight * stores + style.row_weight * rows;
}

// The depth left below the current frame after a move that earned another
// turn: the style's cost, and no more than lets the line end at the last
// frame. A move that passes the turn takes 2, so a depth once within that
// bound stays within it.
inline int after_extra_turn(int depth)
{
    const int left = depth - style.extra_turn_cost;
    const int frames = 2 * (SEARCH_FRAMES - 1 - search_top);
    return left < frames ? left : frames;
}

// A depth of half-plies as whole plies, for the history's weights.
inline int whole_plies(int depth)
{
    return (depth + 1) / 2;
}

// Puts the moves in the order they are tried: the table's best move, then
// (with 3 or more moves to search) those that earn another turn and the
// larger gains, found by playing each on a copy, then the killers, then the
// history. Other ties keep their order.
void order_replies(int side, int** moves, int count, int depth, int table_pit)
{
    if (count < 2)
        return;
    const Board& now = exact_frames[search_top].board;
    const bool trial = max_tuning.trial_order && depth > 4;
    const int8_t* killer = killers[search_top];
    order_moves(moves, count, [&](int m) {
        int key = m == table_pit ? 1 << 26 : 0;
        if (trial) {
            Board b = now;
            board_play(b, m);
            key += ((b.to_move == side ? 512 : 0) + 2 * (b.store[side] - now.store[side])) << 14;
        }
        if (max_tuning.killers && (m == killer[0] || m == killer[1]))
            key += 1 << 13;
        if (max_tuning.history)
            key += history[side][m] < 8191 ? history[side][m] : 8191;
        return key;
    });
}

void remember_cutoff(int side, int pit, int depth)
{
    int8_t* killer = killers[search_top];
    if (killer[0] != pit) {
        killer[1] = killer[0];
        killer[0] = static_cast<int8_t>(pit);
    }
    const int h = history[side][pit] + whole_plies(depth) * whole_plies(depth);
    history[side][pit] = static_cast<uint16_t>(h < 65535 ? h : 65535);
}

// The value of the current frame for its side to move, searched depth more
// half-plies (a move takes 2, one that earns another turn
// after_extra_turn's): exact inside (alpha, beta), a bound outside it
// (fail-soft), as the plain search of the exact model gives it when an
// extra turn takes a whole ply and the leaves weigh the stores alone.
int node_value(int depth, int alpha, int beta)
{
    if (stopped)
        return 0;
    ExactFrame& f = exact_frames[search_top];
    const int side = f.board.to_move;
    if (f.over)
        return leaf_value(side);
    if (depth <= 0) {
        depth_cut = true;
        return leaf_value(side);
    }
    // The endgame table, where this search reads it: a position within its
    // reach has the value best play gives.
    if (probe_reach >= 0) {
        const int on_board = all_stones - f.board.store[0] - f.board.store[1];
        const int share = on_board <= probe_reach ? endgame_share(f.board) : -1;
        if (share >= 0)
            return f.board.store[side] - f.board.store[side ^ 1] + 2 * share - on_board;
    }
    // 1. The table: a value of this depth that settles the window ends the
    // search here; any entry gives its best move to try first.
    uint32_t index = 0, check = 0;
    TableEntry* entry = nullptr;
    int table_pit = -1;
    if (max_tuning.table && depth >= table_from) {
        frame_key(search_top, index, check);
        entry = &table[index & TABLE_MASK];
        if (entry->check == check) {
            const int place = (entry->info >> 2) & 7;
            if (place)
                table_pit = row_start(side) + place - 1;
            if (entry->depth == depth) {
                const int v = entry->value;
                const int bound = entry->info & 3;
                if (bound == BOUND_EXACT || (bound == BOUND_LOWER && v >= beta) ||
                    (bound == BOUND_UPPER && v <= alpha)) {
                    depth_cut = depth_cut || (entry->info & 32);
                    return v;
                }
            }
        }
    }
    // 2. The replies, best first; a reply that reaches beta settles it.
    int count = 0;
    int** moves = exact_generate(side, count);
    if (!moves)
        return leaf_value(side);
    order_replies(side, moves, count, depth, table_pit);
    const bool cut_outside = depth_cut;
    depth_cut = false;
    int best = SEARCH_VALUE_MIN, best_pit = -1, low = alpha;
    for (int k = 0; k < count; k++) {
        const int pit = *moves[k];
        exact_push();
        const int next = max_play(side, moves[k]);
        const bool again = next == side;
        const int v0 = again ? node_value(after_extra_turn(depth), low, beta) : node_value(depth - 2, -beta, -low);
        const int v = again ? v0 : -v0;
        search_pop();
        if (stopped)
            return 0;
        if (v > best) {
            best = v;
            best_pit = pit;
            if (best >= beta) {
                remember_cutoff(side, pit, depth);
                break;
            }
            if (best > low)
                low = best;
        }
    }
    const bool cut_here = depth_cut;
    depth_cut = cut_outside || cut_here;
    // 3. Kept for the next visit and the next depth.
    if (entry) {
        entry->check = check;
        entry->value = static_cast<int16_t>(best);
        entry->depth = static_cast<uint8_t>(depth);
        const int bound = best <= alpha ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
        entry->info = static_cast<uint8_t>(bound | (row_place(best_pit) + 1) << 2 | (cut_here ? 32 : 0));
    }
    return best;
}

// Starts a search of frame 0 (setup_exact_board has filled it): a new
// generation of the table, no killers, no history, no plays.
void start_max_search(int32_t play_budget)
{
    if (++generation == 0) {
        memset(table, 0, sizeof table);
        generation = 1;
    }
    salt = generation * 0x9E3779B1u;
    memset(killers, -1, sizeof killers);
    memset(history, 0, sizeof history);
    plays = 0;
    budget = play_budget;
    stopped = false;
    const Board& root = exact_frames[0].board;
    oware = root.rules == RULES_OWARE;
    int on_board = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        on_board += root.pits[p];
    all_stones = on_board + root.store[0] + root.store[1];
    const int reach = max_tuning.endgame ? endgame_reach(root.rules) : -1;
    probe_reach = reach < on_board - 1 ? reach : on_board - 1;
    style = max_styles[exact_frames[0].board.rules];
    weighed = style.store_weight != 1 || style.row_weight != 0;
    table_from = 2 * max_tuning.table_depth - 1;
    memset(earlier_a, 0, sizeof earlier_a);
    memset(earlier_b, 0, sizeof earlier_b);
    if (oware) {
        // Frame 0's earlier positions: the record's, less frame 0 itself.
        int count = 0;
        const SeenPosition* seen = positions_since_capture(&count);
        for (int i = 0; i < count; i++) {
            uint32_t a, b;
            position_hashes(seen[i].pits, seen[i].to_move, a, b);
            earlier_a[0] += a;
            earlier_b[0] += b;
        }
        uint32_t a, b;
        const Board& now = exact_frames[0].board;
        position_hashes(now.pits, now.to_move, a, b);
        earlier_a[0] -= a;
        earlier_b[0] -= b;
    }
}

// The value of the root's move at place k for its mover, depth - 1 more
// moves below it.
int root_move_value(int side, int* slot, int depth, int alpha, int beta)
{
    exact_push();
    const int next = max_play(side, slot);
    int v;
    if (next == side)
        v = node_value(after_extra_turn(2 * depth), alpha, beta);
    else
        v = -node_value(2 * depth - 2, -beta, -alpha);
    search_pop();
    return v;
}

// Within an endgame table's reach, only the moves it rates best are
// searched: the search chooses among them, and prefers those that make their
// gains soonest. Gives how many are kept, in their order.
int keep_table_best(const Board& root, int* pits, int count)
{
    if (!max_tuning.endgame || endgame_share(root) < 0)
        return count;
    int shares[6], best = -1;
    for (int k = 0; k < count; k++) {
        shares[k] = endgame_move_share(root, pits[k]);
        best = shares[k] > best ? shares[k] : best;
    }
    int kept = 0;
    for (int k = 0; k < count; k++)
        if (shares[k] == best)
            pits[kept++] = pits[k];
    return kept;
}

}  // namespace

int max_value(int depth)
{
    start_max_search(0x7FFFFFFF);
    probe_reach = -1;
    int value = 0;
    for (int d = 1; d <= depth; d++) {
        depth_cut = false;
        value = node_value(2 * d, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX);
    }
    max_report = MaxReport{depth, plays, value};
    return value;
}

int* max_best_move(int32_t play_budget)
{
    start_max_search(play_budget);
    max_report = MaxReport{};
    const int side = exact_frames[0].board.to_move;
    int count = 0;
    int** moves = exact_generate(side, count);
    if (!moves)
        return nullptr;
    // The root's moves as pits, in the order each depth tries them: the last
    // depth's best first, then the others by their last values (below the
    // best they are bounds, which only order).
    int order[6] = {}, values[6] = {};
    for (int k = 0; k < count; k++)
        order[k] = *moves[k];
    count = keep_table_best(exact_frames[0].board, order, count);
    int chosen = order[0];
    for (int depth = 1; depth <= SEARCH_DEPTH_MAX && count > 1; depth++) {
        depth_cut = false;
        int best = SEARCH_VALUE_MIN, best_k = 0, searched = 0;
        for (int k = 0; k < count; k++) {
            int* slot = moves[0];
            *slot = order[k];
            const int v = root_move_value(side, slot, depth, k == 0 ? SEARCH_VALUE_MIN : best, SEARCH_VALUE_MAX);
            if (stopped)
                break;
            values[k] = v;
            searched++;
            if (k == 0 || v > best) {
                best = v;
                best_k = k;
            }
        }
        // An unfinished depth still proves its first move's value and any
        // later move's that beat it.
        if (searched > 0) {
            chosen = order[best_k];
            max_report.value = best;
        }
        if (stopped)
            break;
        max_report.depth = depth;
        values[best_k] = SEARCH_VALUE_MAX;
        int pits[6], keys[6];
        for (int k = 0; k < count; k++) {
            int j = k;
            for (; j > 0 && keys[j - 1] < values[k]; j--) {
                keys[j] = keys[j - 1];
                pits[j] = pits[j - 1];
            }
            keys[j] = values[k];
            pits[j] = order[k];
        }
        for (int k = 0; k < count; k++)
            order[k] = pits[k];
        // No leaf was cut by the depth: every line ran to the game's end,
        // and a deeper search gives the same.
        if (!depth_cut || plays >= budget)
            break;
    }
    max_report.plays = plays;
    *moves[0] = chosen;
    return moves[0];
}
