// The real program among hostile files and lost events: pictures, texts or
// settings missing or garbage, names that are FIFOs, links to devices or to
// someone else's file, pictures crafted to crash, hang or swamp a decoder, a
// card too full for a screenshot, two copies saving at once, what a game
// killed while saving left, shots of an earlier run, kept games long or
// impossible, no display or a video driver that shows nothing, and a
// button's release lost in a storm of pointer motions.
// Nothing may hang or crash, nothing may be written through a link, and no
// broken or lost file may be left; each case of the table plays, uses the
// feature and leaves through the menu with status 0.
#include "e2e_env.h"
#include "kept_games.h"
#include "png/png_files.h"
#include "support/png_chunks.h"
#include "support/test_env.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool file_exists_in(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

mode_t mode_of(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

constexpr const char* VICTIM_TEXT = "a file the player did not choose\n";
constexpr const char* DEFAULTS =
    "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
    "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n";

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
    EXPECT_EQ(read_file(t.file("victim")), VICTIM_TEXT);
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
void take_screenshot_numbered(GameTest& t, const char* next)
{
    ASSERT_TRUE(t.select_menu_row(menu_y::SCREENSHOT));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Save Screenshot :", menu_y::SCREENSHOT));
    EXPECT_TRUE(t.shows(130, menu_y::SCREENSHOT, next, colour::CYAN));
}

void take_screenshot(GameTest& t)
{
    take_screenshot_numbered(t, "1");
}

// The name a save of the running game tries first for path (relative to the
// run folder): a link put there must be passed by.
std::string first_temporary_name(GameTest& t, const std::string& path)
{
    return t.file(path + "." + std::to_string(t.game->pid) + "-0.tmp");
}

void link_victim_at_first_temporary_name(GameTest& t, const std::string& path)
{
    ASSERT_EQ(symlink(t.file("victim").c_str(), first_temporary_name(t, path).c_str()), 0);
}

// What a game killed while saving left: a temporary file of its own for
// each file it saves (about 40 KB for a screenshot), each named after the
// killed process. Beside them, what must stay: the temporary file of a
// process that runs (this test), a name the game never saves under, a link
// and a folder under a leftover's name.
std::string leftover_of(GameTest& t, const std::string& path, long pid, int n)
{
    return t.file(path + "." + std::to_string(pid) + "-" + std::to_string(n) + ".tmp");
}
int killed_writer = -1;   // the killed process, from the set-up to the check
void leave_killed_saves(GameTest& t)
{
    make_victim(t);
    killed_writer = killed_while_writing(
        {t.file("mancala.cfg"), t.file("mancala.game"), t.file("scr/screenshot_4.png"), t.file("help.txt")}, 40000);
    ASSERT_GT(killed_writer, 0);
    write_file(leftover_of(t, "mancala.cfg", getpid(), 0), "a running copy's save");
    ASSERT_EQ(symlink(t.file("victim").c_str(), leftover_of(t, "mancala.cfg", killed_writer, 1).c_str()), 0);
    ASSERT_EQ(mkdir(leftover_of(t, "scr/screenshot_4.png", killed_writer, 1).c_str(), 0755), 0);
}
void expect_only_the_leftovers_gone(GameTest& t)
{
    for (const char* saved : {"mancala.cfg", "mancala.game", "scr/screenshot_4.png"})
        EXPECT_FALSE(file_exists_in(leftover_of(t, saved, killed_writer, 0))) << saved;
    for (const std::string& kept :
         {leftover_of(t, "mancala.cfg", getpid(), 0), leftover_of(t, "help.txt", killed_writer, 0)}) {
        EXPECT_TRUE(S_ISREG(mode_of(kept))) << kept;
        unlink(kept.c_str());   // (the table's last check looks for temporary files)
    }
    EXPECT_TRUE(S_ISLNK(mode_of(leftover_of(t, "mancala.cfg", killed_writer, 1))));
    EXPECT_TRUE(S_ISDIR(mode_of(leftover_of(t, "scr/screenshot_4.png", killed_writer, 1))));
    expect_victim_untouched(t);
    EXPECT_EQ(read_file(t.file("mancala.cfg")), DEFAULTS);
}

// Pictures made to hurt a decoder. Each must be taken for a missing one.
std::string crashing_picture()   // rows past 2^31 bytes: 2 MB on disk
{
    return zero_png(16383, 32772);
}
std::string bomb_picture()   // 2 GB once decoded, rows still below 2^31 bytes
{
    return zero_png(16383, 32000);
}
std::string ending_after_trns()   // a decoder that ignores short reads loops for ever
{
    return png_signature() + png_ihdr(4, 4, 8, 2) + png_chunk("tRNS", std::string(6, '\0'));
}
const std::string GIF(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\xff\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
    "\x00\x02\x02\x44\x01\x00;",
    35);
const std::string XPM = "/* XPM */\nstatic char *p[] = {\n\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"};\n";

