// Whole games through the real game loop, with the game's pauses skipped:
// the computer against itself, and two players tapping the board.
#include "e2e_env.h"
#include "core/core.h"
#include "png/png_files.h"

#include <cstdio>
#include <fstream>

namespace {

// The two stores read from the score line "North %02d South %02d".
bool read_score(const Image& view, int* north, int* south)
{
    const std::string line = read_text(view, 10, 180, 20, colour::WHITE);
    return sscanf(line.c_str(), "North %d South %d", north, south) == 2;
}

void write_settings(const std::string& path, int mode, int rules, int level)
{
    std::ofstream out(path);
    out << "mancala_game_mode=" << mode << "\nmancala_game_rules=" << rules
        << "\nmancala_level=" << level << "\nmancala_init_stones=4\n";
}

struct Games : GameTest {};

TEST_F(Games, ComputerAgainstItselfPlaysToTheEnd)
{
    write_settings(file("mancala.cfg"), 2, 0, 1);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "CPU vs CPU", colour::GREY));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 10, "CPU vs CPU", colour::YELLOW));
    ASSERT_TRUE(shows(10, 20, "GAME OVER !", colour::YELLOW, 90000));
    keep_view("cpu-vs-cpu-over");
    int north = 0, south = 0;
    ASSERT_TRUE(read_score(window->view(), &north, &south));
    // The final tally puts every stone into a store.
    EXPECT_EQ(north + south, 48);

    // The screenshot shows the same finished game.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::SCREENSHOT));
    window->key(keys::B);
    Image shot = saved_screenshot(0);
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(read_text(shot, 10, 20, 15, colour::YELLOW), "GAME OVER !");
    int shot_north = -1, shot_south = -1;
    ASSERT_TRUE(read_score(shot, &shot_north, &shot_south));
    EXPECT_EQ(shot_north, north);
    EXPECT_EQ(shot_south, south);

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    exit_through_menu();
}

// Human vs CPU under the Mancala rules at level 1: after South's first move
// (pit 0) the computer sows its pit of four stones nearest its store, ends in
// the store and moves again (the pit beside it, now five stones) on its own,
// with no key pressed, and South is to play.
TEST_F(Games, ComputersExtraTurnPlaysOnWithoutAKeyPress)
{
    write_settings(file("mancala.cfg"), 0, 1, 1);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    ASSERT_TRUE(shows(10, 180, "North 00 South 00", colour::WHITE));
    window->key(keys::B);
    EXPECT_TRUE(shows(10, 180, "North 02 South 00", colour::WHITE));
    EXPECT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    keep_view("computer-extra-turn");

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
}

// The pit cells of both rows, which change only when a move is played.
bool board_changed(const Image& a, const Image& b)
{
    return !same_area(a, b, 11, 56, 299, 100) || !same_area(a, b, 10, 180, 120, 10);
}

TEST_F(Games, TwoPlayersTapTheirPitsToTheEnd)
{
    write_settings(file("mancala.cfg"), 1, 1, 1);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "Human vs Human", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::RULES, "Mancala", colour::GREY));
    // A tap on "Back to game" leaves the menu.
    window->tap(50, menu_y::BACK + 5);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(shows(10, 10, "Human vs Human", colour::YELLOW));

    // Each player taps their own pits, the one nearest their store first,
    // until one is played; a tap on an empty pit plays nothing.
    int moves = 0;
    bool over = false;
    for (int turn = 0; turn < 400 && !over; ++turn) {
        Image before = settled_view(*window);
        if (read_text(before, 10, 20, 15, colour::YELLOW) == "GAME OVER !") {
            over = true;
            break;
        }
        const bool south = read_text(before, 10, 30, 15, colour::SOUTH_TURN) == "South to play";
        ASSERT_TRUE(south || read_text(before, 10, 30, 15, colour::WHITE) == "North to play");
        bool played = false;
        for (int i = 0; i < 6 && !played; ++i) {
            const int column = south ? 5 - i : i;
            window->tap(35 + 50 * column, south ? 130 : 80);
            played = window->wait_for([&](const Image& view) { return board_changed(before, view); },
                                      300);
        }
        ASSERT_TRUE(played) << "no pit of the side to move could be played";
        ++moves;
    }
    ASSERT_TRUE(over) << "no end after " << moves << " moves";
    keep_view("human-vs-human-over");
    int north = 0, south = 0;
    ASSERT_TRUE(read_score(window->view(), &north, &south));
    EXPECT_EQ(north + south, 48);
    EXPECT_GT(moves, 5);

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
}

