// The computer's turn: the pause, the column chosen from the search's pit
// index, the fall-back when the game refuses the model's choice, nothing at
// all when there is nothing to play, and the guards against settings that the
// search model cannot take.
#include "ai/ai.h"
#include "core/core.h"
#include "search_internals.h"

#include "support/board.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

void set_up(int rules, int to_move, const Pits& pits, int level = 1)
{
    set_position({rules, to_move, 0, pits, {0, 0}});
    game.game_mode = MODE_CPU_VS_CPU;
    game.level = level;
}

// A clock counts the pauses instead of sleeping, and the moves' animation
// steps are counted instead of shown.
class ComputerTurn : public ::testing::Test {
protected:
    FakeClock clock;
    ShownCounter shown;
};

TEST_F(ComputerTurn, PausesThenPlaysTheChosenColumn)
{
    // Awari, South to move: pit 3's 4 stones make 3 in pit 7 and 2 in pit 6.
    set_up(RULES_AWARI, SOUTH, {1, 0, 0, 4, 0, 0, 1, 2, 5, 0, 0, 1});
    EXPECT_EQ(computer_turn(), 1);
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), CPU_PAUSE_US);
    EXPECT_EQ(clock.count(CPU_PAUSE_US), 1);
    EXPECT_EQ(shown.steps, 4 + 2);   // four stones, two captures
    EXPECT_EQ(clock.sleeps.size(), 1u) << "the steps are the view's to show";
    EXPECT_EQ(game.cursor[SOUTH], 3);
    EXPECT_EQ(pits_now(), (Pits{1, 0, 0, 0, 1, 1, 0, 0, 5, 0, 0, 1}));
    EXPECT_EQ(game.store[SOUTH], 5);
    EXPECT_EQ(game.to_move, NORTH);
}

TEST_F(ComputerTurn, ChosenIndexBecomesTheScreenColumn)
{
    // One stone-holding pit of the mover: the model's index i is column i for
    // North and column 5 - i for South.
    struct Case {
        int side;
        int pit;
        int column;
    } cases[] = {
        {SOUTH, 5, 5}, {SOUTH, 3, 3}, {SOUTH, 0, 0},
        {NORTH, 11, 0}, {NORTH, 9, 2}, {NORTH, 6, 5},
    };
    for (const Case& c : cases) {
        Pits pits(PIT_COUNT, 0);
        pits[c.pit] = 1;
        pits[c.side == SOUTH ? 8 : 2] = 3;   // the opponent holds stones
        set_up(RULES_AWARI, c.side, pits);
        EXPECT_EQ(choose_column(), c.column) << "pit " << c.pit;
        EXPECT_EQ(column_to_pit(choose_column()), c.pit);
    }
}

TEST_F(ComputerTurn, RefusedChoiceFallsBackToTheNextColumnToTheRight)
{
    // Awari, North to move, South's row empty. Keeping the stones home ends
    // the game in the model with North taking them all, so the model picks
    // pit 8 or pit 6; the must-feed rule refuses both, and so are the empty
    // columns after them. Column 1 (pit 10, reaching pit 0) is the first the
    // game accepts to the right, wrapping past column 5.
    for (unsigned seed = 1; seed <= 8; seed++) {
        srand(seed);
        set_up(RULES_AWARI, NORTH, {0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0});
        game.cursor[NORTH] = 4;
        const int choice = choose_column();
        EXPECT_TRUE(choice == 3 || choice == 5) << choice;
        EXPECT_FALSE(is_legal_pit(column_to_pit(choice)));

        srand(seed);
        clock.sleeps.clear();
        shown.steps = 0;
        EXPECT_EQ(computer_turn(), 1);
        EXPECT_EQ(game.cursor[NORTH], 1);
        EXPECT_EQ(pits_now(), (Pits{1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1}));
        EXPECT_EQ(game.to_move, SOUTH);
        EXPECT_EQ(clock.count(CPU_PAUSE_US), 1);
        EXPECT_EQ(shown.steps, 2);   // the refused tries show nothing
    }
}

