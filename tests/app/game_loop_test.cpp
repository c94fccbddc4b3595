// The game loop's passes with the real rules, computer player and input:
// buttons pressed through the SDL event queue, time through the fake clock.
#include "app_env.h"

#include "ai/ai.h"
#include "support/board.h"

#include <sys/stat.h>

namespace {

struct GameLoop : ShellTest {};

TEST_F(GameLoop, HumanMovesThenTheComputerAnswersAtTheNextPass)
{
    push_press(GP2X_BUTTON_B);
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();
    EXPECT_EQ(game.pits[0], 0);
    EXPECT_EQ(game.to_move, NORTH);
    EXPECT_EQ(clock.count(SOW_DELAY_US), 4);
    EXPECT_EQ(clock.count(CPU_PAUSE_US), 0);

    game_loop_pass();
    EXPECT_EQ(clock.count(CPU_PAUSE_US), 1);
    EXPECT_EQ(game.to_move, SOUTH);
    EXPECT_EQ(stones_in_play(), 48);
    EXPECT_EQ(pending_events(), 0);
}

TEST_F(GameLoop, MoveButtonActsOncePerPress)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    // B, then A pressed and let go while B is still held, then B let go.
    push_button(GP2X_BUTTON_B, true);
    push_press(GP2X_BUTTON_A);
    push_button(GP2X_BUTTON_B, false);
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();
    EXPECT_EQ(game.to_move, NORTH);
    game_loop_pass();   // drains B and A, then L does nothing
    EXPECT_EQ(game.to_move, NORTH);
    EXPECT_EQ(game.pits[11], 4);
    EXPECT_EQ(pending_events(), 0);
}

TEST_F(GameLoop, HeldDirectionRepeatsAfterTheRepeatTime)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    const uint32_t pressed_ms = clock.now_ms;
    push_button(GP2X_BUTTON_LEFT, true);
    game_loop_pass();
    EXPECT_EQ(game.cursor[SOUTH], 5);
    game_loop_pass();   // the redraw, then the same report: too soon
    game_loop_pass();
    EXPECT_EQ(game.cursor[SOUTH], 5);
    // Each report held back rests one slice before the next pass polls.
    EXPECT_EQ(clock.count(IDLE_SLICE_US), 2);
    EXPECT_EQ(clock.sleeps.size(), 2u);
    clock.now_ms = pressed_ms + GAME_REPEAT_US / 1000;
    game_loop_pass();   // exactly the repeat time: still held back
    EXPECT_EQ(game.cursor[SOUTH], 5);
    game_loop_pass();   // one slice later
    EXPECT_EQ(game.cursor[SOUTH], 4);
    EXPECT_EQ(clock.count(IDLE_SLICE_US), 3);
}

// Waiting in the human modes: a poll that finds nothing rests one slice
// before the next, a queued burst (pointer motions, then the press) is read
// without a rest, and the press then counts at once.
TEST_F(GameLoop, WaitingRestsBetweenEmptyPollsButNotWithinABurst)
{
    struct Case {
        int mode;
        int motions;   // queued before the pass
        int rests;     // slices before the press arrives
    } cases[] = {
        {MODE_HUMAN_VS_HUMAN, 3, 0},
        {MODE_HUMAN_VS_HUMAN, 0, 4},
        {MODE_HUMAN_VS_CPU, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rests);
        SetUp();
        game.game_mode = c.mode;
        for (int i = 0; i < c.motions; ++i)
            push_motion();
        // The press comes at the poll after the burst and the rests.
        int polls = 0;
        clock.on_reading = [&] {
            if (++polls == c.motions + c.rests + 1)
                push_button(GP2X_BUTTON_LEFT, true);
        };
        clock.sleeps.clear();
        const uint32_t start_ms = clock.now_ms;
        game_loop_pass();
        clock.on_reading = nullptr;
        EXPECT_EQ(game.cursor[SOUTH], 5);
        EXPECT_EQ(clock.count(IDLE_SLICE_US), c.rests);
        EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.rests));
        EXPECT_EQ(clock.now_ms - start_ms, c.rests * IDLE_SLICE_US / 1000);
        EXPECT_EQ(pending_events(), 0);
        push_button(GP2X_BUTTON_LEFT, false);
        InputEvent input;
        poll_input(&input);
    }
}

