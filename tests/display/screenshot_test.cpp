// Screenshots written with libpng and read back the same way.
#include "display/display.h"

#include "core/core.h"
#include "png/png_files.h"
#include "support/test_env.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Screenshot : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override
    {
        open_test_screen();
        fill_screen(0);
        game.screenshot_number = 0;
    }
    void TearDown() override { game.screenshot_number = 0; }
};

TEST_F(Screenshot, IsA320By240EightBitRgbPicture)
{
    fill_screen(map_rgb(10, 20, 30));
    const std::string path = dir.file("shot.png");
    write_screen_png(path.c_str());
    PngFormat format;
    ASSERT_TRUE(read_png_format(path, format));
    EXPECT_EQ(format.width, 320u);
    EXPECT_EQ(format.height, 240u);
    EXPECT_EQ(format.bit_depth, 8);
    EXPECT_EQ(format.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(format.interlace, PNG_INTERLACE_NONE);
    EXPECT_FALSE(format.has_trns);
    const Image image = read_png(path);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.channels, 3);
}

TEST_F(Screenshot, ChannelsAreWidenedToEightBits)
{
    struct Case {
        int x, y;
        uint16_t pixel;
        uint8_t r, g, b;
    } cases[] = {
        {0, 0, 0xFFFF, 248, 252, 248},    // every bit set
        {1, 0, 0xF800, 248, 0, 0},        // the five red bits
        {2, 0, 0x07E0, 0, 252, 0},        // the six green bits
        {3, 0, 0x001F, 0, 0, 248},        // the five blue bits
        {4, 0, 0x0000, 0, 0, 0},
        {319, 0, 0x0821, 8, 4, 8},        // the lowest bit of each
        {0, 239, 0x8410, 128, 128, 128},  // the highest bit of each
        {319, 239, 0xFFFF, 248, 252, 248},
    };
    for (const Case& c : cases)
        *pixel_at(c.x, c.y) = c.pixel;
    const std::string path = dir.file("shot.png");
    write_screen_png(path.c_str());
    const Image image = read_png(path);
    ASSERT_FALSE(image.empty());
    for (const Case& c : cases) {
        const uint8_t* p = image.at(c.x, c.y);
        EXPECT_EQ(p[0], c.r) << c.x << "," << c.y;
        EXPECT_EQ(p[1], c.g) << c.x << "," << c.y;
        EXPECT_EQ(p[2], c.b) << c.x << "," << c.y;
    }
}

TEST_F(Screenshot, EveryPixelIsSavedInPlace)
{
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            *pixel_at(x, y) = static_cast<uint16_t>(x * 251 + y * 4099);
    const std::string path = dir.file("shot.png");
    write_screen_png(path.c_str());
    const Image image = read_png(path);
    ASSERT_FALSE(image.empty());
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint16_t p = static_cast<uint16_t>(x * 251 + y * 4099);
            const uint8_t* q = image.at(x, y);
            ASSERT_EQ(q[0], (p >> 11) << 3) << x << "," << y;
            ASSERT_EQ(q[1], ((p >> 5) & 0x3F) << 2) << x << "," << y;
            ASSERT_EQ(q[2], (p & 0x1F) << 3) << x << "," << y;
        }
}

// The first pixel's red channel of a saved screenshot, or -1 when unreadable.
int first_red(const std::string& path)
{
    const Image image = read_png(path);
    return image.empty() ? -1 : image.at(0, 0)[0];
}

TEST_F(Screenshot, NumbersRunFromZeroToNineThenZeroAgain)
{
    mkdir(dir.file("scr").c_str(), 0755);
    WorkingDir cwd(dir.path);
    for (int shot = 0; shot < 11; ++shot) {
        *pixel_at(0, 0) = static_cast<uint16_t>(map_rgb(8 * shot, 0, 0));
        save_screenshot();
        EXPECT_EQ(game.screenshot_number, (shot + 1) % 10);
    }
    for (int n = 0; n < 10; ++n) {
        const std::string path = dir.file("scr/screenshot_" + std::to_string(n) + ".png");
        ASSERT_TRUE(file_exists(path)) << path;
        EXPECT_EQ(first_red(path), n == 0 ? 80 : 8 * n) << path;   // 0 was written over by shot 10
    }
    EXPECT_FALSE(file_exists(dir.file("scr/screenshot_10.png")));
}

