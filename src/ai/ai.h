// The computer player: a board model of its own (a stack of byte-wide frames
// with its own copy of both rule sets), a generic game-tree search over the
// operations it is handed (alpha-beta, held against a full-width negamax), and
// the computer's turn.
//
// Results: 1 or 0 for yes or no (does the board fit the model, has the
// computer moved); otherwise what the operation is named for: the side to
// move next, a value for the side named, a move (null when there is none),
// a screen column. Nothing here fails.
#pragma once
#include "core/core.h"

#include <cstdint>

// Pause before the computer moves, in microseconds.
constexpr uint32_t CPU_PAUSE_US = 1500000;

// ---- The search board model ---------------------------------------------------
// One position of the model. In both rows index 5 is the pit that a sowing
// coming from the other row reaches first, and sowing runs from index i to
// index i - 1; after index 0 it goes on at index 5 of the other row (under the
// Mancala rules through the mover's own store first). South pit p is
// row[SOUTH][5 - p], North pit p is row[NORTH][11 - p]; row[s][i] faces
// row[1 - s][5 - i]. Word-aligned (two bytes of padding), so that a push
// copies four words and a row's emptiness is read a word at a time.
struct alignas(4) SearchFrame {
    int8_t row[2][6];   // pit counts of South's and North's row
    int8_t store[2];    // stones captured or swept during the searched line
};

constexpr int SEARCH_FRAMES = 41;        // frames 0..40: depths 1..40
constexpr int SEARCH_DEPTH_MAX = SEARCH_FRAMES - 1;
constexpr int SEARCH_STONES_MAX = 127;   // the most stones an 8-bit count holds

// 1 when the game's twelve pits fit the model: none negative and at most
// SEARCH_STONES_MAX stones in all.
int search_board_fits();
void setup_search_board();
void search_push();
void search_pop();
// The moves of side in the current frame, in ascending index; null (and a
// count of 0) when the side has no stones.
int** search_generate(int side, int& count);
int search_play_awari(int side, int* move);
int search_play_mancala(int side, int* move);
// Put the moves of side in the current frame in the order the pruned search
// tries them below the root, by rewriting the pit indexes in their slots
// (the references keep pointing at the same slots). Awari: the largest
// capture first, then the smaller sowing. Mancala: extra turns first, then
// the larger captures. Among equals the reply that last settled a position
// at the same ply (search_cutoff, kept through a game's searches) comes
// first; other ties keep their index order.
void search_order_awari(int side, int** moves, int count, int depth);
void search_order_mancala(int side, int** moves, int count, int depth);
void search_cutoff(int side, int* move);
void search_unplay(int side, int* move);
void search_sweep();
int search_evaluate(int side);

// ---- The exact model ---------------------------------------------------------------
// The game's own rules on a stack of frames: each frame a Board (core's
// operations play it exactly as the game does, the must-feed test, the grand
// slam and the ends included), whether the game has ended there, and under
// Oware where the line's last capture was. A move is a reference to a slot
// holding a game pit number (0..11). The stack pointer and the move lists
// are the first model's (search_top, move_slots, move_lists).
// Word-aligned, so that a push copies five words and the pits are read a
// word at a time.
struct alignas(4) ExactFrame {
    Board board;
    int8_t over;         // 1 once the game has ended in this frame
    int8_t quiet_from;   // the frame after the line's last capture; 0 for none
};

// Frame 0 from the game (its position, rule set and repetition record).
void setup_exact_board();
void exact_push();
// The legal pits of side in the current frame; null (and a count of 0) once
// the game has ended there.
int** exact_generate(int side, int& count);
int exact_play(int side, int* move);
// Orders only with 3 or more moves to search: nearer the leaves its trial
// plays cost more than the cut-offs they bring.
void exact_order(int side, int** moves, int count, int depth);
void exact_cutoff(int side, int* move);
int exact_evaluate(int side);

