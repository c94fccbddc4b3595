// The real program among hostile files and lost events: names that are FIFOs,
// links to devices or to someone else's file, a card too full for a
// screenshot, and a button's release lost in a storm of pointer motions.
// Nothing may hang, nothing may be written through a link, and no broken
// file may be left; each case plays, uses the feature and leaves through the
// menu with status 0.
#include "e2e_env.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists_in(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

mode_t mode_of(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Names in the folder that end in ".tmp": partial files left behind.
std::string temporary_files(const std::string& folder)
{
    std::string found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
                found += name + " ";
        }
        closedir(d);
    }
    return found;
}

constexpr const char* VICTIM_TEXT = "a file the player did not choose\n";
constexpr const char* DEFAULTS =
    "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
    "mancala_player_aids=0\n";

struct HostileCase {
    const char* name;
    bool real_time;                // the real program, whose messages last their second
    void (*set_up)(GameTest& t);   // makes the hostile surroundings in the run folder
    void (*use)(GameTest& t);      // from the menu, uses the feature; ends in the menu
    void (*check)(GameTest& t);    // after the exit
};

void make_victim(GameTest& t)
{
    std::ofstream(t.file("victim")) << VICTIM_TEXT;
    ASSERT_EQ(chmod(t.file("victim").c_str(), 0640), 0);
}

void expect_victim_untouched(GameTest& t)
{
    EXPECT_EQ(read_all(t.file("victim")), VICTIM_TEXT);
    EXPECT_EQ(mode_of(t.file("victim")) & 07777, 0640u);
}

void save_config(GameTest& t)
{
    ASSERT_TRUE(t.select_menu_row(menu_y::SAVE));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(140, 100, "File saved !", colour::YELLOW));
    ASSERT_TRUE(t.shows(140, 100, "", colour::YELLOW, 5000));
}

// The menu shows the defaults, read without waiting, and the game starts.
void defaults_and_a_game(GameTest& t)
{
    EXPECT_TRUE(t.shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
    EXPECT_TRUE(t.shows(130, menu_y::LEVEL, "1", colour::GREY));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
}

void open_help(GameTest& t)
{
    ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(0, 0, "no help file found !", colour::CYAN));
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
}

// A screenshot of the game, then back in the menu, which shows the next number.
void take_screenshot(GameTest& t)
{
    ASSERT_TRUE(t.select_menu_row(menu_y::SCREENSHOT));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    EXPECT_TRUE(t.shows(130, menu_y::SCREENSHOT, "1", colour::CYAN));
}

const HostileCase CASES[] = {
    {"SettingsTemporaryFileIsALink", true,
     [](GameTest& t) {
         make_victim(t);
         ASSERT_EQ(symlink(t.file("victim").c_str(), t.file("mancala.cfg.tmp").c_str()), 0);
     },
     save_config,
     [](GameTest& t) {
         expect_victim_untouched(t);
         EXPECT_EQ(read_all(t.file("mancala.cfg")), DEFAULTS);
         EXPECT_EQ(mode_of(t.file("mancala.cfg.tmp")), 0u);
     }},
    {"SettingsFileIsAFifo", false,
     [](GameTest& t) { ASSERT_EQ(mkfifo(t.file("mancala.cfg").c_str(), 0644), 0); },
     defaults_and_a_game,
     [](GameTest& t) { EXPECT_TRUE(S_ISFIFO(mode_of(t.file("mancala.cfg")))); }},
    {"SettingsFileLinksToDevZero", false,
     [](GameTest& t) { ASSERT_EQ(symlink("/dev/zero", t.file("mancala.cfg").c_str()), 0); },
     defaults_and_a_game,
     [](GameTest& t) { EXPECT_TRUE(S_ISLNK(mode_of(t.file("mancala.cfg")))); }},
    {"HelpTextIsAFifo", false,
     [](GameTest& t) {
         t.remove("help.txt");
         ASSERT_EQ(mkfifo(t.file("help.txt").c_str(), 0644), 0);
     },
     open_help, [](GameTest&) {}},
    {"BoardPictureIsAFifo", false,
     [](GameTest& t) {
         t.remove("board.png");
         ASSERT_EQ(mkfifo(t.file("board.png").c_str(), 0644), 0);
     },
     defaults_and_a_game, [](GameTest&) {}},
    {"ScreenshotNameIsAFifo", false,
     [](GameTest& t) { ASSERT_EQ(mkfifo(t.file("scr/screenshot_0.png").c_str(), 0644), 0); },
     take_screenshot,
     [](GameTest& t) {
         EXPECT_TRUE(S_ISREG(mode_of(t.file("scr/screenshot_0.png"))));
         EXPECT_EQ(t.saved_screenshot(0).width, 320);
     }},
    {"ScreenshotTemporaryFileIsALink", false,
     [](GameTest& t) {
         make_victim(t);
         ASSERT_EQ(symlink(t.file("victim").c_str(), t.file("scr/screenshot_0.png.tmp").c_str()), 0);
     },
     take_screenshot,
     [](GameTest& t) {
         expect_victim_untouched(t);
         EXPECT_EQ(t.saved_screenshot(0).width, 320);
     }},
};