// What the hint shows: computer_column gives the column that the computer's
// turn then plays, from the same draws of rand, with no pause, no step and
// nothing moved, the side to move's cursor included.
TEST_F(ComputerTurn, ComputerColumnIsTheColumnTheTurnPlays)
{
    struct Case {
        const char* name;
        int rules, to_move, level;
        Pits pits;
    } cases[] = {
        {"Awari opening, level 1", RULES_AWARI, SOUTH, 1, NEW_GAME},
        {"Awari opening, level 6", RULES_AWARI, SOUTH, 6, NEW_GAME},
        {"Awari, North, a capture", RULES_AWARI, NORTH, 3, {3, 0, 1, 0, 4, 1, 2, 1, 2, 4, 4, 2}},
        {"Awari, the choice refused", RULES_AWARI, NORTH, 1, {0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0}},
        {"Mancala opening, level 4", RULES_MANCALA, SOUTH, 4, NEW_GAME},
        {"Mancala, North, level 10", RULES_MANCALA, NORTH, 10, {0, 5, 2, 0, 7, 1, 3, 0, 4, 2, 6, 1}},
        {"Mancala, an extra turn", RULES_MANCALA, SOUTH, 2, {1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3}},
        {"Oware, North, Max", RULES_OWARE, NORTH, LEVEL_MAX, {3, 0, 1, 0, 4, 1, 2, 1, 2, 4, 4, 2}},
        {"Kalah opening, Max", RULES_KALAH, SOUTH, LEVEL_MAX, NEW_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 1; seed <= 3; seed++) {
            set_up(c.rules, c.to_move, c.pits, c.level);
            game.cursor[c.to_move] = 2;
            clock.sleeps.clear();
            shown.steps = 0;
            srand(seed);
            const int column = computer_column();
            const int after_hint = rand();
            EXPECT_TRUE(is_legal_pit(column_to_pit(column)));
            EXPECT_TRUE(clock.sleeps.empty());
            EXPECT_EQ(shown.steps, 0);
            EXPECT_EQ(pits_now(), c.pits);
            EXPECT_EQ(game.to_move, c.to_move);
            EXPECT_EQ(game.cursor[c.to_move], 2);

            srand(seed);
            ASSERT_EQ(computer_turn(), 1);
            EXPECT_EQ(rand(), after_hint) << "the same draws";
            EXPECT_EQ(game.cursor[c.to_move], column);
        }
    }
}

