// The game loop's passes with the real rules, computer player and input:
// buttons pressed through the SDL event queue, time through the fake clock.
#include "app_env.h"

#include "ai/ai.h"
#include "app/controls.h"
#include "platform/controls.h"
#include "support/board.h"

#include <algorithm>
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

// The table of controls that the legends are written from holds for the
// game: a button that no control of the game names (the aids' too, with the
// aids off) leaves the game as it was.
TEST_F(GameLoop, ButtonsNoControlNamesDoNothing)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    const GameContext before = game;
    for (int b = 0; b < GP2X_BUTTON_COUNT; ++b) {
        bool named = false;
        for (const Control& c : CONTROLS)
            named = named || (c.place == PLACE_GAME && !c.aids && control_uses(c, b));
        if (named)
            continue;
        SCOPED_TRACE(BUTTON_NAMES[b].name);
        game_loop_start();   // no press of the last button left to drain
        push_button(b, true);
        while (pending_events() > 0)
            game_loop_pass();
        push_button(b, false);
        InputEvent released;
        while (pending_events() > 0)
            poll_input(&released);
        EXPECT_TRUE(std::equal(game.pits, game.pits + PIT_COUNT, before.pits));
        EXPECT_EQ(game.to_move, before.to_move);
        EXPECT_EQ(game.cursor[SOUTH], before.cursor[SOUTH]);
        EXPECT_EQ(game.cursor[NORTH], before.cursor[NORTH]);
    }
}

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
    for (int pass = 0; pass < 5000 && game.game_over != GAME_OVER; ++pass) {
        const int side = game.cpu_side;
        game_loop_pass();
        if (clock.count(CPU_PAUSE_US) > moves) {
            ++moves;
            EXPECT_EQ(game.cpu_side, side ^ 1) << "after move " << moves;
        }
    }
    ASSERT_EQ(game.game_over, GAME_OVER);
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
    EXPECT_EQ(game.game_over, GAME_OVER);
    EXPECT_EQ(game.store[NORTH], 24);
    EXPECT_EQ(game.store[SOUTH], 0);
    push_button(GP2X_BUTTON_L, true);
    game_loop_pass();
    EXPECT_EQ(game.store[NORTH], 24);
    EXPECT_EQ(pending_events(), 0);
}

// ---- The player aids' buttons -----------------------------------------------------------

// What the player sees of the record, and what a take back restores.
struct Seen {
    Pits pits;
    int store[2], cursor[2], to_move, game_over;
    LastMove last;
    bool operator==(const Seen& o) const
    {
        return pits == o.pits && store[0] == o.store[0] && store[1] == o.store[1] && cursor[0] == o.cursor[0] &&
               cursor[1] == o.cursor[1] && to_move == o.to_move && game_over == o.game_over &&
               last.pit == o.last.pit && last.extra_turn == o.last.extra_turn;
    }
};

Seen seen()
{
    return {pits_now(),     {game.store[0], game.store[1]}, {game.cursor[0], game.cursor[1]},
            game.to_move,   game.game_over,                 last_move};
}

void PrintTo(const Seen& s, std::ostream* out)
{
    *out << "to_move " << s.to_move << " over " << s.game_over << " cursors " << s.cursor[0] << ' ' << s.cursor[1]
         << " stores " << s.store[0] << ' ' << s.store[1] << " last " << s.last.pit << " pits";
    for (int n : s.pits)
        *out << ' ' << n;
}

struct PlayerAids : GameLoop {
    void SetUp() override
    {
        GameLoop::SetUp();
        player_aids = 1;
    }
    void TearDown() override { player_aids = 0; }
    // One press of a button, and the passes that follow it (the computer's
    // answer included) until the loop waits again: L is held at the end to
    // end the pass that would wait.
    static void press(int button)
    {
        push_button(GP2X_BUTTON_L, false);
        push_press(button);
        push_button(GP2X_BUTTON_L, true);
        for (int pass = 0; pass < 100 && pending_events() > 0; ++pass)
            game_loop_pass();
    }
};

