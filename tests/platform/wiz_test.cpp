// The handheld back end: the game draws straight into the real screen, with
// nothing between its pixels and the display.
#include "platform/pictures.h"
#include "platform/platform.h"
#include "png/png_files.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class WizScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = platform_open_screen();
        ASSERT_NE(screen, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    static SDL_Surface* screen;
};
SDL_Surface* WizScreen::screen = nullptr;

TEST_F(WizScreen, IsTheVideoSurfaceItselfAt320x240x16)
{
    EXPECT_EQ(screen, SDL_GetVideoSurface()) << "the game must draw into the display, not a copy";
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    EXPECT_EQ(screen->format->BytesPerPixel, 2);
}

TEST_F(WizScreen, PresentingShowsThePixelsAsDrawn)
{
    // A pixel drawn and presented stays exactly as written: no scaling pass
    // rewrites the surface.
    SDL_LockSurface(screen);
    Uint16* row = static_cast<Uint16*>(screen->pixels);
    row[0] = 0xF800;
    row[319] = 0x07E0;
    SDL_UnlockSurface(screen);
    EXPECT_EQ(platform_present(screen), 0);
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    row = static_cast<Uint16*>(screen->pixels);
    EXPECT_EQ(row[0], 0xF800);
    EXPECT_EQ(row[319], 0x07E0);
}

TEST_F(WizScreen, TouchPositionsAreScreenPixels)
{
    const int points[][2] = {{0, 0}, {319, 239}, {160, 120}};
    for (const auto& p : points) {
        int x = p[0], y = p[1];
        platform_window_to_screen(&x, &y);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
    }
}

// A picture of one colour, 4 bytes a pixel.
void write_rgba_png(const std::string& path, int side)
{
    Image image{side, side, 4, std::vector<uint8_t>(size_t(side) * side * 4, 200)};
    ASSERT_TRUE(write_png(path, image));
}

// What a child process saw loading pictures against the budget (the
// budget is the whole run's, so the test's own stays untouched): a 1 MiB
// picture, then 4 MiB ones of 1024 x 1024 until one is refused, then 1 MiB
// again.
std::string load_until_refused(const std::string& small, const std::string& large)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        std::string seen;
        size_t left = pictures_budget_left();
        const auto load = [&](const std::string& path) {
            const bool loaded = load_picture(path.c_str()) != nullptr;
            seen += std::string(loaded ? "+" : "-") + std::to_string((left - pictures_budget_left()) >> 20);
            left = pictures_budget_left();
            return loaded;
        };
        load(small);
        while (load(large) && seen.size() < 64) {
        }
        load(small);
        seen += " left " + std::to_string(left >> 20);
        (void)!write(fds[1], seen.data(), seen.size());
        _exit(0);
    }
    close(fds[1]);
    std::string seen;
    char buffer[128];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return seen;
}

// The console's 64 MB hold every picture of the shipped game many times
// over, but not every picture at the largest size: the budget takes what
// fits, by decoded bytes, and refuses the rest as missing pictures, which
// take nothing.
TEST(WizPictures, LoadWithinTheBudgetAndNoFurther)
{
    TempDir dir;
    const std::string small = dir.file("small.png"), large = dir.file("large.png");
    write_rgba_png(small, 512);
    write_rgba_png(large, 1024);
    ASSERT_FALSE(HasFatalFailure());
    // Whatever the other tests of this program loaded first has taken a few
    // bytes already.
    constexpr size_t MIB = 1 << 20;
    const size_t left = pictures_budget_left();
    const size_t large_ones = (left - MIB) / (4 * MIB);
    std::string expected = "+1";
    for (size_t i = 0; i < large_ones; ++i)
        expected += "+4";
    expected += "-0+1 left " + std::to_string((left - MIB - large_ones * 4 * MIB - MIB) >> 20);
    EXPECT_EQ(load_until_refused(small, large), expected);
    EXPECT_GE(left, 20 * MIB) << "the budget holds the shipped pictures many times over";
}

}  // namespace