// The hint is Max's column at every level the game is played at, and it
// draws nothing from rand(); Max plays the column its own search chooses.
TEST_F(ComputerTurn, TheHintIsMaxsColumn)
{
    struct Case {
        const char* name;
        int rules, to_move;
        Pits pits;
    } cases[] = {
        {"Awari opening", RULES_AWARI, SOUTH, NEW_GAME},
        {"Mancala, North", RULES_MANCALA, NORTH, {0, 5, 2, 0, 7, 1, 3, 0, 4, 2, 6, 1}},
        {"Oware, a capture", RULES_OWARE, NORTH, {3, 0, 1, 0, 4, 1, 2, 1, 2, 4, 4, 2}},
        {"Kalah, few stones", RULES_KALAH, SOUTH, {0, 2, 0, 1, 0, 3, 1, 0, 2, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up(c.rules, c.to_move, c.pits, LEVEL_MAX);
        setup_exact_board();
        const int* move = max_best_move(MAX_PLAYS);
        ASSERT_NE(move, nullptr);
        const int column = c.to_move == SOUTH ? *move : facing_pit(*move);
        EXPECT_EQ(computer_column(), column);
        for (int level : {1, 10, 12, LEVEL_MAX}) {
            game.level = level;
            srand(4);
            const int next_draw = rand();
            srand(4);
            EXPECT_EQ(hint_column(), column) << "level " << level;
            EXPECT_EQ(rand(), next_draw) << "level " << level;
        }
    }
}

TEST_F(ComputerTurn, DoesNothingWhenThereIsNothingToPlay)
{
    struct Case {
        const char* name;
        int game_over;
        int to_move;
        Pits pits;
    } cases[] = {
        {"game over", 1, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"resignation pending", 2, NORTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"mover's row empty", 0, SOUTH, {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 4}},
        {"no pit feeds the empty row", 0, NORTH, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int rules : {RULES_AWARI, RULES_MANCALA}) {
            set_up(rules, c.to_move, c.pits);
            game.game_over = c.game_over;
            game.cursor[SOUTH] = 2;
            game.cursor[NORTH] = 4;
            clock.sleeps.clear();
            EXPECT_EQ(computer_turn(), 0);
            EXPECT_TRUE(clock.sleeps.empty()) << "no pause";
            EXPECT_EQ(shown.steps, 0);
            EXPECT_EQ(game.cursor[SOUTH], 2);
            EXPECT_EQ(game.cursor[NORTH], 4);
            EXPECT_EQ(pits_now(), c.pits);
            EXPECT_EQ(game.to_move, c.to_move);
            EXPECT_EQ(game.game_over, c.game_over);
            EXPECT_EQ(redraw_needed, 0);
        }
    }
}

TEST_F(ComputerTurn, MancalaExtraTurnKeepsTheMove)
{
    // Pit 5's single stone goes into the store at once and gains 1: the best
    // move at level 1 (every other lands on a full own pit and gains nothing).
    set_up(RULES_MANCALA, SOUTH, {1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(computer_turn(), 1);
    EXPECT_EQ(game.cursor[SOUTH], 5);
    EXPECT_EQ(game.store[SOUTH], 1);
    EXPECT_EQ(game.to_move, SOUTH);
    EXPECT_EQ(shown.steps, 0);
}

TEST_F(ComputerTurn, LevelOutsideTheMenusRangeSearchesAtTheDefaultLevel)
{
    // In this position North's best move is pit 10 (column 1) at level 1 and
    // pit 6 (column 5) at levels 2 to 10; neither has an equal rival.
    const Pits pits = {3, 0, 1, 0, 4, 1, 2, 1, 2, 4, 4, 2};
    set_up(RULES_AWARI, NORTH, pits, 1);
    ASSERT_EQ(choose_column(), 1);
    set_up(RULES_AWARI, NORTH, pits, 2);
    ASSERT_EQ(choose_column(), 5);
    for (int level : {0, -3, 25}) {
        SCOPED_TRACE(level);
        set_up(RULES_AWARI, NORTH, pits, level);
        EXPECT_EQ(choose_column(), 1);
        EXPECT_EQ(search_top, 0);
        EXPECT_EQ(computer_turn(), 1);
        EXPECT_EQ(game.cursor[NORTH], 1);
        EXPECT_EQ(game.to_move, SOUTH);
    }
}

TEST_F(ComputerTurn, BoardTooLargeForTheModelStillGetsALegalMove)
{
    // 12 stones per pit is 144 stones: more than the 8-bit model holds. The
    // computer then plays the leftmost column the game accepts, until
    // captures bring the board within the model's reach and the search takes
    // over. (An Awari game may go round for ever, so a few searched turns
    // are enough.)
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        SCOPED_TRACE(rules);
        set_up(rules, SOUTH, Pits(PIT_COUNT, 12), 2);
        EXPECT_EQ(choose_column(), 0);
        int turns = 0, searches = 0;
        while (!no_legal_move() && searches < 10) {
            ASSERT_LT(turns, 1000) << "captures bring the board within reach";
            const int mover = game.to_move;
            int leftmost_legal = 0;
            while (!is_legal_pit(column_to_pit(leftmost_legal)))
                leftmost_legal++;
            const bool searched = search_board_fits();
            searches += searched;
            const Pits before = pits_now();
            ASSERT_EQ(computer_turn(), 1);
            if (!searched) {
                EXPECT_EQ(game.cursor[mover], leftmost_legal);
            }
            EXPECT_NE(pits_now(), before);
            EXPECT_EQ(stones_in_play(), 144);
            turns++;
        }
        EXPECT_GT(searches, 0);
    }
}

// The pause runs from the turn's start and the search lies inside it: the
// computer sleeps what is left of it, nothing once the search took it all,
// and the move comes the pause after the turn began (the clock's wrap
// included). The search's time is made here by the clock's second reading.
TEST_F(ComputerTurn, SearchesWithinThePause)
{
    struct Case {
        const char* what;
        uint32_t start_ms;
        uint32_t search_ms;
        uint32_t sleep_us;   // 0: none
    } cases[] = {
        {"a search of no time", 1000, 0, CPU_PAUSE_US},
        {"0.7 s of search", 1000, 700, CPU_PAUSE_US - 700000},
        {"a search of the whole pause", 1000, CPU_PAUSE_US / 1000, 0},
        {"a search longer than the pause", 1000, 2000, 0},
        {"the clock wrapping in the search", 0xFFFFFFFFu / 1000 - 300, 700, CPU_PAUSE_US - 700000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_up(RULES_AWARI, SOUTH, {1, 0, 0, 4, 0, 0, 1, 2, 5, 0, 0, 1});
        clock.sleeps.clear();
        clock.now_ms = c.start_ms;
        int readings = 0;
        clock.on_reading = [&] {
            if (++readings == 2)
                clock.now_ms += c.search_ms;
        };
        EXPECT_EQ(computer_turn(), 1);
        EXPECT_EQ(readings, 2);
        EXPECT_EQ(clock.sleeps, c.sleep_us ? std::vector<uint32_t>{c.sleep_us} : std::vector<uint32_t>{});
        EXPECT_EQ(clock.now_ms - c.start_ms, std::max(c.search_ms, CPU_PAUSE_US / 1000));
        EXPECT_EQ(game.cursor[SOUTH], 3);
        EXPECT_GT(shown.steps, 0);
    }
}

// The slowest search of the specified levels, level 10 from the Mancala start
// with 7 stones a pit, really searched: the clock follows real time while the
// computer thinks, so the reply still comes the pause after the turn began,
// with the same choice and the same draws of rand() as the search alone.
// The computer reads the game's repetition record as the rules count it:
// past a full record, the move that brings a position the third time ends
// the line it searches, and the one before it does not.
TEST_F(ComputerTurn, TheExactModelSeesTheThirdRepetitionPastAFullRecord)
{
    const QuietLine line = long_quiet_oware_line();
    set_position(line.start);
    for (size_t move = 0; move + 1 < line.pits.size(); ++move) {
        game.cursor[game.to_move] = column_of_pit(line.pits[move]);
        ASSERT_EQ(play_cursor_move(), 1);
    }
    setup_exact_board();
    EXPECT_EQ(exact_frames[0].over, 0);
    int pit = line.pits.back();
    exact_push();
    exact_play(game.to_move, &pit);
    EXPECT_EQ(exact_frames[search_top].over, 1);
    search_pop();
}

TEST_F(ComputerTurn, SlowestLevelTenSearchFitsInThePause)
{
    game.game_rules = RULES_MANCALA;
    game.init_stones = 7;
    game.level = 10;
    game.game_mode = MODE_HUMAN_VS_CPU;
    new_game();
    srand(5);
    const int column = computer_column();
    const int next_draw = rand();
    new_game();
    srand(5);
    clock.sleeps.clear();
    const uint32_t start_ms = clock.now_ms;
    auto last = std::chrono::steady_clock::now();
    clock.on_reading = [&] {
        const auto now = std::chrono::steady_clock::now();
        clock.now_ms += static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
    };
    EXPECT_EQ(computer_turn(), 1);
    EXPECT_EQ(rand(), next_draw);
    EXPECT_EQ(game.cursor[SOUTH], column);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    const uint32_t searched_ms = (CPU_PAUSE_US - clock.sleeps[0]) / 1000;
    EXPECT_LT(searched_ms, CPU_PAUSE_US / 1000);
    EXPECT_EQ(clock.now_ms - start_ms, CPU_PAUSE_US / 1000) << "searched for " << searched_ms << " ms";
}

}  // namespace