// Between two players every press of Y takes back one move, an extra turn
// too, back to the start, and then nothing.
TEST_F(PlayerAids, TakeBackBetweenTwoPlayersGoesBackAMoveAPress)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.game_rules = RULES_MANCALA;
    std::vector<Seen> before;   // the record before each move
    for (int button : {GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_B, GP2X_BUTTON_RIGHT, GP2X_BUTTON_B,
                       GP2X_BUTTON_B}) {
        const Seen now = seen();
        const int moves = moves_remembered();
        press(button);
        if (moves_remembered() > moves)
            before.push_back(now);
    }
    // South's pit 2 into the store (another turn), South's pit 3, North's pit 11.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1].last.extra_turn, 1);
    EXPECT_EQ(game.to_move, SOUTH);
    while (!before.empty()) {
        press(GP2X_BUTTON_Y);
        EXPECT_EQ(seen(), before.back()) << "after taking back to move " << before.size();
        before.pop_back();
    }
    const Seen start = seen();
    press(GP2X_BUTTON_Y);
    EXPECT_EQ(seen(), start);
    EXPECT_EQ(last_move.pit, -1);
}

// Against the computer, each Y goes back to before the human's last move,
// taking the computer's reply with it (under Mancala, now and then a chain
// of extra turns), back to the start; the finished game becomes playable
// again at once.
TEST_F(PlayerAids, TakeBackAgainstTheComputerGoesBackBeforeTheHumansMove)
{
    game.game_rules = RULES_MANCALA;
    game.level = 3;
    srand(1);
    std::vector<Seen> before_human;
    int longest_reply = 0;
    while (game.game_over == GAME_PLAYING && before_human.size() < 60) {
        ASSERT_EQ(game.to_move, SOUTH);
        int column = 0;   // the human plays its leftmost pit that holds stones
        while (!is_legal_pit(column))
            ++column;
        game.cursor[SOUTH] = column;
        before_human.push_back(seen());
        const int moves = moves_remembered();
        press(GP2X_BUTTON_B);
        longest_reply = std::max(longest_reply, moves_remembered() - moves - 1);
    }
    ASSERT_EQ(game.game_over, GAME_OVER);
    EXPECT_GE(longest_reply, 2) << "the computer should have chained an extra turn";
    for (bool over = true; !before_human.empty(); over = false) {
        press(GP2X_BUTTON_Y);
        EXPECT_EQ(seen(), before_human.back()) << "after taking back to move " << before_human.size();
        if (over) {
            EXPECT_EQ(game.game_over, GAME_PLAYING) << "playable again";
        }
        before_human.pop_back();
    }
    const Seen start = seen();
    press(GP2X_BUTTON_Y);
    EXPECT_EQ(seen(), start);
}