bool black_at(GameTest& t, int x, int y)
{
    return near(colour_at(t.window->view(), x, y), Rgb{0, 0, 0}, 0);
}

// The most memory the game has held, in kB, from its own status.
long peak_memory_kb(GameTest& t)
{
    std::ifstream status("/proc/" + std::to_string(t.game->pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.c_str() + 6);
    return -1;
}

// The umask the game inherits from this test.
mode_t current_umask()
{
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Pictures smaller than the screen: what lies outside them is black, never
// what the screen showed before, at spots beyond every small picture below
// that neither the menu's text nor the help's reaches (the help's rows end
// at x 317).
const Rgb SMALL_PICTURE = {200, 100, 50};
void write_small_backdrop(GameTest& t, const char* name, int width, int height)
{
    ASSERT_TRUE(write_solid_png(t.file(name), width, height, SMALL_PICTURE.r, SMALL_PICTURE.g, SMALL_PICTURE.b));
}

void expect_black_beside_the_picture(GameTest& t)
{
    const Image view = t.window->view();
    EXPECT_TRUE(near(colour_at(view, 0, 0), SMALL_PICTURE, 8)) << "the picture itself";
    for (const auto& at : {std::pair{319, 0}, std::pair{318, 120}, std::pair{319, 239}})
        EXPECT_TRUE(near(colour_at(view, at.first, at.second), Rgb{0, 0, 0}, 0)) << "at " << at.first << "," << at.second;
}

// The menu opened over the board: nothing of the board stays beside a small
// background.
void menu_over_the_board(GameTest& t)
{
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
    expect_black_beside_the_picture(t);
    t.keep_view("menu-over-a-small-background");
}

// The help opened over the menu: nothing of the menu stays beside a small
// help backdrop.
void help_over_the_menu(GameTest& t)
{
    ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(0, 20, "                 version " MANCALA_VERSION, colour::CYAN));
    expect_black_beside_the_picture(t);
    t.keep_view("help-over-a-small-backdrop");
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
}

// Every one of the 17 pictures at the largest size the game takes (4 MiB
// each once decoded), each of its own colour, in the order given here.
const char* const EVERY_PICTURE[] = {
    "splash.png", "board.png", "background.png", "help.png", "images/down-12x12.png", "images/up-12x12.png",
    "images/stone00-50x50.png", "images/stone01-50x50.png", "images/stone02-50x50.png",
    "images/stone03-50x50.png", "images/stone04-50x50.png", "images/stone05-50x50.png",
    "images/stone06-50x50.png", "images/stone07-50x50.png", "images/stone08-50x50.png",
    "images/stone09-50x50.png", "images/stone10-50x50.png"};
Rgb picture_colour(int i)
{
    return {uint8_t(8 + 12 * i), 80, 120};
}

void write_every_picture_at_1024(GameTest& t)
{
    for (int i = 0; i < int(std::size(EVERY_PICTURE)); ++i) {
        const Rgb c = picture_colour(i);
        Image image{1024, 1024, 4, {}};
        image.pixels.reserve(size_t(1024) * 1024 * 4);
        for (int p = 0; p < 1024 * 1024; ++p)
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, 255});
        ASSERT_TRUE(write_png(t.file(EVERY_PICTURE[i]), image));
    }
}

// Shots of earlier runs, each of its own colour, and the number the run
// after them goes on from.
struct EarlierShots {
    std::pair<int, int> shots[5];   // a number and its time, in seconds from the date
    time_t date;                    // 0: now
    int next;
};
// Of an earlier run, the newest number 1, round the ring.
constexpr EarlierShots OF_AN_EARLIER_RUN = {{{7, 0}, {8, 60}, {9, 120}, {0, 180}, {1, 240}}, 1600000000, 2};
// Number 5 dated a year ahead, 6 and 7 the last run's.
constexpr EarlierShots WITH_ONE_A_YEAR_AHEAD = {
    {{3, -600}, {4, -590}, {5, 365 * 24 * 3600}, {6, -20}, {7, -10}}, 0, 8};