// A new run goes on after the newest shot of the last ones, by modification
// time; a tie goes to the end of its run round the ring (a FAT card keeps
// times to two seconds). Only the game's own names, as regular files, count.
TEST_F(Screenshot, ANewRunGoesOnAfterTheNewestShot)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> shots;   // number, seconds after the first
        int next;
    } cases[] = {
        {"no shot", {}, 0},
        {"the first four", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 4},
        {"the ring gone round", {{2, 0}, {9, 7}, {0, 8}, {1, 9}, {3, 1}}, 2},
        {"the last number newest", {{0, 0}, {9, 5}}, 0},
        {"numbers out of order in time", {{5, 9}, {6, 1}, {7, 2}}, 6},
        {"a tie", {{6, 0}, {7, 4}, {8, 4}}, 9},
        {"a tie across the end of the ring", {{8, 0}, {9, 4}, {0, 4}}, 1},
        {"all ten at one time", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}, 0},
    };
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    WorkingDir cwd(dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(system("rm -rf scr/*"), 0);
        for (const auto& shot : c.shots) {
            const std::string path = "scr/screenshot_" + std::to_string(shot.first) + ".png";
            write_file(path, "a shot");
            const struct timespec times[2] = {{1000000000 + shot.second, 0}, {1000000000 + shot.second, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        // Newer than every shot, and none of the game's shots.
        write_file("scr/screenshot_10.png", "not one of the ring");
        write_file("scr/screenshot_4.png.1-0.tmp", "a partial file");
        mkdir("scr/screenshot_5.png.d", 0755);
        game.screenshot_number = 7;
        continue_screenshot_numbers();
        EXPECT_EQ(game.screenshot_number, c.next);
    }
    // A link is no shot of the game's, however new it is.
    ASSERT_EQ(system("rm -rf scr/*"), 0);
    write_file("scr/screenshot_2.png", "a shot");
    ASSERT_EQ(symlink("screenshot_2.png", "scr/screenshot_6.png"), 0);
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "scr/screenshot_2.png", old, 0), 0);
    continue_screenshot_numbers();
    EXPECT_EQ(game.screenshot_number, 3);
}