// Y does nothing in CPU vs CPU, and nothing at all with the aids off.
TEST_F(PlayerAids, TakeBackActsOnlyWhereAHumanPlaysAndWithTheAidsOn)
{
    struct Case {
        const char* what;
        int mode, aids;
    } cases[] = {
        {"CPU vs CPU", MODE_CPU_VS_CPU, 1},
        {"aids off, Human vs Human", MODE_HUMAN_VS_HUMAN, 0},
        {"aids off, Human vs CPU", MODE_HUMAN_VS_CPU, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_game();
        game.game_mode = MODE_HUMAN_VS_HUMAN;
        press(GP2X_BUTTON_B);
        press(GP2X_BUTTON_B);
        ASSERT_EQ(moves_remembered(), 2);
        game.game_mode = c.mode;
        game.cpu_side = NORTH;
        player_aids = c.aids;
        game.game_over = GAME_OVER;   // no computer move in between
        const Seen now = seen();
        press(GP2X_BUTTON_Y);
        EXPECT_EQ(seen(), now);
        EXPECT_EQ(moves_remembered(), 2);
    }
}

// R puts back what Y took, a press at a time: against the computer the
// human's move with the computer's reply, up to the end of the game. Held,
// it acts once; with the aids off or in CPU vs CPU it does nothing.
TEST_F(PlayerAids, RedoPutsBackTheMovesTakenBackWithTheComputersReplies)
{
    game.game_rules = RULES_MANCALA;
    game.level = 2;
    srand(2);
    std::vector<Seen> human_to_move;   // the record whenever the human was about to move
    while (game.game_over == GAME_PLAYING && human_to_move.size() < 60) {
        int column = 0;
        while (!is_legal_pit(column))
            ++column;
        game.cursor[SOUTH] = column;
        human_to_move.push_back(seen());
        press(GP2X_BUTTON_B);
    }
    ASSERT_EQ(game.game_over, GAME_OVER);
    human_to_move.push_back(seen());
    const size_t back = human_to_move.size() - 1;
    for (size_t i = 0; i < back; ++i)
        press(GP2X_BUTTON_Y);
    ASSERT_EQ(seen(), human_to_move[0]);
    for (size_t i = 1; i <= back; ++i) {
        press(GP2X_BUTTON_R);
        ASSERT_EQ(seen(), human_to_move[i]) << "after redoing move " << i;
    }
    const Seen end = seen();
    press(GP2X_BUTTON_R);
    EXPECT_EQ(seen(), end);

    // Held for a second: one move put back.
    press(GP2X_BUTTON_Y);
    press(GP2X_BUTTON_Y);
    const int remembered = moves_remembered();
    push_button(GP2X_BUTTON_L, false);
    clock.now_ms = 5000;
    clock.ms_per_reading = 1;
    clock.push_button_at(5001, GP2X_BUTTON_R, true);
    clock.push_button_at(6000, GP2X_BUTTON_R, false);
    clock.push_button_at(6050, GP2X_BUTTON_L, true);
    while (clock.now_ms < 6050 || pending_events() > 0)
        game_loop_pass();
    EXPECT_GT(moves_remembered(), remembered);
    EXPECT_GT(moves_redoable(), 0);
    clock.ms_per_reading = 0;

    for (int mode_aids : {MODE_CPU_VS_CPU * 2 + 1, MODE_HUMAN_VS_CPU * 2, MODE_HUMAN_VS_HUMAN * 2}) {
        game.game_mode = mode_aids / 2;
        player_aids = mode_aids % 2;
        game.game_over = GAME_OVER;   // no computer move in between
        const Seen now = seen();
        press(GP2X_BUTTON_R);
        EXPECT_EQ(seen(), now) << "mode " << game.game_mode << " aids " << player_aids;
    }
}

// With the aids on the loop keeps the game after every move that ends, the
// computer's included: the file on disk is the game as it stands.
TEST_F(PlayerAids, EveryMoveThatEndsIsKept)
{
    for (int button : {GP2X_BUTTON_B, GP2X_BUTTON_RIGHT, GP2X_BUTTON_B, GP2X_BUTTON_Y, GP2X_BUTTON_R}) {
        press(button);
        if (button == GP2X_BUTTON_RIGHT)
            continue;   // a cursor is no move: kept with the next one
        const Seen now = seen();
        const int remembered = moves_remembered(), redoable = moves_redoable();
        new_game();
        ASSERT_EQ(resume_kept_game(), 1);
        EXPECT_EQ(seen(), now);
        EXPECT_EQ(moves_remembered(), remembered);
        EXPECT_EQ(moves_redoable(), redoable);
    }
    player_aids = 0;
    remove("mancala.game");
    press(GP2X_BUTTON_B);
    EXPECT_FALSE(file_exists("mancala.game"));
}

// SELECT puts the cursor of the human to move on the first best column of
// the deepest exact search, whatever the game's level, without drawing rand
// and without the computer's pause; nothing when the computer is to move,
// once the game is over, or with the aids off. The same position gives the
// same hint at every level.
TEST_F(PlayerAids, HintPutsTheCursorOnTheBestColumn)
{
    struct Case {
        const char* what;
        int mode, rules, level, to_move, game_over, aids;
        bool hints;
    } cases[] = {
        {"Human vs Human, South", MODE_HUMAN_VS_HUMAN, RULES_AWARI, 4, SOUTH, 0, 1, true},
        {"Human vs Human, North", MODE_HUMAN_VS_HUMAN, RULES_MANCALA, 7, NORTH, 0, 1, true},
        {"Human vs CPU, the human", MODE_HUMAN_VS_CPU, RULES_AWARI, 10, SOUTH, 0, 1, true},
        {"Human vs CPU, level 1", MODE_HUMAN_VS_CPU, RULES_MANCALA, 1, SOUTH, 0, 1, true},
        {"Human vs CPU, level 12", MODE_HUMAN_VS_CPU, RULES_MANCALA, 12, SOUTH, 0, 1, true},
        {"Oware", MODE_HUMAN_VS_HUMAN, RULES_OWARE, 2, SOUTH, 0, 1, true},
        {"Kalah", MODE_HUMAN_VS_HUMAN, RULES_KALAH, 2, NORTH, 0, 1, true},
        {"CPU vs CPU, over", MODE_CPU_VS_CPU, RULES_AWARI, 3, SOUTH, 1, 1, false},
        {"game over", MODE_HUMAN_VS_HUMAN, RULES_AWARI, 3, SOUTH, 1, 1, false},
        {"aids off", MODE_HUMAN_VS_HUMAN, RULES_AWARI, 3, SOUTH, 0, 0, false},
    };
    const Pits pits = {3, 0, 1, 0, 4, 1, 2, 1, 2, 4, 4, 2};
    int hinted[4][2];   // the hint by rule set and side, from the first case that has it
    for (auto& row : hinted)
        row[0] = row[1] = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_position({c.rules, c.to_move, c.game_over, pits, {0, 0}});
        game.game_mode = c.mode;
        game.level = c.level;
        game.cursor[SOUTH] = game.cursor[NORTH] = 2;
        player_aids = c.aids;
        srand(7);
        const int first_draw = rand();
        srand(7);
        clock.sleeps.clear();
        push_press(GP2X_BUTTON_SELECT);
        push_button(GP2X_BUTTON_L, true);
        for (int pass = 0; pass < 10 && pending_events() > 0; ++pass)
            game_loop_pass();
        EXPECT_EQ(clock.count(CPU_PAUSE_US), 0);
        EXPECT_EQ(pits_now(), pits) << "nothing is played";
        EXPECT_EQ(game.to_move, c.to_move);
        EXPECT_EQ(game.cursor[c.to_move ^ 1], 2);
        EXPECT_EQ(rand(), first_draw) << "the hint draws nothing";
        if (c.hints) {
            const int column = game.cursor[c.to_move];
            EXPECT_TRUE(is_legal_pit(column_to_pit(column)));
            int& first = hinted[c.rules][c.to_move];
            if (first < 0)
                first = column;
            EXPECT_EQ(column, first) << "the level changes nothing";
        } else {
            EXPECT_EQ(game.cursor[c.to_move], 2);
        }
        push_button(GP2X_BUTTON_L, false);
        InputEvent input;
        poll_input(&input);
    }
}

