// The game as a player installs it: `cmake --install` into a prefix of its
// own, started by the menu entry's command from another folder with a home of
// its own. What the player saves lands in the run folder under that home, and
// nothing under the prefix changes.
#include "e2e_env.h"
#include "support/test_env.h"

#include <algorithm>
#include <sstream>
#include <sys/stat.h>

namespace {

struct Installed : GameTest {
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_TRUE(install.made()) << install.said;
        ASSERT_EQ(install.launcher, install.prefix + "/games/mancala");
        base = install.base;
        prefix = install.prefix;
        launcher = install.launcher;
        home = base + "/home";
        elsewhere = base + "/elsewhere";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
        extra_env = {"HOME=" + home};
    }
    ~Installed() override
    {
        window.reset();
        game.reset();
    }

    // The menu entry's command, from the other folder, without XDG_DATA_HOME.
    void start_from_the_menu()
    {
        start_command({launcher}, elsewhere, {"XDG_DATA_HOME"});
        window->key(keys::X);   // past the title screen
    }
    // Every path under a folder with its kind, size, time and link target.
    std::string listing(const std::string& dir) const
    {
        std::string found = run_command({"find", dir, "-printf", "%P %y %s %T@ %l\\n"}, x.display, 10000);
        std::vector<std::string> lines;
        std::istringstream in(found);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string sorted;
        for (const std::string& line : lines)
            sorted += line + "\n";
        return sorted;
    }
    std::string entries(const std::string& dir) const
    {
        return run_command({"ls", "-A", dir}, x.display, 10000);
    }
    std::string run_folder() const { return home + "/.local/share/mancala"; }
    void exit_through_the_menu()
    {
        ASSERT_TRUE(select_menu_row(menu_y::EXIT));
        window->key(keys::X);
        ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
        window->key(keys::X);
        EXPECT_EQ(game->wait(10000), 0) << game->stderr_text();
    }

    TestInstall install{x};
    std::string base, prefix, home, elsewhere, launcher;
};

TEST_F(Installed, SavesInThePlayersFolderAndNeverUnderThePrefix)
{
    const std::string before = listing(prefix);
    ASSERT_NE(before, "");
    start_from_the_menu();
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));

    // "Human vs Human", saved.
    ASSERT_TRUE(select_menu_row(menu_y::MODE));
    window->key(keys::RIGHT);
    ASSERT_TRUE(shows(130, menu_y::MODE, "Human vs Human", colour::CYAN));
    ASSERT_TRUE(select_menu_row(menu_y::SAVE));
    window->key(keys::B);
    ASSERT_TRUE(shows(140, 100, "File saved !", colour::YELLOW));

    // South plays the pit under the cursor; then North is to move.
    ASSERT_TRUE(select_menu_row(menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));

    // A screenshot of it (the menu closes, and the game saves it).
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::SCREENSHOT));
    window->key(keys::B);
    const std::string shot_file = run_folder() + "/scr/screenshot_0.png";
    Image shot;
    ASSERT_TRUE(window->wait_for([&](const Image&) { return !(shot = read_png(shot_file)).empty(); }));
    EXPECT_EQ(read_text(shot, 10, 10, 15, colour::YELLOW), "Human vs Human");
    EXPECT_EQ(read_text(shot, 10, 30, 15, colour::WHITE), "North to play");

    // The help text's title gives the version installed.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    ASSERT_TRUE(select_menu_row(menu_y::HELP));
    window->key(keys::B);
    ASSERT_TRUE(shows(0, 20, "                 version " MANCALA_VERSION, colour::CYAN));
    keep_view("installed-help");
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Help", menu_y::HELP));
    exit_through_the_menu();

    EXPECT_EQ(read_file(run_folder() + "/mancala.cfg"),
              "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
              "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n");
    EXPECT_EQ(listing(prefix), before) << "written under the prefix";
    EXPECT_EQ(entries(elsewhere), "") << "written where it was started";
    EXPECT_EQ(entries(home), ".local\n");

    // The next start reads the saved settings.
    start_from_the_menu();
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "Human vs Human", colour::GREY));
    exit_through_the_menu();
    EXPECT_EQ(listing(prefix), before) << "written under the prefix";
}

}  // namespace