// ---- The game-tree search ---------------------------------------------------------
// The operations the search is handed; moves are opaque references to ints.
// search_model_operations fills it field by name beside a check of its size,
// so that a field added here stops the build until it is filled there too.
struct SearchCallbacks {
    void (*push)();
    void (*pop)();
    int** (*generate)(int side, int& count);
    int (*play)(int side, int* move);          // gives the side to move next
    void (*unplay)(int side, int* move);
    int (*evaluate)(int side);                 // the value for side
    // Optional (null keeps the list order): reorders a generated list of
    // side's moves before the pruned search tries them below the root, with
    // depth more moves to search after the position they are replies in
    // (at least 2).
    void (*order)(int side, int** moves, int count, int depth);
    // Optional: told of each reply of side that settles its position in the
    // pruned search (its siblings are not searched), so that order can try
    // it first the next time.
    void (*cutoff)(int side, int* move);
};

// Every value a search can give lies strictly between these two: one above
// the smallest 32-bit int, and the largest, so that either negates safely.
constexpr int SEARCH_VALUE_MIN = -2147483647;
constexpr int SEARCH_VALUE_MAX = 2147483647;

// The full-width reference: the exact value of move for the side that makes
// it, every move of every position searched depth more moves deep.
int negamax(int side, int* move, int depth);
// The pruned search: the same value when it lies inside (alpha, beta); a
// value at or below alpha is an upper bound of it, one at or above beta a
// lower bound (fail-soft).
int alphabeta(int side, int* move, int depth, int alpha, int beta);
// The root. Both give the same move and draw rand() alike; the game uses the
// pruned one, the tests hold it against the full-width one.
int* search_best_move(const SearchCallbacks* callbacks, int side, int depth);
int* full_width_best_move(const SearchCallbacks* callbacks, int side, int depth);
// The model's operations under the rule set (RULES_AWARI or RULES_MANCALA).
SearchCallbacks search_model_operations(int rules);
// The exact model's operations.
SearchCallbacks exact_model_operations();
// The same pruned search over each model's operations called directly: the
// same moves and the same draws as search_best_move given those operations,
// with fewer instructions.
int* search_model_best_move(int rules, int side, int depth);
int* exact_best_move(int side, int depth);
// The game's search: the model of the current rule set, pruned.
int* run_search(int side, int depth);

// ---- Max: the exact model searched deeper and deeper ---------------------------------
// The plays one Max search may make: its slowest search on the Wiz fits in
// the computer's pause (docs/performance.md).
constexpr int32_t MAX_PLAYS = 600000;
// From frame 0 (setup_exact_board): the exact model searched at depth 1, 2,
// 3 ... (at most SEARCH_DEPTH_MAX) until play_budget plays are made or
// every line of a depth reaches the game's end, with a table of positions
// already searched (its best move tried first) and the killer and history
// replies. The move chosen is the first best of the deepest depth searched,
// or of the unfinished one when a move there has proven better; the only
// move at once. With an endgame table for the rule set, a position below the
// root with fewer stones on the board than the root and within the table's
// reach is valued by the table, and from a root within its reach only the
// moves the table rates best are searched. No rand() is drawn, so a
// position, a budget and the tables give the same move on every machine.
// Null when the side to move has no move.
int* max_best_move(int32_t play_budget);
// The value of frame 0 for the side to move, searched exactly depth moves
// deep by the same search with its table, without a budget: the value of
// the plain full-width search of that depth (the endgame tables unused).
int max_value(int depth);
// What the last max_best_move did: the deepest depth it finished (0 for
// the only move), the plays it made, the value it found for its move (for
// max_value: the depth, its plays and the value).
struct MaxReport {
    int depth;
    int32_t plays;
    int value;
};
extern MaxReport max_report;
// The search's parts, each on by default; the benchmark turns them off one
// at a time to measure what each earns. table_depth is the least depth
// below a position for the table to be read and written there.
struct MaxTuning {
    bool table = true;
    int table_depth = 1;
    bool trial_order = true;
    bool killers = true;
    bool history = true;
    bool endgame = true;   // the endgame tables, where they are read
};
extern MaxTuning max_tuning;
// How Max counts its depth and values a leaf, under each rule set. A depth
// of d moves is 2d half-plies: a move takes two, one that earns another turn
// extra_turn_cost. A leaf is worth store_weight × the stores' difference +
// row_weight × the rows' difference for the side to move; the game's end
// store_weight × the stores' difference after its tally. The plain search
// (each move a ply, the stores alone) is MaxStyle{}: max_value gives its
// value with it.
struct MaxStyle {
    int extra_turn_cost = 2;
    int store_weight = 1;
    int row_weight = 0;
};
extern MaxStyle max_styles[GAME_RULES_MAX + 1];