// Where an endgame table reaches the position, the hint also tells the
// outcome with best play for the side to move, the stores counted, on the
// aids' line, for as long as the game stands where it was asked.
TEST_F(PlayerAids, HintTellsTheOutcomeWithBestPlayWithinTheTables)
{
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_endgame_tables(), 2);
    testing::internal::GetCapturedStderr();
    const uint32_t yellow = map_rgb(colour::YELLOW);
    // South's one stone takes North's one (Awari: then North has no move);
    // under Oware that is a grand slam, and North keeps its two.
    const Pits endgame = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    const struct {
        const char* what;
        int rules;
        Pits pits;
        int south, north;
        const char* said;   // null: nothing
    } cases[] = {
        {"Awari, behind", RULES_AWARI, endgame, 20, 26, "Best play: you lose by 4"},
        {"Awari, ahead", RULES_AWARI, endgame, 24, 22, "Best play: you win by 4"},
        {"Awari, level", RULES_AWARI, endgame, 22, 24, "Best play: a draw"},
        {"Oware, the grand slam", RULES_OWARE, endgame, 24, 22, "Best play: a draw"},
        {"Mancala: no table", RULES_MANCALA, endgame, 24, 22, nullptr},
        {"beyond the reach", RULES_AWARI, NEW_GAME, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_position({c.rules, SOUTH, GAME_PLAYING, c.pits, {c.south, c.north}});
        game.game_mode = MODE_HUMAN_VS_HUMAN;
        press(GP2X_BUTTON_SELECT);
        if (c.said) {
            EXPECT_TRUE(text_drawn(10, 198, c.said, yellow));
        } else {
            EXPECT_FALSE(text_drawn(10, 198, "Best", yellow));
        }
    }
    // Moving the cursor leaves it told; a move ends it.
    set_position({RULES_AWARI, SOUTH, GAME_PLAYING, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0}, {24, 21}});
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    press(GP2X_BUTTON_SELECT);
    int margin = 0;
    ASSERT_TRUE(endgame_margin(board_of_game(), &margin));
    const std::string said = margin > 0 ? "Best play: you win by " + std::to_string(margin) : "Best play:";
    EXPECT_TRUE(text_drawn(10, 198, said, yellow));
    press(GP2X_BUTTON_LEFT);
    EXPECT_TRUE(text_drawn(10, 198, said, yellow));
    press(GP2X_BUTTON_RIGHT);   // back on the hinted pit, and played
    press(GP2X_BUTTON_B);
    EXPECT_EQ(game.to_move, NORTH);
    EXPECT_FALSE(text_drawn(10, 198, "Best", yellow));
}

