// The fixture of every end-to-end test: an X server of its own, a fresh copy
// of the run folder, and the game started there.
#pragma once
#include "harness.h"

#include "app/app.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The desktop keys that stand for the console's buttons.
namespace keys {
inline const char* const X = "x";
inline const char* const B = "b";
inline const char* const A = "a";
inline const char* const MENU = "Escape";
inline const char* const UP = "Up";
inline const char* const DOWN = "Down";
inline const char* const LEFT = "Left";
inline const char* const RIGHT = "Right";
}  // namespace keys

struct GameTest : ::testing::Test {
    explicit GameTest(int screen_w = 1280, int screen_h = 1024);
    void SetUp() override;

    // Starts the game in the run copy: the real program, or the one whose
    // pauses are skipped. Fails the test when no window comes up.
    void start(bool fast);
    // Starts a command that brings the game up (its launcher, say) in dir,
    // with the display, extra_env and none of the variables in unset.
    void start_command(const std::vector<std::string>& argv, const std::string& dir,
                       const std::vector<std::string>& unset = {});
    void start_without_display();
    std::string file(const std::string& name) const { return run_dir + "/" + name; }
    void remove(const std::string& name) const;

    // Waits until the text reads as expected at (x, y); on a time-out the
    // assertion message tells what was read instead.
    ::testing::AssertionResult shows(int x, int y, const std::string& text, Rgb colour,
                                     int timeout_ms = 10000);
    std::string text_at(int x, int y, int max_chars, Rgb colour) const;
    // The menu item that is highlighted now, waited for.
    ::testing::AssertionResult menu_on(const std::string& label, int y);
    // Moves the menu's highlight to the item whose text row is y (menu_y),
    // with UP or DOWN, looking where each press has landed: on a busy machine
    // a slow frame can make the game count one press twice, as a held button.
    ::testing::AssertionResult select_menu_row(int y);
    // From the menu: "Exit", X, then X again to confirm; the program must end
    // with status 0.
    void exit_through_menu();
    // Keeps the window's picture for the eye, in the build's e2e-views folder.
    void keep_view(const std::string& name) const;
    // A screenshot that the game saved, waited for until it can be read.
    Image saved_screenshot(int number, int timeout_ms = 10000) const;

    // Set before start: a command that runs the game (given last on its
    // command line), and variables added to the game's environment.
    std::vector<std::string> wrapper;
    std::vector<std::string> extra_env;

    Xvfb x;
    std::string run_dir;
    std::unique_ptr<Process> game;
    std::unique_ptr<GameWindow> window;
    ~GameTest() override;
};

// The desktop install (`cmake --install`) into a prefix of its own whose name
// needs quoting, under a temporary folder that goes with the object.
struct TestInstall {
    explicit TestInstall(const Xvfb& x);
    ~TestInstall();
    bool made() const { return !launcher.empty(); }
    std::string base;       // the temporary folder
    std::string prefix;     // base/"pre fix"
    std::string launcher;   // the menu entry's command, as a desktop runs it
    std::string said;       // what the install printed
};

// Menu rows: the y of each item's text, from the menu's own table.
namespace menu_y {
inline const int MODE = menu_row_y(MENU_GAME_MODE), RULES = menu_row_y(MENU_GAME_RULES),
                 STONES = menu_row_y(MENU_INIT_STONES), LEVEL = menu_row_y(MENU_LEVEL),
                 SCREENSHOT = menu_row_y(MENU_SCREENSHOT), AIDS = menu_row_y(MENU_PLAYER_AIDS),
                 HELP = menu_row_y(MENU_HELP), NEW_GAME = menu_row_y(MENU_NEW_GAME),
                 RESIGN = menu_row_y(MENU_RESIGN), BACK = menu_row_y(MENU_BACK),
                 SAVE = menu_row_y(MENU_SAVE_CONFIG), EXIT = menu_row_y(MENU_EXIT);
}
