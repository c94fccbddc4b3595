// The game core: the one game record, the settings and their ranges, the board
// geometry, legality, sowing and capture, the end of the game. It depends on
// nothing but the C library: the record's picture fields point to a
// forward-declared SDL_Surface, and what a move shows goes through two hooks.
//
// Results: an operation that gives an int gives 1 or 0 for yes or no (is it
// the computer's turn, was a pit selected or played, is a pit legal, is there
// no legal move, was a move taken back), or the pit or count it is named
// for; callers may ignore it. Nothing here fails.
#pragma once
#include <cstdint>

struct SDL_Surface;

// ---- Sides and geometry ------------------------------------------------------
// South owns pits 0..5 (bottom row, left to right) and store[0]; North owns
// pits 6..11 (top row, shown right to left) and store[1]. Pit p faces 11 - p.
constexpr int SOUTH = 0;
constexpr int NORTH = 1;
constexpr int PIT_COUNT = 12;
constexpr int COLUMNS = 6;

// First pit of a side's row (0 for South, 6 for North), and whether pit p
// lies in that row.
constexpr int row_start(int side)
{
    return side == SOUTH ? 0 : COLUMNS;
}
constexpr int pit_in_row(int side, int p)
{
    return p >= row_start(side) && p < row_start(side) + COLUMNS;
}
// The pit opposite p, in the same screen column of the other row: screen
// column c shows pit c in South's row and facing_pit(c) in North's.
constexpr int facing_pit(int p)
{
    return PIT_COUNT - 1 - p;
}

// ---- Settings ----------------------------------------------------------------
constexpr int MODE_HUMAN_VS_CPU = 0;
constexpr int MODE_HUMAN_VS_HUMAN = 1;
constexpr int MODE_CPU_VS_CPU = 2;
constexpr int RULES_AWARI = 0;
constexpr int RULES_MANCALA = 1;
constexpr int RULES_OWARE = 2;   // traditional Awari: the grand slam, feeding, repetition
constexpr int RULES_KALAH = 3;   // traditional Mancala: no must-feed rule, an empty row ends

constexpr int GAME_MODE_MIN = 0, GAME_MODE_MAX = 2, GAME_MODE_DEFAULT = 0;
constexpr int GAME_RULES_MIN = 0, GAME_RULES_MAX = 3, GAME_RULES_DEFAULT = 0;
constexpr int LEVEL_MIN = 1, LEVEL_MAX = 13, LEVEL_DEFAULT = 1;
// The deepest level that searches a fixed number of moves; the level above
// it, "Max", searches deeper and deeper on a budget of plays.
constexpr int LEVEL_FIXED_MAX = 12;
// Awari and Mancala up to this level keep the game's first computer; above
// it, and at every level of Oware and Kalah, the computer searches the rules
// as the game plays them.
constexpr int LEVEL_FIRST_MODEL_MAX = 10;
constexpr int INIT_STONES_MIN = 4, INIT_STONES_MAX = 8, INIT_STONES_DEFAULT = 4;
constexpr int PLAYER_AIDS_MIN = 0, PLAYER_AIDS_MAX = 1, PLAYER_AIDS_DEFAULT = 0;
constexpr int SOUND_MIN = 0, SOUND_MAX = 1, SOUND_DEFAULT = 0;
// The sowing's pace: a pause after every step, a shorter one, or none.
constexpr int PACE_NORMAL = 0, PACE_FAST = 1, PACE_INSTANT = 2;
constexpr int PACE_MIN = PACE_NORMAL, PACE_MAX = PACE_INSTANT, PACE_DEFAULT = PACE_NORMAL;
// The side that moves first in a new game: South (0) or North (1).
constexpr int FIRST_MIN = 0, FIRST_MAX = 1, FIRST_DEFAULT = 0;
// Variety: 0 keeps rand() unseeded, 1 seeds it from the clock at start-up.
constexpr int VARY_MIN = 0, VARY_MAX = 1, VARY_DEFAULT = 0;

// The names shown for a game mode and a rule set; a mode outside its range
// shows the last name, a rule set the nearest one.
const char* game_mode_name(int mode);
const char* game_rules_name(int rules);

// The value itself when it lies in [lo, hi], otherwise the fallback.
constexpr int setting_in_range(int value, int lo, int hi, int fallback)
{
    return value < lo || value > hi ? fallback : value;
}
// One step through [lo, hi], wrapping at both ends: up when step is positive,
// down otherwise. A value below the range steps up into it one at a time.
constexpr int step_setting(int value, int step, int lo, int hi)
{
    if (step > 0)
        return value < hi ? value + 1 : lo;
    return value > lo ? value - 1 : hi;
}