// CPU vs CPU: the computer moves in the pass, and the SELECT read after it
// finds the computer to move again: no hint.
TEST_F(PlayerAids, NoHintWhileTheComputerIsToMove)
{
    // The draws of the computer's own move alone (at level 1 the opening's
    // moves all tie, so a search draws too).
    set_position({RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}});
    srand(11);
    computer_column();
    const int after_the_move = rand();

    set_position({RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}});
    game.game_mode = MODE_CPU_VS_CPU;
    game.cursor[NORTH] = 5;
    srand(11);
    push_press(GP2X_BUTTON_SELECT);
    game_loop_pass();
    ASSERT_EQ(clock.count(CPU_PAUSE_US), 1);
    ASSERT_EQ(game.to_move, NORTH);
    EXPECT_EQ(game.cursor[NORTH], 5);
    EXPECT_EQ(rand(), after_the_move) << "no search for a hint";
    while (pending_events() > 0)
        game_loop_pass();
}

// A held SELECT hints once: the search is not repeated every 200 ms, so a
// cursor moved while it is held stays where it was put.
TEST_F(PlayerAids, HeldSelectHintsOnce)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    clock.now_ms = 5000;
    clock.ms_per_reading = 1;
    clock.push_button_at(5001, GP2X_BUTTON_SELECT, true);
    clock.push_button_at(5900, GP2X_BUTTON_SELECT, false);
    clock.push_button_at(5950, GP2X_BUTTON_L, true);
    int hinted = -1;
    clock.on_reading = [&] {
        if (clock.now_ms >= 5300 && hinted < 0) {
            hinted = game.cursor[SOUTH];
            game.cursor[SOUTH] = (hinted + 1) % COLUMNS;
        }
    };
    while (clock.now_ms < 5950 || pending_events() > 0)
        game_loop_pass();
    clock.on_reading = nullptr;
    ASSERT_GE(hinted, 0);
    EXPECT_EQ(game.cursor[SOUTH], (hinted + 1) % COLUMNS);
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