template <const EarlierShots& earlier>
void write_earlier_shots(GameTest& t)
{
    const time_t date = earlier.date ? earlier.date : time(nullptr);
    for (size_t i = 0; i < std::size(earlier.shots); ++i) {
        const auto [number, seconds] = earlier.shots[i];
        const std::string path = t.file("scr/screenshot_" + std::to_string(number) + ".png");
        ASSERT_TRUE(write_solid_png(path, 8, 8, uint8_t(20 * i), 0, 0));
        const struct timespec times[2] = {{date + seconds, 0}, {date + seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

// The menu offers the number after which the run goes on, and a shot takes it.
template <const EarlierShots& earlier>
void shoot_after_earlier_shots(GameTest& t)
{
    EXPECT_TRUE(t.shows(130, menu_y::SCREENSHOT, std::to_string(earlier.next), colour::GREY));
    take_screenshot_numbered(t, std::to_string((earlier.next + 1) % 10).c_str());
}

// Every earlier shot stays, and the new one has its number.
template <const EarlierShots& earlier>
void expect_earlier_shots_kept(GameTest& t)
{
    for (size_t i = 0; i < std::size(earlier.shots); ++i) {
        const int number = earlier.shots[i].first;
        const Image shot = t.saved_screenshot(number);
        EXPECT_EQ(shot.width, 8) << "shot " << number << " was written over";
        EXPECT_TRUE(!shot.empty() && near(colour_at(shot, 0, 0), Rgb{uint8_t(20 * i), 0, 0}, 0));
    }
    EXPECT_EQ(t.saved_screenshot(earlier.next).width, 320);
}

// Kept games the rules could come to, or not: what the set-up kept, with the
// aids on in the settings.
KeptFixture kept;
void aids_on_for(GameTest& t, KeptFixture (*keep)(const std::string& run_dir))
{
    write_file(t.file("mancala.cfg"), "mancala_game_mode=1\nmancala_game_rules=2\nmancala_level=3\n"
                                      "mancala_init_stones=8\nmancala_player_aids=1\n");
    kept = keep(t.run_dir);
}

// Back on the board: the turn and the stores of the kept game, or of a new one.
void back_to_the_board(GameTest& t, const std::string& turn, const std::string& score)
{
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, turn, turn == "South to play" ? colour::SOUTH_TURN : colour::WHITE));
    EXPECT_TRUE(t.shows(10, 180, score, colour::WHITE));
}

void leave_for_the_menu(GameTest& t)
{
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
}

// Without the backdrops, the help and the settings: the menu on black with
// the defaults, the help saying there is none, and a move with the
// computer's answer on a black board.
void play_without_backdrops_help_or_settings(GameTest& t)
{
    EXPECT_TRUE(t.shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
    EXPECT_TRUE(black_at(t, 315, 235));
    t.keep_view("menu-without-background");

    ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(0, 0, "no help file found !", colour::CYAN));
    EXPECT_EQ(t.text_at(0, 10, 53, colour::CYAN), "");
    // DOWN has no line to move to. The viewer keeps its place between
    // openings, so opening it again shows whether DOWN moved anything.
    t.window->key(keys::DOWN);
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(0, 0, "no help file found !", colour::CYAN));
    EXPECT_EQ(t.text_at(0, 10, 53, colour::CYAN), "");
    t.window->key(keys::MENU);
    ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));

    ASSERT_TRUE(t.select_menu_row(menu_y::BACK));
    t.window->key(keys::B);
    ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(black_at(t, 5, 5));
    t.window->key(keys::RIGHT);
    sleep_ms(250);
    const Image before = t.window->view();
    t.window->key(keys::B);
    // Without pauses North's turn may pass unseen: wait for its result, both
    // rows changed and South to play again.
    ASSERT_TRUE(t.window->wait_for([&](const Image& view) {
        return !view.empty() && !same_area(before, view, 11, 56, 299, 49) &&
               !same_area(before, view, 11, 106, 299, 49) &&
               read_text(view, 10, 30, 15, colour::SOUTH_TURN) == "South to play";
    }));
    t.keep_view("game-without-board");
    leave_for_the_menu(t);
}