// ---- Endgame tables (Awari and Oware) ----------------------------------------------
// For every position with at most ENDGAME_STONES stones on the board, the
// stones of the board that best play gives the side to move, counted to the
// game's end by its rules (captures, and the tally of the rows when a side
// has no move), whatever the stores hold. Where neither side can force more
// than play that goes round for ever, each row goes to its owner, as the
// third repetition gives it. The generator (tools/endgame) computes them by
// retrograde analysis with core's own rules; the game only reads them.
constexpr int ENDGAME_STONES = 12;       // the reach of the shipped tables
constexpr int ENDGAME_STONES_MAX = 15;   // a share fits in four bits
// Positions with at most stones on the board, numbered by endgame_index:
// fewer stones first, then by the pits from the side to move's first pit.
uint32_t endgame_positions(int stones);
uint32_t endgame_index(const int8_t pits[PIT_COUNT], int to_move);
// A table file: a header of ENDGAME_HEADER_BYTES, then a share of four bits
// for each position, two to a byte (the lower first). The header is
// ENDGAME_MAGIC, the format, the rule set, the reach, a zero byte, the
// positions and the FNV-1a checksum of the shares (both 32 bits, least
// significant byte first), then zeros.
constexpr int ENDGAME_HEADER_BYTES = 32;
constexpr char ENDGAME_MAGIC[] = "MANCALAE";
constexpr uint8_t ENDGAME_FORMAT = 1;
constexpr uint32_t endgame_table_bytes(int stones)
{
    uint32_t c = 1;   // stones + 12 choose 12
    for (int i = 1; i <= PIT_COUNT; i++)
        c = c * uint32_t(stones + i) / uint32_t(i);
    return (c + 1) / 2;
}
struct EndgameHeader {
    int rules;
    int stones;
    uint32_t checksum;
};
uint32_t endgame_checksum(const uint8_t* bytes, uint32_t count);
void write_endgame_header(const EndgameHeader& header, uint8_t out[ENDGAME_HEADER_BYTES]);
// 1 when the bytes are a header of this format for Awari or Oware, 0 otherwise.
int parse_endgame_header(const uint8_t in[ENDGAME_HEADER_BYTES], EndgameHeader* header);
// "endgame-awari.tbl" or "endgame-oware.tbl".
const char* endgame_file_name(int rules);
// Reads both tables from the working folder (start-up does this; the web
// page again once it has fetched them), each checked whole: its size, its
// header, its checksum. For each one missing or refused, one line on
// standard error, and the computer plays that rule set without it. Gives how
// many were read.
int load_endgame_tables();
void forget_endgame_tables();
// The reach of the table read for the rule set, or -1 without one.
int endgame_reach(int rules);
// The side to move's share of the board's stones with best play, or -1 when
// no table reaches the position.
int endgame_share(const Board& b);
// What the side to move gets with best play after its legal pit, the stones
// the move takes included, as the table rates the move; -1 beyond its reach.
int endgame_move_share(const Board& b, int pit);
// The best of those over the side to move's legal pits; -1 beyond the
// table's reach or when there is no move.
int endgame_best_share(const Board& b);
// 1 when a table reaches b, with margin the stores' difference at the game's
// end for the side to move with best play; 0 otherwise.
int endgame_margin(const Board& b, int* margin);

// ---- The computer's turn ------------------------------------------------------------
// 1 when the game's rule set and level play the exact model: every level of
// Oware and Kalah, and Awari and Mancala above LEVEL_FIRST_MODEL_MAX.
int uses_exact_model(int rules, int level);
int choose_column();
// The column the computer plays for the side to move, searched at the game's
// level without a pause and without playing it.
int computer_column();
// The column that one model chooses at LEVEL for the side to move, with the
// same fall-back as computer_column: the exact model (exact 1) or the first
// model (0), which plays Oware as Awari and Kalah as Mancala. For the match
// tool, which pits the two against each other at any level.
int model_column(int exact, int level);
// Max's column for the side to move on a budget of plays, for the match tool.
int max_model_column(int32_t play_budget);
// The hint: the column Max chooses for the side to move (which draws no
// rand()).
int hint_column();
int computer_turn();