// A shot dated later than now (a clock that was ahead, a file touched) is
// never the newest: the number goes on after the newest shot of a time gone
// by, past the later ones that follow it while a free number comes before
// an older shot; otherwise the later one is written over.
TEST_F(Screenshot, AShotDatedLaterThanNowNeverPicksTheNumber)
{
    constexpr int LATER = 400 * 24 * 3600;   // seconds from now
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> shots;   // number, seconds from now
        int next;
    } cases[] = {
        {"a later shot before the last run's", {{3, -60}, {4, -50}, {5, LATER}, {6, -20}, {7, -10}}, 8},
        {"a later shot that ends the last run", {{3, -60}, {4, -50}, {5, LATER}}, 6},
        {"two later shots, one a second ahead", {{3, -60}, {4, 2}, {5, LATER}}, 6},
        {"later shots across the end of the ring", {{8, -60}, {9, LATER}, {0, LATER}}, 1},
        {"a later shot alone", {{5, LATER}}, 0},
        {"later shots from the first number", {{0, LATER}, {1, LATER + 1}}, 2},
        {"a later shot before an older one",
         {{6, -90}, {7, -80}, {8, -70}, {9, -60}, {0, -50}, {1, -40}, {2, -30}, {3, -20}, {4, -10}, {5, LATER}}, 5},
        {"ten later shots", {{0, LATER}, {1, LATER + 1}, {2, LATER + 2}, {3, LATER + 3}, {4, LATER + 4},
                             {5, LATER + 5}, {6, LATER + 6}, {7, LATER + 7}, {8, LATER + 8}, {9, LATER + 9}}, 0},
    };
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    WorkingDir cwd(dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(system("rm -rf scr/*"), 0);
        const time_t now = time(nullptr);
        for (const auto& shot : c.shots) {
            const std::string path = "scr/screenshot_" + std::to_string(shot.first) + ".png";
            write_file(path, "a shot");
            const struct timespec times[2] = {{now + shot.second, 0}, {now + shot.second, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        game.screenshot_number = 7;
        continue_screenshot_numbers();
        EXPECT_EQ(game.screenshot_number, c.next);
    }
}

// Runs one after another, each saving its shots at once: no run writes over
// a shot of an earlier one before the ring has come round, a shot dated
// later than now included, and then the oldest goes first.
TEST_F(Screenshot, NoRunWritesOverTheShotsOfTheLastOnes)
{
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    WorkingDir cwd(dir.path);
    const time_t now = time(nullptr);
    int written_by[SCREENSHOT_COUNT];   // the run that wrote each number, by its colour; -1 none
    for (int n = 0; n < SCREENSHOT_COUNT; ++n)
        written_by[n] = -1;
    for (int n = 0; n <= 5; ++n) {   // an earlier run's, the last of them touched into the future
        game.screenshot_number = n;
        fill_screen(map_rgb(8, 0, 0));
        save_screenshot();
        const time_t at = n == 5 ? now + 400 * 24 * 3600 : now - 600 + n;
        const struct timespec times[2] = {{at, 0}, {at, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, ("scr/screenshot_" + std::to_string(n) + ".png").c_str(), times, 0), 0);
        written_by[n] = 0;
    }
    const int shots_of_run[] = {2, 2, 1};
    const int expected_first[] = {6, 8, 0};   // run 3 finds the ring full: the oldest, 0
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        game.screenshot_number = 7;
        continue_screenshot_numbers();
        EXPECT_EQ(game.screenshot_number, expected_first[run - 1]);
        for (int shot = 0; shot < shots_of_run[run - 1]; ++shot) {
            const int n = game.screenshot_number;
            fill_screen(map_rgb(8 * (run + 1), 0, 0));
            save_screenshot();
            written_by[n] = run;
        }
        for (int n = 0; n < SCREENSHOT_COUNT; ++n) {
            const std::string path = "scr/screenshot_" + std::to_string(n) + ".png";
            EXPECT_EQ(first_red(path), written_by[n] < 0 ? -1 : 8 * (written_by[n] + 1)) << path;
        }
    }
}

TEST_F(Screenshot, WithoutTheFolderNothingIsWrittenButTheNumberAdvances)
{
    WorkingDir cwd(dir.path);
    game.screenshot_number = 9;
    save_screenshot();
    EXPECT_EQ(game.screenshot_number, 0);
    save_screenshot();
    EXPECT_EQ(game.screenshot_number, 1);
    DIR* d = opendir(dir.path.c_str());
    int entries = 0;
    while (dirent* e = readdir(d))
        entries += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(entries, 0);
}

int open_descriptors()
{
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

// What `body` writes on standard error, through the descriptor itself so
// that libpng's own printing is caught too.
std::string standard_error_of(const std::string& capture, void (*body)())
{
    fflush(stderr);
    const int saved = dup(2);
    const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
    body();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return read_file(capture);
}

// A screen of noise, which compresses badly: its PNG is far larger than any
// stdio buffer.
void fill_with_noise()
{
    uint32_t seed = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            seed = seed * 1103515245u + 12345u;
            *pixel_at(x, y) = static_cast<uint16_t>(seed >> 16);
        }
}

// A shot that does not fit (a file size limit stands in for a full card) is
// dropped without a message and without a broken file: an earlier shot of
// that number stays as it was, nothing is left under the temporary name, no
// file stays open, and the number still advances. Run in a child, whose
// report comes back through a file.
TEST_F(Screenshot, AShotThatDoesNotFitLeavesNoBrokenFile)
{
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    WorkingDir cwd(dir.path);
    fill_screen(map_rgb(10, 20, 30));
    save_screenshot();   // a small, whole shot 0
    const std::string earlier = read_file(dir.file("scr/screenshot_0.png"));
    ASSERT_FALSE(earlier.empty());
    game.screenshot_number = 0;
    fill_with_noise();
    const std::string report = dir.file("report.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
        const struct rlimit limit = {16384, 16384};
        std::string said;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            said += "no file size limit; ";
        const int before = open_descriptors();
        const std::string err = standard_error_of(dir.file("stderr.txt"), [] { save_screenshot(); });
        if (!err.empty())
            said += "said: " + err + "; ";
        if (open_descriptors() != before)
            said += "a file stays open; ";
        if (read_file(dir.file("scr/screenshot_0.png")) != earlier)
            said += "the earlier shot changed; ";
        if (!temporary_files(dir.file("scr")).empty())
            said += "a partial file is left; ";
        if (game.screenshot_number != 1)
            said += "the number did not advance; ";
        write_file(report, said.empty() ? "ok" : said);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(read_file(report), "ok");
    // And the program goes on: the next shot, with room, is whole.
    save_screenshot();
    EXPECT_FALSE(read_png(dir.file("scr/screenshot_0.png")).empty());
}

// Whatever stands under the shot's name (a FIFO that would block a writer)
// is replaced, and a link under the temporary name the shot tries first is
// passed by: neither is written into or through.
TEST_F(Screenshot, WhatStandsUnderItsNamesIsReplacedNotWrittenThrough)
{
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    WorkingDir cwd(dir.path);
    const std::string victim = dir.file("victim");
    write_file(victim, "someone else's\n");
    ASSERT_EQ(mkfifo(dir.file("scr/screenshot_0.png").c_str(), 0644), 0);
    const std::string link = "./scr/screenshot_1.png." + std::to_string(getpid()) + "-0.tmp";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    for (int n = 0; n < 2; ++n) {
        save_screenshot();
        const std::string path = dir.file("scr/screenshot_" + std::to_string(n) + ".png");
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
        EXPECT_FALSE(read_png(path).empty()) << path;
    }
    EXPECT_EQ(temporary_files(dir.file("scr")), "");
    EXPECT_EQ(read_file(victim), "someone else's\n");
    EXPECT_EQ(read_file(link), "someone else's\n") << "the link stays";
}

}  // namespace