const HostileCase CASES[] = {
    {"WithoutBackdropsHelpOrSettings", false,
     [](GameTest& t) {
         for (const char* name : {"board.png", "background.png", "help.png", "help.txt", "mancala.cfg"})
             t.remove(name);
     },
     play_without_backdrops_help_or_settings,
     [](GameTest& t) {
         EXPECT_FALSE(file_exists_in(t.file("mancala.cfg"))) << "settings written without asking";
     }},
    // Bytes of every kind, keys misspelt, spaced or commented out: every
    // setting at its default, and the game starts.
    {"SettingsFileOfGarbage", false,
     [](GameTest& t) {
         std::ofstream out(t.file("mancala.cfg"), std::ios::binary);
         out << "\x01\x02\xff\xfe garbage\n=== \n mancala_level=7\nmancala_levels=9\n#mancala_game_mode=2\n";
         for (int i = 0; i < 2000; ++i)
             out << static_cast<char>((i * 7919) % 251 + 1);
     },
     [](GameTest& t) {
         EXPECT_TRUE(t.shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::RULES, "Awari", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::STONES, "4", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::LEVEL, "1", colour::GREY));
         back_to_the_board(t, "South to play", "North 00 South 00");
         leave_for_the_menu(t);
     },
     [](GameTest&) {}},
    {"SettingsTemporaryFileIsALink", true, make_victim,
     [](GameTest& t) {
         link_victim_at_first_temporary_name(t, "mancala.cfg");
         save_config(t);
     },
     [](GameTest& t) {
         expect_victim_untouched(t);
         EXPECT_EQ(read_file(t.file("mancala.cfg")), DEFAULTS);
         EXPECT_TRUE(S_ISLNK(mode_of(first_temporary_name(t, "mancala.cfg")))) << "another's name stays";
     }},
    // A link to a device in the settings' place: replaced by a file of the
    // game's own mode, not the device's rw-rw-rw-.
    {"SettingsFileLinksToDevNull", true,
     [](GameTest& t) { ASSERT_EQ(symlink("/dev/null", t.file("mancala.cfg").c_str()), 0); }, save_config,
     [](GameTest& t) {
         EXPECT_TRUE(S_ISREG(mode_of(t.file("mancala.cfg"))));
         EXPECT_EQ(mode_of(t.file("mancala.cfg")) & 07777, 0644u & ~current_umask());
         EXPECT_EQ(read_file(t.file("mancala.cfg")), DEFAULTS);
     }},
    // The leftovers of saves cut short go at start-up, and nothing else.
    {"LeftoversOfAGameKilledWhileSaving", true, leave_killed_saves, save_config, expect_only_the_leftovers_gone},
    // Old Mac line ends: every line is read.
    {"SettingsFileWithCarriageReturnsAlone", false,
     [](GameTest& t) {
         write_file(t.file("mancala.cfg"), "mancala_game_mode=1\rmancala_level=3\rmancala_init_stones=6\r");
     },
     [](GameTest& t) {
         EXPECT_TRUE(t.shows(130, menu_y::MODE, "Human vs Human", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::STONES, "6", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::LEVEL, "3", colour::GREY));
     },
     [](GameTest&) {}},
    // A byte-order mark before the first key, as some editors write, and a
    // comment longer than the reader's buffer: the key is read, and the
    // comment's tail is no line of its own.
    {"SettingsFileWithAByteOrderMarkAndALongComment", false,
     [](GameTest& t) {
         write_file(t.file("mancala.cfg"), "\xEF\xBB\xBFmancala_level=3\n#" + std::string(510, 'c') +
                                               "mancala_game_rules=3\nmancala_init_stones=6\n");
     },
     [](GameTest& t) {
         EXPECT_TRUE(t.shows(130, menu_y::LEVEL, "3", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::RULES, "Awari", colour::GREY));
         EXPECT_TRUE(t.shows(130, menu_y::STONES, "6", colour::GREY));
     },
     [](GameTest&) {}},
    {"HelpTextWithCarriageReturnsAlone", false,
     [](GameTest& t) { write_file(t.file("help.txt"), "first line\rsecond line\r\rfourth line\r"); },
     [](GameTest& t) {
         ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(0, 0, "first line", colour::CYAN));
         EXPECT_TRUE(t.shows(0, 10, "second line", colour::CYAN));
         EXPECT_TRUE(t.shows(0, 20, "", colour::CYAN));
         EXPECT_TRUE(t.shows(0, 30, "fourth line", colour::CYAN));
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
     },
     [](GameTest&) {}},
    // Backdrops smaller than the screen show on black.
    {"BackgroundOfOnePixel", false, [](GameTest& t) { write_small_backdrop(t, "background.png", 1, 1); },
     menu_over_the_board, [](GameTest&) {}},
    {"BackgroundOf50x50", false, [](GameTest& t) { write_small_backdrop(t, "background.png", 50, 50); },
     menu_over_the_board, [](GameTest&) {}},
    {"HelpBackdropOf1x1024", false, [](GameTest& t) { write_small_backdrop(t, "help.png", 1, 1024); },
     help_over_the_menu, [](GameTest&) {}},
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
    {"ScreenshotTemporaryFileIsALink", false, make_victim,
     [](GameTest& t) {
         link_victim_at_first_temporary_name(t, "scr/screenshot_0.png");
         take_screenshot(t);
     },
     [](GameTest& t) {
         expect_victim_untouched(t);
         EXPECT_EQ(t.saved_screenshot(0).width, 320);
     }},
    // A shot of this run goes on after the newest of the last ones, which
    // all stay.
    {"ScreenshotsOfAnEarlierRun", false, write_earlier_shots<OF_AN_EARLIER_RUN>,
     shoot_after_earlier_shots<OF_AN_EARLIER_RUN>, expect_earlier_shots_kept<OF_AN_EARLIER_RUN>},
    // A shot dated a year ahead says nothing of when it was written: this
    // run goes on after the last run's shots, not after it.
    {"ScreenshotDatedAYearAhead", false, write_earlier_shots<WITH_ONE_A_YEAR_AHEAD>,
     shoot_after_earlier_shots<WITH_ONE_A_YEAR_AHEAD>, expect_earlier_shots_kept<WITH_ONE_A_YEAR_AHEAD>},
    // Pictures made to crash, hang or swamp a decoder, each taken for a
    // missing one: a backdrop is drawn black.
    {"SplashWhoseRowsPassTwoGigabytes", false,
     [](GameTest& t) { write_file(t.file("splash.png"), crashing_picture()); }, defaults_and_a_game,
     [](GameTest&) {}},
    {"BoardIsADecompressionBomb", false,
     [](GameTest& t) { write_file(t.file("board.png"), bomb_picture()); },
     [](GameTest& t) {
         defaults_and_a_game(t);
         EXPECT_LT(peak_memory_kb(t), 200 * 1024) << "the picture was decoded";
     },
     [](GameTest&) {}},
    {"HelpBackdropEndsAfterATrnsChunk", false,
     [](GameTest& t) { write_file(t.file("help.png"), ending_after_trns()); },
     [](GameTest& t) {
         ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(0, 20, "                 version " MANCALA_VERSION, colour::CYAN));
         EXPECT_TRUE(black_at(t, 315, 235));
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
     },
     [](GameTest&) {}},
    {"BackgroundIsAnXpm", false, [](GameTest& t) { write_file(t.file("background.png"), XPM); },
     [](GameTest& t) {
         EXPECT_TRUE(black_at(t, 0, 0));
         EXPECT_TRUE(black_at(t, 315, 235));
         t.keep_view("menu-with-an-xpm-background");
     },
     [](GameTest&) {}},
    {"BoardIsAGif", false, [](GameTest& t) { write_file(t.file("board.png"), GIF); },
     [](GameTest& t) {
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
         EXPECT_TRUE(black_at(t, 0, 0));
         EXPECT_TRUE(black_at(t, 315, 235));
         t.keep_view("board-with-a-gif-board");
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
     },
     [](GameTest&) {}},
    // Every picture at 1024 x 1024, cut at the screen's edges and at its
    // cell: the board, four stones in a pit, both arrows, the help's backdrop.
    {"EveryPictureAt1024x1024", false, write_every_picture_at_1024,
     [](GameTest& t) {
         EXPECT_TRUE(near(colour_at(t.window->view(), 319, 239), picture_colour(2), 8)) << "the menu's background";
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
         const Image board = t.window->view();
         t.keep_view("board-of-pictures-at-1024");
         EXPECT_TRUE(near(colour_at(board, 319, 239), picture_colour(1), 8)) << "the board";
         EXPECT_TRUE(near(colour_at(board, 35, 130), picture_colour(10), 8)) << "four stones";
         EXPECT_TRUE(near(colour_at(board, 25, 50), picture_colour(4), 8)) << "the down arrow";
         EXPECT_TRUE(near(colour_at(board, 25, 160), picture_colour(5), 8)) << "the up arrow";
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
         ASSERT_TRUE(t.select_menu_row(menu_y::HELP));
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(0, 20, "                 version " MANCALA_VERSION, colour::CYAN));
         EXPECT_TRUE(near(colour_at(t.window->view(), 319, 239), picture_colour(3), 8)) << "the help's backdrop";
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Help", menu_y::HELP));
     },
     [](GameTest&) {}},
    // A board whose palette has one colour, its right half's pixels index
    // 255: the left half shows that colour, the right half black.
    {"BoardWhosePixelsIndexPastItsPalette", false,
     [](GameTest& t) {
         std::string indices;
         for (int y = 0; y < 240; ++y)
             indices += std::string(160, '\0') + std::string(160, '\xff');
         const std::string plte = {char(SMALL_PICTURE.r), char(SMALL_PICTURE.g), char(SMALL_PICTURE.b)};
         write_file(t.file("board.png"), palette_png(320, 240, plte, indices));
     },
     [](GameTest& t) {
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
         const Image board = t.window->view();
         t.keep_view("board-past-its-palette");
         EXPECT_TRUE(near(colour_at(board, 2, 230), SMALL_PICTURE, 8)) << "the palette's colour";
         EXPECT_TRUE(near(colour_at(board, 317, 230), Rgb{0, 0, 0}, 0)) << "past the palette";
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
     },
     [](GameTest&) {}},
    // A long Oware game, past the repetition record's fill: it comes back as
    // it was kept, and leaving it changes nothing in the file.
    {"KeptGameOfALongOwareGame", false, [](GameTest& t) { aids_on_for(t, keep_long_oware_game); },
     [](GameTest& t) {
         back_to_the_board(t, kept.turn, kept.score);
         t.keep_view("kept-long-oware-game");
         leave_for_the_menu(t);
     },
     [](GameTest& t) {
         EXPECT_EQ(t.game->stderr_text().find("mancala.game"), std::string::npos) << t.game->stderr_text();
         EXPECT_EQ(read_file(t.file("mancala.game")), kept.text);
     }},
    // Longer without a capture than the repetition record holds: the move
    // that brings a position the third time still ends the game.
    {"KeptGameBeforeAThirdRepetitionPastAFullRecord", false,
     [](GameTest& t) { aids_on_for(t, keep_oware_before_a_third_repetition); },
     [](GameTest& t) {
         back_to_the_board(t, kept.turn, kept.score);
         t.window->key(keys::B);
         ASSERT_TRUE(t.shows(10, 20, "GAME OVER !", colour::YELLOW));
         t.keep_view("kept-third-repetition");
         leave_for_the_menu(t);
     },
     [](GameTest& t) {
         EXPECT_NE(read_file(t.file("mancala.game")).find("\nmancala_game_over=1\n"), std::string::npos);
     }},
    // Moves to redo from 150 moves earlier: not the game's, so not used; a
    // new game, one line why, and the file as it was.
    {"KeptGameWithMovesToRedoOfAnotherTime", false,
     [](GameTest& t) { aids_on_for(t, keep_game_with_an_earlier_redo); },
     [](GameTest& t) {
         back_to_the_board(t, "South to play", "North 00 South 00");
         leave_for_the_menu(t);
     },
     [](GameTest& t) {
         EXPECT_EQ(t.game->stderr_text(),
                   "mancala.game not used: a redo position that does not follow from the one before\n");
         EXPECT_EQ(read_file(t.file("mancala.game")), kept.text);
     }},
    // An icon too large for the window's property: the window comes without.
    {"IconIsFourThousandPixelsSquare", false, [](GameTest& t) { write_file(t.file("icon.png"), zero_png(4000, 4000)); },
     defaults_and_a_game, [](GameTest& t) { EXPECT_EQ(t.game->stderr_text(), ""); }},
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
    EXPECT_EQ(read_file(scr + ".listing"), "");
    EXPECT_TRUE(file_exists_in(scr + ".listing"));
}