// The stylus held on the board, or a button held, for one second: the loop
// rests between the polls that find the same as the last one. The held RIGHT
// still moves the cursor at once and every 200 ms; the stylus, held too long
// for a tap, plays nothing.
TEST_F(GameLoop, HeldStylusOrButtonRestsBetweenPolls)
{
    struct Case {
        const char* what;
        int button;   // -1: the stylus
        int cursor_moves;
    } cases[] = {
        {"the stylus on the mover's row", -1, 0},
        {"RIGHT", GP2X_BUTTON_RIGHT, 5},
        {"L, which does nothing", GP2X_BUTTON_L, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HeldSecond held(&clock, c.button, 130, 130);
        clock.push_button_at(2100, GP2X_BUTTON_L, true);   // ends the last wait
        const int cursor = game.cursor[SOUTH];
        for (int pass = 0; pass < 100000 && !(clock.buttons_done() && clock.now_ms >= 2100); ++pass)
            game_loop_pass();
        clock.on_reading = nullptr;
        EXPECT_LE(held.polls, held.polls_allowed(c.button < 0 ? 0 : 5));   // accepted at once and every 200 ms
        EXPECT_EQ(game.cursor[SOUTH], (cursor + c.cursor_moves) % COLUMNS);
        EXPECT_EQ(game.to_move, SOUTH);
        release_all_buttons();
    }
}

}  // namespace