struct HostileFiles : GameTest, ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFiles, PlayUseTheFeatureAndLeave)
{
    const HostileCase& c = GetParam();
    c.set_up(*this);
    ASSERT_FALSE(HasFatalFailure());
    start(!c.real_time);
    if (c.real_time)
        window->key(keys::X);   // past the splash
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    c.use(*this);
    ASSERT_FALSE(HasFatalFailure());
    exit_through_menu();
    c.check(*this);
    EXPECT_EQ(temporary_files(run_dir), "");
    EXPECT_EQ(temporary_files(file("scr")), "");
}

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A card too full for a screenshot: the screenshot folder is a 16 KB file
// system of its own, in a mount namespace of the game's, which a shot of the
// game screen does not fit. The shot is dropped without a word, and the
// number still advances; once the game has ended, the folder's listing is
// taken in that namespace, and it must be empty: no partial file.
TEST_F(HostileFiles, AScreenshotThatDoesNotFitLeavesNoPartialFile)
{
    const std::string scr = file("scr");
    const std::string probe = "unshare --mount --propagation private mount -t tmpfs -o size=16k tmpfs '" +
                              scr + "' >/dev/null 2>&1";
    if (system(probe.c_str()) != 0)
        GTEST_SKIP() << "no mount namespace to be had here (needs root)";
    wrapper = {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
               "mount -t tmpfs -o size=16k tmpfs \"$0\" || exit 99; \"$@\"; status=$?; "
               "ls -A \"$0\" >\"$0.listing\"; exit $status",
               scr};
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    take_screenshot(*this);
    ASSERT_FALSE(HasFatalFailure());
    exit_through_menu();
    EXPECT_EQ(read_all(scr + ".listing"), "");
    EXPECT_TRUE(file_exists_in(scr + ".listing"));
}

// A stone picture that is no regular file is a missing picture: its message,
// and status 1.
TEST_F(HostileFiles, AStonePictureThatIsAFifoEndsWithItsMessage)
{
    remove("images/stone03-50x50.png");
    ASSERT_EQ(mkfifo(file("images/stone03-50x50.png").c_str(), 0644), 0);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    EXPECT_EQ(game->wait(10000), 1);
    EXPECT_EQ(game->stderr_text(), "unable to load ./images/stone03-50x50.png\n");
}

// B held while the stylus crosses the screen during the computer's pause:
// nothing polls then, and the pointer's motions would fill SDL's queue and
// push B's release out of it. The game must not wait for that release for
// ever: it answers the menu button afterwards.
TEST_F(HostileFiles, AReleaseLostInAStormOfMotionsDoesNotHangTheGame)
{
    start(false);
    window->key(keys::X);   // past the splash
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    window->key(keys::B);   // South plays; the computer's 1.5 s pause begins
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    window->hold_key_while_pointer_moves(keys::B, 150);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN, 20000));
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK)) << "the game waits for a release for ever";
    exit_through_menu();
}

}  // namespace
