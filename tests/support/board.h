// Boards set up by hand for the rules', the computer's and the shell's tests,
// the stones on them, a count of what the rules ask to show, and long games
// played by the rules.
#pragma once
#include "core/core.h"

#include <random>
#include <vector>

using Pits = std::vector<int>;   // pits 0..11

// Four stones in every pit. (Inline, so that tables of cases built at start
// may copy it.)
inline const Pits NEW_GAME(PIT_COUNT, 4);

// A board to start from: the rest of the record is that of a new game with
// four stones a pit (settings cleared, the screen and font kept), and no redraw asked
// for.
struct Position {
    int rules;
    int to_move;
    int game_over;
    Pits pits;
    int store[2];
};
void set_position(const Position& at);

Pits pits_now();
// Every stone of the game: the twelve pits and both stores.
int stones_in_play();

// Counts the animation steps and end-of-game redraws the rules ask for, in
// place of showing them, while the object lives.
struct ShownCounter {
    ShownCounter();
    ~ShownCounter();
    int steps = 0;
    int finishes = 0;
};

// The column of a legal move for the side to move, chosen at random among
// those that capture nothing while there are any, or among the captures when
// capture is set and there is one; -1 when no pit is legal.
int mostly_quiet_column(std::mt19937& random, bool capture);

// Oware between two players, 8 stones a pit, for a long game: quiet moves,
// but a capture where there is one on every tenth move from move 800 to
// 1000, those counted.
struct LongOwareGame {
    std::mt19937 random{8};
    int late_captures = 0;
    // A new game of these settings.
    void start();
    // Plays the move of that number; false once the game has ended.
    bool move(int number);
};

// Oware played for longer without a capture than the repetition record
// holds: a sparse board, four or five stones in the pits and the rest of
// four a pit in the stores, and the pits played from it. No position comes
// a third time among the newest REPETITION_POSITIONS until the last move,
// which brings one whose two comings both lie past the first
// REPETITION_POSITIONS positions.
struct QuietLine {
    Position start;
    std::vector<int> pits;
};
QuietLine long_quiet_oware_line();
// The column that plays pit p for the side to move.
int column_of_pit(int p);