// Pause after every sowing or capture step of a move, in microseconds; at
// the fast pace, FAST_SOW_DELAY_US.
constexpr uint32_t SOW_DELAY_US = 300000;
constexpr uint32_t FAST_SOW_DELAY_US = 100000;

// ---- The game record -----------------------------------------------------------
// The states of game_over. The record keeps them as plain ints.
constexpr int GAME_PLAYING = 0;            // the game is being played
constexpr int GAME_OVER = 1;               // over, and the final tally is done
constexpr int GAME_RESIGNATION_ASKED = 2;  // asked for from the menu; the next pass ends the game

// The whole state of the game in one record, laid out as the game has always
// had it: 27 32-bit integers, then 20 pointers, in this order. The layout is
// kept, not tidied: the integers come first so that each lies at the same
// offset on the 32-bit handheld as on the 64-bit desktop (the pointers, whose
// size differs, all follow them), and a test holds every offset. What the
// game added later (the aids, the moves played) lives beside the record.
struct GameContext {
    int32_t screenshot_requested;   // 1 when the menu asked for a screenshot
    int32_t screenshot_number;      // 0..9, number of the next screenshot file
    int32_t game_mode;              // 0 Human vs CPU, 1 Human vs Human, 2 CPU vs CPU
    int32_t game_rules;             // 0 Awari, 1 Mancala, 2 Oware, 3 Kalah
    int32_t level;                  // 1..12, the computer's search depth; 13, Max
    int32_t game_over;              // GAME_PLAYING, GAME_OVER or GAME_RESIGNATION_ASKED
    int32_t init_stones;            // 4..8 stones per pit at a new game
    uint32_t white;                 // pixel value of (255, 255, 255), set at start-up; in the layout, not drawn with
    uint32_t frame_colour;          // pixel value of the board outline
    int32_t cpu_side;               // the side the computer plays in Human vs CPU
    int32_t to_move;                // the side whose turn it is
    int32_t cursor[2];              // screen column 0..5 of each side's cursor
    int32_t store[2];               // stones in each side's store
    int32_t pits[PIT_COUNT];        // stones in pits 0..11
    SDL_Surface* help_image;        // "./help.png", the help viewer's backdrop
    SDL_Surface* screen;            // the 320 x 240 16-bit screen surface
    const uint8_t* font;            // glyph table of the current font
    SDL_Surface* background_image;  // "./background.png", the menu's backdrop
    SDL_Surface* stone_images[11];  // a pit holding 0..10 stones
    SDL_Surface* board_image;       // "./board.png"
    SDL_Surface* splash_image;      // "./splash.png"
    SDL_Surface* arrow_images[2];   // the cursor arrows: down, up
    SDL_Surface* text_backdrop;     // the picture under backdrop text
};

extern GameContext game;
// 1 asks the game loop to draw and present the game screen.
extern int redraw_needed;
// The player aids (pit counts, the last move, the result, take back, hint):
// 0 off, 1 on. A setting of its own beside the record: the view draws the
// aids and the game loop dispatches their buttons; the rules never read it.
extern int32_t player_aids;
// The sound: 0 off, 1 on. Beside the record too: whoever hears the game's
// events plays them or not; the rules never read it.
extern int32_t sound_setting;
// The pace of the sowing (PACE_*), read by whoever shows its steps; the
// side a new game starts with (new_game reads it); variety (start-up reads
// it). Beside the record as well.
extern int32_t pace_setting;
extern int32_t first_setting;
extern int32_t vary_setting;
// The side that moved first in the game in progress: new_game takes it from
// first_setting, the kept game keeps it.
extern int32_t first_side;

// ---- New game and cursors --------------------------------------------------------
void new_game();
int is_cpu_turn();
int column_to_pit(int column);
void cursor_left();
void cursor_right();
// Puts the side to move's cursor on pit p's column when p lies in that
// side's row (a tap on the board asks for this); otherwise, -1 included,
// nothing changes and the result is 0.
int select_pit(int p);

// ---- Legality and end of game ------------------------------------------------------
// Why the side to move may not play a pit, by the legality test itself.
constexpr int PIT_PLAYABLE = 0;
constexpr int PIT_EMPTY = 1;       // no stones to sow
constexpr int PIT_MUST_FEED = 2;   // the opponent's row is empty and the pit does not reach it
int is_legal_pit(int p);
// PIT_PLAYABLE, or why pit p is refused to the side to move.
int pit_refusal(int p);
int no_legal_move();
void final_tally();
void finish_game();
void request_resign();