// A stone or arrow picture that is missing, no regular file, or not a usable
// PNG: its message, and status 1, once the board needs it.
TEST_F(HostileFiles, AStoneOrArrowPictureItCannotUseEndsWithItsMessage)
{
    const struct {
        const char* file;
        void (*make)(const std::string& path);   // null: the picture is missing
        const char* message;
        bool real_time;   // the real program, past its splash
    } cases[] = {
        {"images/stone03-50x50.png", nullptr, "unable to load ./images/stone03-50x50.png\n", true},
        {"images/up-12x12.png", nullptr, "unable to load up/down arrows png\n", false},
        {"images/stone03-50x50.png", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "unable to load ./images/stone03-50x50.png\n", false},
        {"images/stone07-50x50.png", [](const std::string& path) { write_file(path, GIF); },
         "unable to load ./images/stone07-50x50.png\n", false},
        {"images/up-12x12.png", [](const std::string& path) { write_file(path, ending_after_trns()); },
         "unable to load up/down arrows png\n", false},
    };
    const std::string pristine = run_dir + ".pristine";
    ASSERT_EQ(rename(run_dir.c_str(), pristine.c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.make ? "" : ", missing"));
        ASSERT_EQ(system(("rm -rf '" + run_dir + "' && cp -R '" + pristine + "' '" + run_dir + "'").c_str()), 0);
        remove(c.file);
        if (c.make)
            c.make(file(c.file));
        start(!c.real_time);
        if (c.real_time)
            window->key(keys::X);   // past the splash
        ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
        window->key(keys::B);   // the game screen needs every stone picture and both arrows
        EXPECT_EQ(game->wait(10000), 1);
        EXPECT_EQ(game->stderr_text(), c.message);
    }
    ASSERT_EQ(system(("rm -rf '" + pristine + "'").c_str()), 0);
}