struct QuickPresses {
    int first, second, cursor;
};

struct GameLoopQuickPresses : GameLoop, ::testing::WithParamInterface<QuickPresses> {};

TEST_P(GameLoopQuickPresses, OfOneDirectionAreLostButOfTwoAreNot)
{
    const QuickPresses& c = GetParam();
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    push_press(c.first);
    push_button(c.second, true);
    push_button(GP2X_BUTTON_L, true);   // ends the pass when the second press is lost
    while (pending_events() > 0)
        game_loop_pass();
    EXPECT_EQ(game.cursor[SOUTH], c.cursor) << c.first << " then " << c.second;
}

INSTANTIATE_TEST_SUITE_P(Directions, GameLoopQuickPresses,
                         ::testing::Values(QuickPresses{GP2X_BUTTON_LEFT, GP2X_BUTTON_RIGHT, 0},
                                           QuickPresses{GP2X_BUTTON_LEFT, GP2X_BUTTON_LEFT, 5},
                                           QuickPresses{GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, 1}));

struct Chord {
    int held[2];   // GP2X_BUTTON_NONE where only one is held
    bool moved;
    int cursor;
    const char* what;
};

void PrintTo(const Chord& c, std::ostream* out)
{
    *out << c.what;
}

struct GameLoopChords : GameLoop, ::testing::WithParamInterface<Chord> {};

