// A first game against the computer with the real program: the splash, the
// menu, one move and the computer's answer, screenshots, a level saved, and
// the way out through "Exit".
#include "e2e_env.h"

#include <fstream>
#include <sstream>

namespace {

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The inside of pit cell (column, row) of the game screen: the outline's
// left line over column 0 is left out.
bool same_cell(const Image& a, const Image& b, int column, int row)
{
    return same_area(a, b, 11 + 50 * column, 56 + 50 * row, 49, 50);
}

// Whether pit p's cell differs between the two game screens.
bool pit_changed(const Image& before, const Image& after, int pit)
{
    if (pit < 6)
        return !same_cell(before, after, pit, 1);
    return !same_cell(before, after, 11 - pit, 0);
}

struct HumanVsCpu : GameTest {};

TEST_F(HumanVsCpu, SplashMenuOneMoveEachScreenshotsSavedLevelAndExit)
{
    start(false);
    EXPECT_EQ(window->name, "Mancala");
    EXPECT_EQ(window->width, 960);
    EXPECT_EQ(window->height, 720);
    sleep_ms(300);
    keep_view("splash");
    EXPECT_TRUE(window->crisp());

    // X ends the splash; the menu opens on "Back to game".
    window->key(keys::X);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::RULES, "Awari", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::STONES, "4", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::LEVEL, "1", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::SCREENSHOT, "0", colour::GREY));
    keep_view("menu");
    EXPECT_TRUE(window->crisp());

    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(shows(10, 10, "Human vs CPU", colour::YELLOW));
    EXPECT_TRUE(shows(10, 180, "North 00 South 00", colour::WHITE));
    keep_view("game-start");

    // A screenshot of the start position, through the menu.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::SCREENSHOT));
    window->key(keys::B);
    Image start_shot = saved_screenshot(0);
    ASSERT_FALSE(start_shot.empty());

    // South plays its cursor's pit (column 0); the computer answers.
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN, 20000));
    keep_view("game-after-moves");

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    EXPECT_TRUE(shows(130, menu_y::SCREENSHOT, "1", colour::CYAN));
    window->key(keys::B);
    Image shot = saved_screenshot(1);
    ASSERT_FALSE(shot.empty());
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);
    ASSERT_EQ(start_shot.width, 320);
    EXPECT_EQ(read_text(start_shot, 10, 30, 15, colour::SOUTH_TURN), "South to play");
    EXPECT_EQ(read_text(shot, 10, 10, 15, colour::YELLOW), "Human vs CPU");
    EXPECT_EQ(read_text(shot, 10, 30, 15, colour::SOUTH_TURN), "South to play");
    EXPECT_EQ(read_text(shot, 10, 20, 15, colour::WHITE), "");
    // Four stones from pit 0 reach pits 1 to 4, and no Awari capture is
    // possible in the answer: the stores stay empty.
    EXPECT_EQ(read_text(start_shot, 10, 180, 20, colour::WHITE), "North 00 South 00");
    EXPECT_EQ(read_text(shot, 10, 180, 20, colour::WHITE), "North 00 South 00");
    for (int pit = 0; pit <= 4; ++pit)
        EXPECT_TRUE(pit_changed(start_shot, shot, pit)) << "pit " << pit;
    EXPECT_FALSE(pit_changed(start_shot, shot, 5));
    // North's answer empties one pit p and sows up to four pits after it,
    // those of its own row and then South's pits 0 to 3.
    int first = -1, last = -1;
    for (int pit = 6; pit <= 11; ++pit) {
        if (pit_changed(start_shot, shot, pit)) {
            if (first < 0)
                first = pit;
            last = pit;
        }
    }
    ASSERT_GE(first, 6) << "North's move left its row as it was";
    EXPECT_EQ(last, first + 4 > 11 ? 11 : first + 4);
    for (int pit = first; pit <= last; ++pit)
        EXPECT_TRUE(pit_changed(start_shot, shot, pit)) << "pit " << pit;

    // Level 3, saved.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    window->key(keys::UP);
    ASSERT_TRUE(menu_on("Level           :", menu_y::LEVEL));
    window->key(keys::RIGHT);
    ASSERT_TRUE(shows(130, menu_y::LEVEL, "2", colour::CYAN));
    window->key(keys::RIGHT);
    ASSERT_TRUE(shows(130, menu_y::LEVEL, "3", colour::CYAN));
    ASSERT_TRUE(select_menu_row(menu_y::SAVE));
    window->key(keys::B);
    ASSERT_TRUE(shows(140, 100, "File saved !", colour::YELLOW));
    keep_view("menu-file-saved");
    EXPECT_EQ(read_all(file("mancala.cfg")),
              "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=3\nmancala_init_stones=4\n"
              "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n");

    // "Exit", confirmed with X.
    ASSERT_TRUE(shows(140, 100, "", colour::YELLOW, 5000));
    ASSERT_TRUE(select_menu_row(menu_y::EXIT));
    window->key(keys::X);
    ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
    keep_view("menu-exit-confirm");
    window->key(keys::X);
    EXPECT_EQ(game->wait(10000), 0) << game->stderr_text();
}

struct ExitItem : GameTest {};

TEST_F(ExitItem, AsksOnceMoreAndOtherButtonsGoBack)
{
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::EXIT));
    window->key(keys::X);
    ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
    window->key(keys::B);
    ASSERT_TRUE(shows(140, 100, "", colour::RED));
    EXPECT_TRUE(game->running());
    window->key(keys::B);
    ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
    window->key(keys::X);
    EXPECT_EQ(game->wait(10000), 0);
}

}  // namespace