namespace {

// Nothing polls while the computer moves: Menu pressed during its move, once
// or twice (the second press seeing no menu yet), opens the menu once the
// move is done, and the menu stays open until a press made on it leaves it.
// Presses of Menu during a move between two players count once too.
TEST_F(GameLoop, MenuPressedDuringAMoveOpensTheMenuOnce)
{
    struct Case {
        const char* what;
        int mode;
        int presses;
    } cases[] = {
        {"CPU vs CPU, one press", MODE_CPU_VS_CPU, 1},
        {"CPU vs CPU, two presses", MODE_CPU_VS_CPU, 2},
        {"CPU vs CPU, three presses", MODE_CPU_VS_CPU, 3},
        {"Human vs Human, two presses during the sowing", MODE_HUMAN_VS_HUMAN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game.game_mode = c.mode;
        if (c.mode == MODE_HUMAN_VS_HUMAN)
            push_press(GP2X_BUTTON_B);   // South's move, sown over several pauses
        game_loop_pass();                // the redraw, and a move
        bool pressed = false;
        clock.on_sleep = [&](uint32_t us) {
            if (us == SOW_DELAY_US && !pressed) {
                pressed = true;
                for (int i = 0; i < c.presses; ++i)
                    push_press(GP2X_BUTTON_MENU);
                // B on "Back to game", a while after the move.
                clock.push_button_at(clock.now_ms + 5000, GP2X_BUTTON_B, true);
                clock.push_button_at(clock.now_ms + 5040, GP2X_BUTTON_B, false);
            }
        };
        if (c.mode == MODE_HUMAN_VS_HUMAN)
            push_press(GP2X_BUTTON_B);   // North's move
        menu_selection = MENU_BACK;
        // A menu that never leaves fails the test instead of hanging it.
        int readings = 0;
        clock.on_reading = [&] {
            if (++readings % 100000 == 0)
                push_press(GP2X_BUTTON_A);
        };
        for (int pass = 0; pass < 10 && !(pressed && clock.buttons_done()); ++pass)
            game_loop_pass();
        clock.on_sleep = nullptr;
        clock.on_reading = nullptr;
        EXPECT_LT(readings, 100000);
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(clock.buttons_done()) << "the menu left before B came";
        EXPECT_EQ(redraw_needed, 1) << "the menu was open";
        EXPECT_EQ(pending_events(), 0);
    }
}

}  // namespace

// ---- The pace of the sowing -----------------------------------------------------------
namespace {

struct Pace : ShellTest {
    static FrameRecorder* recorder;
    // Each of the rules' events comes just before its step is drawn: a look
    // there sees the step before it.
    static void look_at_event(int) { recorder->look(); }
};
FrameRecorder* Pace::recorder = nullptr;

// South's pile of four in pit 0 (Awari, no capture: four steps), then the
// computer's answer. Normal pauses 300 ms after each stone, Fast 100 ms,
// Instant not at all and draws no step: the move is drawn once, finished.
// The computer's pause before its move is the same at every pace.
TEST_F(Pace, EveryPaceSleepsAndDrawsItsOwnWayAndTheComputerStillPauses)
{
    const struct {
        int pace;
        uint32_t step_us;   // the pause after each step; 0, none
        int human_frames;   // drawn from the move's first step to the computer's pause
        const char* name;
    } paces[] = {
        {PACE_NORMAL, SOW_DELAY_US, 4 + 1, "Normal"},
        {PACE_FAST, FAST_SOW_DELAY_US, 4 + 1, "Fast"},
        {PACE_INSTANT, 0, 1, "Instant"},
    };
    for (const auto& p : paces) {
        SCOPED_TRACE(p.name);
        pace_setting = p.pace;
        game.level = 1;
        new_game();
        redraw_needed = 1;
        game_loop_start();
        clock.sleeps.clear();
        FrameRecorder frames;
        recorder = &frames;
        set_game_event(look_at_event);
        size_t frames_at_pause = 0;
        bool board_at_pause = false;
        clock.on_reading = [&] { frames.look(); };
        clock.on_sleep = [&](uint32_t us) {
            frames.look();
            if (us == CPU_PAUSE_US && frames_at_pause == 0) {
                frames_at_pause = frames.drawn.size();
                // The screen shows the human's finished move.
                const uint16_t* shown = pixel_at(0, 0);
                std::vector<uint16_t> before(shown, shown + SCREEN_WIDTH * SCREEN_HEIGHT);
                draw_game();
                board_at_pause = std::equal(before.begin() + 16, before.end(), shown + 16);
            }
        };
        push_press(GP2X_BUTTON_B);
        push_button(GP2X_BUTTON_L, true);
        // The first pass draws the board (one frame) and plays B; the second
        // draws the move's end and lets the computer answer.
        game_loop_pass();
        ASSERT_EQ(game.pits[0], 0);
        ASSERT_EQ(game.to_move, NORTH);
        game_loop_pass();
        push_button(GP2X_BUTTON_L, false);
        set_game_event(nullptr);
        clock.on_reading = nullptr;
        clock.on_sleep = nullptr;
        recorder = nullptr;
        EXPECT_EQ(game.to_move, SOUTH) << "the computer answered";
        EXPECT_EQ(int(frames_at_pause) - 1, p.human_frames);
        EXPECT_TRUE(board_at_pause);
        // The sleeps: the steps' pauses, the computer's pause, the steps' pauses.
        EXPECT_EQ(clock.count(CPU_PAUSE_US), 1);
        const auto pause = std::find(clock.sleeps.begin(), clock.sleeps.end(), CPU_PAUSE_US);
        const std::vector<uint32_t> before(clock.sleeps.begin(), pause), after(pause + 1, clock.sleeps.end());
        EXPECT_EQ(before, std::vector<uint32_t>(p.step_us ? 4 : 0, p.step_us));
        if (p.step_us) {
            EXPECT_FALSE(after.empty());
            EXPECT_EQ(std::count(after.begin(), after.end(), p.step_us), int(after.size()));
        } else {
            EXPECT_TRUE(after.empty());
        }
        release_all_buttons();
    }
}

}  // namespace