TEST_P(GameLoopChords, FirstMatchWins)
{
    const Chord& c = GetParam();
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    for (int n : c.held)
        if (n != GP2X_BUTTON_NONE)
            push_button(n, true);
    while (pending_events() > 0)
        game_loop_pass();
    EXPECT_EQ(game.to_move == NORTH, c.moved);
    EXPECT_EQ(game.cursor[SOUTH], c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GameLoopChords,
    ::testing::Values(Chord{{GP2X_BUTTON_LEFT, GP2X_BUTTON_B}, true, 5, "LEFT then B: moves after the cursor step"},
                      Chord{{GP2X_BUTTON_X, GP2X_BUTTON_NONE}, true, 0, "X plays"},
                      Chord{{GP2X_BUTTON_L, GP2X_BUTTON_LEFT}, false, 0, "LEFT with L does nothing"},
                      Chord{{GP2X_BUTTON_UP_RIGHT, GP2X_BUTTON_NONE}, false, 0, "a diagonal does nothing"},
                      Chord{{GP2X_BUTTON_UP, GP2X_BUTTON_NONE}, false, 0, "UP does nothing"},
                      Chord{{GP2X_BUTTON_SELECT, GP2X_BUTTON_NONE}, false, 0, "SELECT does nothing"}));

TEST_F(GameLoop, MenuButtonOpensTheMenuAndTheViewIsRedrawnAfter)
{
    push_press(GP2X_BUTTON_MENU);
    push_press(GP2X_BUTTON_B);   // "Back to game"
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();   // the first redraw, then the menu
    EXPECT_EQ(redraw_needed, 1);
    EXPECT_EQ(pending_events(), 1);
    game_loop_pass();
    EXPECT_EQ(redraw_needed, 0);
    EXPECT_EQ(pending_events(), 0);
}

TEST_F(GameLoop, ComputerAgainstItselfPlaysAWholeGameWithoutInput)
{
    game.game_mode = MODE_CPU_VS_CPU;
    int moves = 0;
    for (int pass = 0; pass < 5000 && game.game_over != 1; ++pass) {
        const int side = game.cpu_side;
        game_loop_pass();
        if (clock.count(CPU_PAUSE_US) > moves) {
            ++moves;
            EXPECT_EQ(game.cpu_side, side ^ 1) << "after move " << moves;
        }
    }
    ASSERT_EQ(game.game_over, 1);
    EXPECT_GT(moves, 5);
    EXPECT_EQ(game.store[0] + game.store[1], 48);
    // While the game was on, a pass never rested: the next move came at once.
    EXPECT_EQ(clock.count(IDLE_SLICE_US), 0);
    // After the end the loop waits for input without moving, resting a slice
    // after each poll that found nothing, and the press is dispatched.
    int polls = 0;
    clock.on_reading = [&] {
        if (++polls == 4)
            push_button(GP2X_BUTTON_LEFT, true);
    };
    const int cursor = game.cursor[game.to_move];
    game_loop_pass();
    clock.on_reading = nullptr;
    EXPECT_EQ(clock.count(IDLE_SLICE_US), 3);
    EXPECT_EQ(clock.count(CPU_PAUSE_US), moves);
    EXPECT_EQ(game.cursor[game.to_move], (cursor + 5) % 6);
}

// Human vs CPU under the Mancala rules: the computer's last stone lands in
// its store, and it moves again at the next pass, with its pause, while the
// LEFT pressed meanwhile waits and then moves the human's cursor.
TEST_F(GameLoop, ComputersExtraTurnFollowsAtOnceAndLeavesTheInputToTheHuman)
{
    game.game_rules = RULES_MANCALA;
    for (int p = 0; p < 6; ++p)
        game.pits[p] = 4;
    for (int p = 6; p < 12; ++p)
        game.pits[p] = 0;
    game.pits[11] = 1;   // ends in North's store: another turn
    game.pits[10] = 1;   // then the only move left, which ends it
    game.to_move = NORTH;
    game.cursor[SOUTH] = 2;
    push_press(GP2X_BUTTON_LEFT);
    push_button(GP2X_BUTTON_L, true);   // ends a pass that would wait
    game_loop_pass();
    EXPECT_EQ(clock.count(CPU_PAUSE_US), 1);
    EXPECT_EQ(game.store[NORTH], 1);
    EXPECT_EQ(game.to_move, NORTH);
    EXPECT_EQ(pending_events(), 3) << "no input is read while the computer is to move";
    EXPECT_EQ(game.cursor[NORTH], 0);
    EXPECT_EQ(clock.count(IDLE_SLICE_US), 0);

    game_loop_pass();   // the second move, and only then the input
    EXPECT_EQ(clock.count(CPU_PAUSE_US), 2);
    EXPECT_EQ(game.to_move, SOUTH);
    EXPECT_EQ(game.pits[10], 0);
    EXPECT_EQ(game.cursor[NORTH], 1);
    EXPECT_EQ(game.cursor[SOUTH], 1);
    EXPECT_EQ(pending_events(), 2);   // LEFT's release and L, for the next passes
}

TEST_F(GameLoop, EndOfGameIsShownBeforeTheLoopWaits)
{
    for (int p = 0; p < 6; ++p)
        game.pits[p] = 0;
    game_loop_pass();   // South has nothing to play: tallied, shown, no poll
    EXPECT_EQ(game.game_over, 1);
    EXPECT_EQ(game.store[NORTH], 24);
    EXPECT_EQ(game.store[SOUTH], 0);
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();
    EXPECT_EQ(game.store[NORTH], 24);
    EXPECT_EQ(pending_events(), 0);
}

TEST_F(GameLoop, ScreenshotIsServedFirst)
{
    mkdir("scr", 0755);
    game.screenshot_number = 3;
    game.screenshot_requested = 1;
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();
    EXPECT_EQ(game.screenshot_requested, 0);
    EXPECT_EQ(game.screenshot_number, 4);
    EXPECT_TRUE(file_exists("scr/screenshot_3.png"));
}

}  // namespace