// Who moves first comes from the settings: North opens a new game when
// mancala_first is 1, and in Human vs CPU that is the computer, which has
// sown its first pit when the human is first asked to play.
struct FirstMoveCase {
    const char* name;
    int mode, first;
    const char* turn;         // the turn line once the human is to play
    bool computer_opened;     // the North row is no longer the start's
};

struct FirstMove : GameTest, ::testing::WithParamInterface<FirstMoveCase> {};

TEST_P(FirstMove, TheSideTheSettingsNameOpens)
{
    const FirstMoveCase& c = GetParam();
    std::ofstream(file("mancala.cfg")) << "mancala_game_mode=" << c.mode
                                       << "\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
                                       << "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first="
                                       << c.first << "\n";
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    const bool north = std::string(c.turn) == "North to play";
    ASSERT_TRUE(shows(10, 30, c.turn, north ? colour::WHITE : colour::SOUTH_TURN, 20000));
    const Image view = settled_view(*window);
    keep_view(std::string("first-move-") + c.name);
    const Image start_board = read_png(std::string(MANCALA_E2E_EXPECTED_DIR "/start.png"));
    ASSERT_EQ(start_board.width, 320);
    EXPECT_EQ(!same_area(view, start_board, 11, 56, 299, 50), c.computer_opened);
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
}

const FirstMoveCase FIRST_MOVE_CASES[] = {
    {"SouthAsEver", 1, 0, "South to play", false},
    {"NorthBetweenTwoPlayers", 1, 1, "North to play", false},
    {"TheComputerOpens", 0, 1, "South to play", true},
};
INSTANTIATE_TEST_SUITE_P(Settings, FirstMove, ::testing::ValuesIn(FIRST_MOVE_CASES),
                         [](const ::testing::TestParamInfo<FirstMoveCase>& info) { return info.param.name; });

// The pace of the sowing as the game asks for it: a pile of four stones
// pauses 300 ms after each stone at "Normal", 100 ms at "Fast", and not at
// all at "Instant" (the pauses the fast game skips, as it logs them).
struct PaceCase {
    const char* name;
    int pace;
    uint32_t pause_us;   // after each stone; 0 for none
};

struct Pace : GameTest, ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, TheSowingPausesAsThePaceSays)
{
    const PaceCase& c = GetParam();
    std::ofstream(file("mancala.cfg")) << "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=1\n"
                                       << "mancala_init_stones=4\nmancala_player_aids=0\nmancala_sound=0\n"
                                       << "mancala_pace=" << c.pace << "\n";
    const std::string sleeps = file("sleeps.log");
    extra_env.push_back("MANCALA_FAST_SLEEPS=" + sleeps);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    std::ofstream(sleeps, std::ios::trunc).close();   // only the move's pauses from here
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    std::ifstream log(sleeps);
    int normal = 0, fast = 0;
    for (unsigned us = 0; log >> us;) {
        normal += us == SOW_DELAY_US;
        fast += us == FAST_SOW_DELAY_US;
    }
    EXPECT_EQ(normal, c.pause_us == SOW_DELAY_US ? 4 : 0);
    EXPECT_EQ(fast, c.pause_us == FAST_SOW_DELAY_US ? 4 : 0);
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
}

const PaceCase PACE_CASES[] = {
    {"Normal", 0, SOW_DELAY_US},
    {"Fast", 1, FAST_SOW_DELAY_US},
    {"Instant", 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Settings, Pace, ::testing::ValuesIn(PACE_CASES),
                         [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

}  // namespace
