// The moves of the game: the last-move mark, and taking moves back to the
// exact record, one at a time or back to a side's last move.
#include "core/core.h"

#include "support/board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The record's 27 ints (settings, state, cursors, stores, pits) and the mark.
struct Snapshot {
    std::array<int32_t, 27> ints;
    LastMove last;
    bool operator==(const Snapshot& o) const
    {
        return ints == o.ints && last.pit == o.last.pit && last.extra_turn == o.last.extra_turn;
    }
};

Snapshot snapshot()
{
    Snapshot s;
    memcpy(s.ints.data(), &game, sizeof s.ints);
    s.last = last_move;
    return s;
}

void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << "to_move " << s.ints[10] << " over " << s.ints[5] << " cursors " << s.ints[11] << ' ' << s.ints[12]
         << " stores " << s.ints[13] << ' ' << s.ints[14] << " pits";
    for (int p = 0; p < PIT_COUNT; ++p)
        *out << ' ' << s.ints[15 + p];
    *out << " last " << s.last.pit << (s.last.extra_turn ? " extra turn" : "");
}

struct History : ::testing::Test {
    ShownCounter shown;
};

TEST_F(History, TheMarkFollowsTheMoves)
{
    struct Case {
        const char* what;
        int rules, column;
        int extra_turn;
    } cases[] = {
        {"an Awari move passes the turn", RULES_AWARI, 2, 0},
        {"a Mancala move ending in the store earns another turn", RULES_MANCALA, 2, 1},
        {"a Mancala move ending in a pit passes the turn", RULES_MANCALA, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_position({c.rules, SOUTH, 0, NEW_GAME, {0, 0}});
        EXPECT_EQ(last_move.pit, -1);
        EXPECT_EQ(moves_remembered(), 0);
        // Marked as the move starts, so the sowing shows it; no extra turn
        // is claimed before the last stone has fallen.
        static int pit_while_sowing, extra_while_sowing;
        pit_while_sowing = extra_while_sowing = -2;
        set_animation_step([] {
            pit_while_sowing = last_move.pit;
            extra_while_sowing = last_move.extra_turn;
        });
        game.cursor[SOUTH] = c.column;
        ASSERT_EQ(play_cursor_move(), 1);
        EXPECT_EQ(pit_while_sowing, c.column);
        EXPECT_EQ(extra_while_sowing, 0);
        EXPECT_EQ(last_move.pit, c.column);
        EXPECT_EQ(last_move.extra_turn, c.extra_turn);
        EXPECT_EQ(moves_remembered(), 1);
        new_game();
        EXPECT_EQ(last_move.pit, -1);
        EXPECT_EQ(last_move.extra_turn, 0);
        EXPECT_EQ(moves_remembered(), 0);
        EXPECT_EQ(take_back_move(), 0);
    }
    set_animation_step(nullptr);
}

// Random games from random boards (big piles that lap the board, captures,
// chains of extra turns), played to their end and finished: every move
// taken back, one at a time, gives back the record exactly as it stood
// before that move, back to the start, where nothing more is taken back.
TEST_F(History, TakingBackRestoresEveryRecordBackToTheStart)
{
    std::mt19937 random(20240612);
    int extra_turns = 0, finished = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Position at{trial % 2, SOUTH, 0, Pits(12, 0), {int(random() % 5), int(random() % 5)}};
        for (int& n : at.pits)
            n = int(random() % 9) + (random() % 7 == 0 ? 12 : 0);
        set_position(at);
        game.game_mode = MODE_HUMAN_VS_HUMAN;
        std::vector<Snapshot> before;
        while (!no_legal_move() && before.size() < 150) {
            game.cursor[game.to_move] = int(random() % COLUMNS);
            game.cursor[game.to_move ^ 1] = int(random() % COLUMNS);
            const Snapshot s = snapshot();
            const int mover = game.to_move;
            if (play_cursor_move() == 1) {
                before.push_back(s);
                extra_turns += game.to_move == mover;
            } else {
                ASSERT_EQ(snapshot(), s) << "a refused move changes nothing, the mark included";
            }
        }
        if (no_legal_move()) {
            finish_game();
            ++finished;
        }
        ASSERT_EQ(moves_remembered(), static_cast<int>(before.size()));
        while (!before.empty()) {
            redraw_needed = 0;
            ASSERT_EQ(take_back_move(), 1);
            ASSERT_EQ(snapshot(), before.back()) << "taking back move " << before.size();
            EXPECT_EQ(redraw_needed, 1);
            before.pop_back();
        }
        const Snapshot start = snapshot();
        redraw_needed = 0;
        EXPECT_EQ(take_back_move(), 0);
        EXPECT_EQ(snapshot(), start);
        EXPECT_EQ(redraw_needed, 0);
    }
    EXPECT_GT(extra_turns, 50);
    EXPECT_GT(finished, 30);
}