// No display, or one of SDL's drivers that show nothing, which give no window
// that nobody sees even with a display at hand: one line, and status 1.
TEST_F(HostileFiles, NoDisplayOrAVideoDriverThatShowsNothingEndsWithALine)
{
    start_without_display();
    EXPECT_EQ(game->wait(10000), 1);
    // The libraries underneath may say things of their own; the game says one line.
    std::istringstream said(game->stderr_text());
    int ours = 0;
    for (std::string line; std::getline(said, line);)
        ours += line.rfind("unable to start the video (", 0) == 0 && line.back() == ')';
    EXPECT_EQ(ours, 1) << game->stderr_text();

    const struct {
        const char* driver;
        const char* said;
    } cases[] = {
        {"dummy", "unable to start the video (opening the screen: the video driver dummy shows nothing)\n"},
        {"evdev", "unable to start the video (opening the screen: the video driver evdev shows nothing)\n"},
        {"offscreen", "unable to start the video (opening the screen: no display found)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        game = std::make_unique<Process>(std::vector<std::string>{file("mancala")}, run_dir,
                                         std::vector<std::string>{"DISPLAY=" + x.display,
                                                                  std::string("SDL_VIDEODRIVER=") + c.driver,
                                                                  "SDL_AUDIODRIVER=dummy"},
                                         std::vector<std::string>{"WAYLAND_DISPLAY"});
        EXPECT_EQ(game->wait(10000), 1);
        EXPECT_EQ(game->stderr_text(), c.said);
    }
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

// ---- Two copies saving at once ---------------------------------------------------

// Two copies of the game in one run folder, each on its own X server. The
// first is started under strace, which holds each of its fsync calls for 3 s:
// it saves first and is held with its file written; the second saves whole
// meanwhile; then the first goes on. Each must say truthfully that its own
// save landed, the file must be the first's whole (the last renamed), and no
// temporary file may stay.
struct SavingCase {
    const char* name;
    const char* folder;                         // where the temporary files lie
    void (*make_different)(GameTest& t, bool first);   // from the menu; ends on the row that saves
    void (*saved)(GameTest& t);                 // after the key that saves: what the copy shows
    void (*check)(GameTest& t);                 // the saved file
};

constexpr const char* HELD_FSYNC[] = {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "--seccomp-bpf",
                                      "-e", "trace=fsync", "-e", "inject=fsync:delay_enter=3000000"};

bool strace_can_hold_syncs()
{
    return system("/usr/bin/strace -qq -o /dev/null -e inject=fsync:delay_enter=1 /bin/true") == 0;
}

// The real program (whose menu's message lasts its second) started under
// HELD_FSYNC, past the splash, in the menu.
void start_held_in_its_syncs(GameTest& t)
{
    t.wrapper.assign(std::begin(HELD_FSYNC), std::end(HELD_FSYNC));
    t.start(false);
    t.window->key(keys::X);   // past the splash
    ASSERT_TRUE(t.menu_on("Back to game", menu_y::BACK));
}

const SavingCase SAVING_CASES[] = {
    {"Settings", "",
     [](GameTest& t, bool first) {
         ASSERT_TRUE(t.select_menu_row(menu_y::LEVEL));
         for (int i = 0; i < (first ? 2 : 4); ++i)
             t.window->key(keys::RIGHT);
         ASSERT_TRUE(t.shows(130, menu_y::LEVEL, first ? "3" : "5", colour::CYAN));
         ASSERT_TRUE(t.select_menu_row(menu_y::SAVE));
     },
     [](GameTest& t) { ASSERT_TRUE(t.shows(140, 100, "File saved !", colour::YELLOW)); },
     [](GameTest& t) {
         EXPECT_EQ(read_file(t.file("mancala.cfg")),
                   "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=3\nmancala_init_stones=4\n"
                   "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n");
     }},
    {"Screenshots", "scr",
     [](GameTest& t, bool first) {
         if (first) {
             ASSERT_TRUE(t.select_menu_row(menu_y::MODE));
             t.window->key(keys::RIGHT);
             ASSERT_TRUE(t.shows(130, menu_y::MODE, "Human vs Human", colour::CYAN));
         }
         ASSERT_TRUE(t.select_menu_row(menu_y::SCREENSHOT));
     },
     [](GameTest& t) {
         ASSERT_TRUE(t.shows(10, 30, "South to play", colour::SOUTH_TURN));
         t.window->key(keys::MENU);
         ASSERT_TRUE(t.menu_on("Save Screenshot :", menu_y::SCREENSHOT));
         EXPECT_TRUE(t.shows(130, menu_y::SCREENSHOT, "1", colour::CYAN));
     },
     [](GameTest& t) {
         const Image shot = t.saved_screenshot(0);
         ASSERT_EQ(shot.width, 320);
         EXPECT_EQ(read_text(shot, 10, 10, 15, colour::YELLOW), "Human vs Human") << "not the first's shot";
     }},
};

struct TwoCopies : GameTest, ::testing::WithParamInterface<SavingCase> {
    Xvfb other_x{1280, 1024};   // the other copy's
    std::unique_ptr<Process> other_game;
    std::unique_ptr<GameWindow> other_window;
    // The fixture's game and window stand for the other copy while it lives.
    struct AsTheOther {
        TwoCopies& t;
        explicit AsTheOther(TwoCopies& copies) : t(copies) { swap(); }
        ~AsTheOther() { swap(); }
        void swap()
        {
            std::swap(t.game, t.other_game);
            std::swap(t.window, t.other_window);
        }
    };
    void start_the_other()
    {
        other_game = std::make_unique<Process>(std::vector<std::string>{file("mancala")}, run_dir,
                                               std::vector<std::string>{"DISPLAY=" + other_x.display,
                                                                        "SDL_AUDIODRIVER=dummy"},
                                               std::vector<std::string>{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
        other_window = std::make_unique<GameWindow>(other_x);
        ASSERT_TRUE(other_window->found()) << other_game->stderr_text();
        other_window->key(keys::X);   // past the splash
    }
    ~TwoCopies() override
    {
        other_window.reset();
        other_game.reset();
    }
};

TEST_P(TwoCopies, SavingAtOnceLeavesOneWholeFileAndTellsEachTheTruth)
{
    const SavingCase& c = GetParam();
    if (!strace_can_hold_syncs())
        GTEST_SKIP() << "strace cannot trace here";
    // The real program both times: the menu's message lasts its second.
    start_held_in_its_syncs(*this);
    ASSERT_FALSE(HasFatalFailure());
    c.make_different(*this, true);
    ASSERT_FALSE(HasFatalFailure());
    start_the_other();
    {
        AsTheOther other(*this);
        ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
        c.make_different(*this, false);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The first saves, and is held in its sync with its file written.
    window->key(keys::B);
    const std::string folder = c.folder[0] ? file(c.folder) : run_dir;
    ASSERT_TRUE(window->wait_for([&](const Image&) { return !temporary_files(folder).empty(); }, 5000));
    {
        AsTheOther other(*this);
        window->key(keys::B);
        c.saved(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    c.saved(*this);
    ASSERT_FALSE(HasFatalFailure());
    {
        AsTheOther other(*this);
        exit_through_menu();
    }
    exit_through_menu();
    c.check(*this);
    EXPECT_EQ(temporary_files(folder), "");
}

void PrintTo(const SavingCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Saving, TwoCopies, ::testing::ValuesIn(SAVING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The real game killed in the middle of its save, held in its sync by
// strace: its temporary file stays behind, until the next start removes it.
TEST_F(HostileFiles, AGameKilledWhileSavingLeavesNothingToTheNextStart)
{
    if (!strace_can_hold_syncs())
        GTEST_SKIP() << "strace cannot trace here";
    start_held_in_its_syncs(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(select_menu_row(menu_y::SAVE));
    window->key(keys::B);
    ASSERT_TRUE(window->wait_for([&](const Image&) { return !temporary_files(run_dir).empty(); }, 5000));
    const std::string left = temporary_files(run_dir);   // "mancala.cfg.PID-0.tmp "
    const pid_t writer = pid_t(atol(left.c_str() + strlen("mancala.cfg.")));
    ASSERT_GT(writer, 0) << left;
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    EXPECT_NE(game->wait(10000), -1);
    ASSERT_EQ(temporary_files(run_dir), left) << "the killed save's file";
    wrapper.clear();
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_EQ(temporary_files(run_dir), "");
    exit_through_menu();
}

// ---- The launcher of the desktop install ---------------------------------------------

// The installed launcher, started as the menu entry starts it, with a home of
// its own and no display: the real game then ends at once with its own line
// about the video, which shows that the launcher got it going.
struct Launching : GameTest {
    TestInstall install{x};
    std::unique_ptr<Process> launch(const std::string& home) const
    {
        return std::make_unique<Process>(std::vector<std::string>{install.launcher}, "/",
                                         std::vector<std::string>{"HOME=" + home},
                                         std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                                                  "XDG_DATA_HOME"});
    }
    // What the game said last (SDL may say things of its own first), and
    // that the launcher said nothing.
    static bool the_game_started(const std::string& said)
    {
        const std::string no_video = "unable to start the video (opening the screen: no display found)\n";
        return said.size() >= no_video.size() && said.compare(said.size() - no_video.size(), no_video.size(), no_video) == 0 &&
               said.find("mancala: ") == std::string::npos;
    }
};

// A double click on the menu entry at the first start: both launchers start
// the game, every time.
TEST_F(Launching, TwoLaunchersAtAFirstStartBothStartTheGame)
{
    ASSERT_TRUE(install.made()) << install.said;
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const std::string home = install.base + "/home" + std::to_string(attempt);
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        auto first = launch(home), second = launch(home);
        EXPECT_EQ(first->wait(10000), 1);
        EXPECT_EQ(second->wait(10000), 1);
        EXPECT_TRUE(the_game_started(first->stderr_text())) << first->stderr_text();
        EXPECT_TRUE(the_game_started(second->stderr_text())) << second->stderr_text();
    }
}

// A run folder that is a link to a world-writable folder: whoever writes
// there would choose the game's pictures. One line naming it, status 1, no
// game, and nothing made there.
TEST_F(Launching, ARunFolderThatOthersCanWriteIsRefused)
{
    ASSERT_TRUE(install.made()) << install.said;
    const std::string home = install.base + "/home", world = install.base + "/world",
                      run = home + "/.local/share/mancala";
    ASSERT_EQ(system(("mkdir -p '" + home + "/.local/share' '" + world + "'").c_str()), 0);
    ASSERT_EQ(chmod(world.c_str(), 01777), 0);
    ASSERT_EQ(symlink(world.c_str(), run.c_str()), 0);
    auto launcher = launch(home);
    EXPECT_EQ(launcher->wait(10000), 1);
    EXPECT_EQ(launcher->stderr_text(), "mancala: cannot use the run folder " + run + ": it is a link\n");
    EXPECT_EQ(run_command({"ls", "-A", world}, x.display, 5000), "");
}

}  // namespace