// Why a game ends. A resignation is what ended a finished game that none of
// the other ends explains: the record keeps no mark of it.
constexpr int END_NONE = 0;             // the game goes on
constexpr int END_NO_MOVE = 1;          // the side to move has no legal pit
constexpr int END_MORE_THAN_HALF = 2;   // Oware: a store holds more than half of all stones
constexpr int END_REPETITION = 3;       // Oware: a position has come for the third time
constexpr int END_EMPTY_ROW = 4;        // Kalah: a row is empty
constexpr int END_RESIGNED = 5;         // "Resign game"
struct GameEnd {
    int32_t reason;   // END_*
    int32_t side;     // who has no move, the store with more than half, or who resigned (the side to move)
};
// Why the game is over (or is about to be, at the next pass), from the
// position by the rules' own end tests, the stores taken as they stood
// before the tally; END_NONE while the game goes on.
GameEnd game_end();

// ---- Sowing and capture --------------------------------------------------------------
int play_cursor_move();
void request_move();

// What the last move asked for came to, for the view to explain: the rules
// set it as they refuse a pit or play one, and never read it.
struct MoveNote {
    int32_t refused;      // PIT_EMPTY or PIT_MUST_FEED when the last pit asked for was refused, else PIT_PLAYABLE
    int32_t grand_slam;   // 1 when the last move played was Oware's grand slam, which captures nothing
};
extern MoveNote move_note;
// The note cleared: at a new game, and by the game loop at every press.
void forget_move_note();

// ---- Positions as the rules play them -------------------------------------------------
// The game's rules over a small position of their own, for the computer's
// search: the same legality, sowing, capture and ends as the game's own
// operations (they share one implementation), nothing shown.
struct Board {
    int8_t pits[PIT_COUNT];
    int8_t store[2];
    int8_t to_move;
    int8_t rules;   // RULES_AWARI .. RULES_KALAH
};
// The game's position and rule set.
Board board_of_game();
int board_legal_pit(const Board& b, int p);
// Plays legal pit p for b.to_move and passes the turn, or keeps it after a
// Mancala or Kalah extra turn; 1 when the move captured.
int board_play(Board& b, int p);
// 1 when the game ends at b without the record's help: no legal pit for the
// side to move, under Oware a store with more than half of all stones, under
// Kalah an empty row.
int board_ended(const Board& b);
// Each row's stones into its owner's store, the pits emptied.
void board_tally(Board& b);

// What the last hint found for the side to move, for the view to tell: the
// stores' final difference with best play, where an endgame table reaches
// the position. The game loop sets it with each hint, the view tells it
// while the game stands where it was found (at), a new game forgets it; the
// rules never read it.
struct HintNote {
    int32_t known;    // 1 when margin holds
    int32_t margin;   // positive: the side to move wins by that much
    Board at;
};
extern HintNote hint_note;

// ---- Repetition (Oware) ----------------------------------------------------------------
// Under Oware a position (the twelve pits and the side to move) that comes
// for the third time ends the game, the start counting as its first. Only
// positions since the last capture can come again: the record keeps the
// positions of the game in order (the start, then one after each move) and
// where the last capture left it, so that taking a move back only has to
// put its two marks back. Indexes count from the game's start. The record
// holds the newest REPETITION_POSITIONS positions: a full one drops its
// oldest as it adds one and counts from the last capture or from its oldest
// position, whichever is newer. So play that goes round in a cycle of fewer
// than REPETITION_POSITIONS / 2 moves always ends, however long the game has
// gone without a capture.
constexpr int REPETITION_POSITIONS = 1024;
struct SeenPosition {
    int8_t pits[PIT_COUNT];
    int8_t to_move;
};
struct RepetitionRecord {
    int32_t dropped;   // positions dropped from the front when the record filled up
    int32_t first;     // index of the first position since the last capture, at least dropped
    int32_t end;       // one past the newest position
    SeenPosition seen[REPETITION_POSITIONS];   // position i at seen[i - dropped]
};
extern RepetitionRecord repetitions;
// Starts the record at the game's position (new_game does this); outside
// Oware the record stays empty.
void forget_positions();
// Adds the game's position after a move; after_capture starts the positions
// that can come again anew (play_cursor_move does this).
void record_position(int after_capture);
// How often a position comes among count positions of a record.
int times_among(const SeenPosition* seen, int count, const int8_t pits[PIT_COUNT], int to_move);
// How often the position has come since the last capture, among the
// positions the record holds (0 outside Oware).
int times_seen(const int8_t pits[PIT_COUNT], int to_move);
// The game's current position, counted.
int times_seen_now();
// The positions since the last capture, oldest first, and how many.
const SeenPosition* positions_since_capture(int* count);
// Marks of a position (the first since the last capture, one past the
// newest) brought within a record whose oldest position is dropped: what
// lies before it is gone.
void keep_marks_within(int32_t dropped, int32_t* first, int32_t* end);
// Brings marks that take back or redo put back within what the record still
// holds.
void keep_marks_in_record();

