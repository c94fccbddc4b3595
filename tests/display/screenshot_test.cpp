// Screenshots written with libpng and read back the same way.
#include "display/display.h"

#include "core/core.h"
#include "support/png_io.h"
#include "support/test_env.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <sys/stat.h>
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
    PngImage image;
    ASSERT_TRUE(read_png(path, image));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    EXPECT_EQ(image.bit_depth, 8);
    EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(image.interlace, PNG_INTERLACE_NONE);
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
    PngImage image;
    ASSERT_TRUE(read_png(path, image));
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
    PngImage image;
    ASSERT_TRUE(read_png(path, image));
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
    PngImage image;
    return read_png(path, image) ? image.at(0, 0)[0] : -1;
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

TEST_F(Screenshot, AWriteErrorAbandonsTheShotAndClosesTheFile)
{
    if (!file_exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fail the writes";
    // A noisy screen compresses badly, so libpng writes far more than one
    // stdio buffer and sees the device's error.
    uint32_t seed = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            seed = seed * 1103515245u + 12345u;
            *pixel_at(x, y) = static_cast<uint16_t>(seed >> 16);
        }
    const int before = open_descriptors();
    const std::string err = standard_error_of(dir.file("stderr.txt"), [] {
        for (int i = 0; i < 3; ++i)
            write_screen_png("/dev/full");
    });
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(err, "") << "a failed screenshot is dropped without a message";
    // And the program goes on: the next shot is whole.
    const std::string path = dir.file("after.png");
    write_screen_png(path.c_str());
    PngImage image;
    EXPECT_TRUE(read_png(path, image));
}

}  // namespace