// Back to a side's last move: its own move and everything after it (the
// other side's reply, with every extra turn of it) go.
TEST_F(History, TakingBackATurnGoesBackBeforeTheSidesLastMove)
{
    std::mt19937 random(20240613);
    int chains = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        set_position({RULES_MANCALA, SOUTH, 0, NEW_GAME, {0, 0}});
        std::vector<Snapshot> before;
        const int length = 1 + int(random() % 30);
        while (!no_legal_move() && static_cast<int>(before.size()) < length) {
            game.cursor[game.to_move] = int(random() % COLUMNS);
            const Snapshot s = snapshot();
            if (play_cursor_move() == 1)
                before.push_back(s);
        }
        if (no_legal_move())
            finish_game();
        for (int side : {NORTH, SOUTH}) {
            // The newest move of side; taking back its turn drops it and all after it.
            int i = static_cast<int>(before.size()) - 1;
            while (i >= 0 && before[i].ints[10] != side)
                --i;
            const Snapshot now = snapshot();
            if (i < 0) {
                EXPECT_EQ(take_back_turn(side), 0);
                EXPECT_EQ(snapshot(), now);
                continue;
            }
            chains += static_cast<int>(before.size()) - i > 2;
            ASSERT_EQ(take_back_turn(side), 1);
            EXPECT_EQ(snapshot(), before[i]);
            EXPECT_EQ(game.to_move, side);
            before.resize(i);
            EXPECT_EQ(moves_remembered(), i);
        }
    }
    EXPECT_GT(chains, 10) << "some replies should have been chains of extra turns";
}

TEST_F(History, ALongGameForgetsItsOldestMoves)
{
    set_position({RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}});
    std::vector<Snapshot> before;
    for (int move = 0; move < HISTORY_MOVES + 44; ++move) {
        for (int& n : game.pits)
            n = 4;
        game.to_move = SOUTH;
        game.store[SOUTH] = move;   // tells the positions apart
        before.push_back(snapshot());
        ASSERT_EQ(play_cursor_move(), 1);
    }
    EXPECT_EQ(moves_remembered(), HISTORY_MOVES);
    int taken = 0;
    while (take_back_move())
        ++taken;
    EXPECT_EQ(taken, HISTORY_MOVES);
    EXPECT_EQ(snapshot(), before[44]);
}

// Redo walks the same history forward: after taking back, each redo gives
// back the record exactly as it stood (the end of the game included), a
// side's turn as taking it back took it, and a new move forgets what could
// be redone.
TEST_F(History, RedoPutsBackWhatTakingBackTook)
{
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        set_position({trial % 4, SOUTH, 0, NEW_GAME, {0, 0}});
        // after[k]: the record after k moves, as the next move found it (its
        // mover's cursor on the pit it played), the last as the game stands.
        std::vector<Snapshot> after;
        const int length = 1 + int(random() % 40);
        while (!no_legal_move() && static_cast<int>(after.size()) < length) {
            game.cursor[game.to_move] = int(random() % COLUMNS);
            const Snapshot s = snapshot();
            if (play_cursor_move() == 1)
                after.push_back(s);
        }
        if (no_legal_move())
            finish_game();
        after.push_back(snapshot());
        const int moves = static_cast<int>(after.size()) - 1;
        EXPECT_EQ(redo_move(), 0);
        const int back = 1 + int(random() % moves);
        for (int i = 0; i < back; ++i)
            ASSERT_EQ(take_back_move(), 1);
        EXPECT_EQ(moves_redoable(), back);
        for (int k = moves - back + 1; k <= moves; ++k) {
            redraw_needed = 0;
            ASSERT_EQ(redo_move(), 1);
            ASSERT_EQ(snapshot(), after[k]) << "redoing move " << k;
            EXPECT_EQ(redraw_needed, 1);
        }
        EXPECT_EQ(redo_move(), 0);
        EXPECT_EQ(moves_redoable(), 0);
        // Turns: each redo_turn undoes one take_back_turn of the same side.
        std::vector<Snapshot> stops{snapshot()};
        const int side = int(random() % 2);
        while (take_back_turn(side))
            stops.push_back(snapshot());
        stops.pop_back();
        while (!stops.empty()) {
            ASSERT_EQ(redo_turn(side), 1);
            ASSERT_EQ(snapshot(), stops.back());
            stops.pop_back();
        }
        EXPECT_EQ(redo_turn(side), 0);
        // A new move after a take back: nothing more to redo.
        ASSERT_EQ(take_back_move(), 1);
        if (!no_legal_move()) {
            for (int c = 0; c < COLUMNS && game.to_move == after[moves - 1].ints[10]; ++c) {
                game.cursor[game.to_move] = c;
                if (play_cursor_move() == 1)
                    break;
            }
            EXPECT_EQ(moves_redoable(), 0);
            EXPECT_EQ(redo_move(), 0);
        }
    }
}

// A full history: every move taken back and put back again.
TEST_F(History, AFullHistoryIsRedoneToItsEnd)
{
    set_position({RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}});
    for (int move = 0; move < HISTORY_MOVES + 10; ++move) {
        for (int& n : game.pits)
            n = 4;
        game.to_move = SOUTH;
        game.store[SOUTH] = move;
        ASSERT_EQ(play_cursor_move(), 1);
    }
    const Snapshot end = snapshot();
    while (take_back_move()) {
    }
    EXPECT_EQ(moves_redoable(), HISTORY_MOVES);
    while (redo_move()) {
    }
    EXPECT_EQ(snapshot(), end);
    EXPECT_EQ(moves_remembered(), HISTORY_MOVES);
}

}  // namespace