// ---- The moves of the game ----------------------------------------------------------------
// Every move played is remembered, whether the aids are on or not, so that
// the view can mark the last one and the game loop can take moves back. The
// rules keep this and never read it.
struct LastMove {
    int32_t pit;          // the pit played last; -1 before the first move of a game
    int32_t extra_turn;   // 1 once that move has earned its mover another turn
};
extern LastMove last_move;

// The moves remembered at most; a longer game forgets its oldest ones.
constexpr int HISTORY_MOVES = 256;
// Forgets every move (new_game does this).
void forget_moves();
// Remembers the game as it stands before pit is played and makes pit the
// last move (play_cursor_move does this once a move is legal).
void remember_move(int pit);
int moves_remembered();
// Takes back the last move: the pits, stores, side to move, both cursors,
// game_over and the last-move mark as they stood before it, and a redraw.
// 0 when no move is remembered, and nothing changes.
int take_back_move();
// Takes back the last move that side played, with every move after it; 0
// when no move of side is remembered, and nothing changes.
int take_back_turn(int side);
// Redo: what was taken back is put back, exactly as it was played, until a
// new move is remembered (which forgets it). How many moves can be put back.
int moves_redoable();
// Puts back the next move taken back; 0 when there is none.
int redo_move();
// Puts back moves up to the next position where side is to move (the newest
// one when none is), as take_back_turn took them; 0 when there is none.
int redo_turn(int side);

// The history as whole positions, for the kept game: what a take back or a
// redo puts the game at.
struct GamePosition {
    int32_t pits[PIT_COUNT];
    int32_t store[2];
    int32_t cursor[2];
    int32_t to_move;           // before a remembered move, the side that played it
    int32_t game_over;
    LastMove last;
    int32_t positions_first;   // the repetition record's marks
    int32_t positions_end;
};
// A position as a list of numbers, in the one order of its fields that the
// history copies and the kept game lists: the twelve pits, the stores and the
// cursors (South's, then North's), the side to move, game_over, the last move
// and its extra-turn mark, the repetition record's two marks.
constexpr int POSITION_NUMBERS = 22;
void position_numbers(const GamePosition& position, int32_t numbers[POSITION_NUMBERS]);
void position_from_numbers(const int32_t numbers[POSITION_NUMBERS], GamePosition* position);
// The position before remembered move index (0 the oldest, below
// moves_remembered()), and the one redo index + 1 would put back (below
// moves_redoable()).
const GamePosition& position_before_move(int index);
const GamePosition& position_to_redo(int index);
// The game's own position, and the game put at one.
void position_of_game(GamePosition* position);
void put_position(const GamePosition& position);
// The history replaced by count positions before moves (oldest first) and
// redo_count to redo (nearest first), the game standing between them; 0
// when they do not fit, and nothing changes.
int restore_moves(const GamePosition* before, int count, const GamePosition* redo, int redo_count);

// ---- How the rules are shown ----------------------------------------------------------
// The rules sow, capture and count; whoever runs them decides how that is
// shown. Both hooks do nothing until start-up installs the game's view (the
// board drawn and presented after every step, then the sowing pause).
using GameHook = void (*)();
// Called after every sowing or capture event of a move; null does nothing.
void set_animation_step(GameHook step);
// Called by every finish_game, to show the board as the game ends; null does
// nothing.
void set_finish_redraw(GameHook redraw);

// What happens in a game, told as it happens to whoever listens (start-up
// makes them heard): the kind is told, never left to be guessed from the
// board.
constexpr int GAME_EVENT_STONE = 0;        // a stone dropped while sowing, just before its step is shown
constexpr int GAME_EVENT_CAPTURE = 1;      // stones taken, just before that step is shown
constexpr int GAME_EVENT_EXTRA_TURN = 2;   // the move just played earned its mover another turn
constexpr int GAME_EVENT_REFUSED = 3;      // request_move on a pit the rules refuse
constexpr int GAME_EVENT_GAME_END = 4;     // the first finish_game of a game, before its redraw
constexpr int GAME_EVENT_COUNT = 5;
using GameEventHook = void (*)(int event);
// Called at every event above; null (the start) does nothing.
void set_game_event(GameEventHook hook);
// Tells the hook of event (the rules' own operations do this).
void report_game_event(int event);
