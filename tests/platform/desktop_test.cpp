// The desktop back end: the window shows the game's 320x240 surface scaled by
// a whole number, and a click maps back to the game pixel under it.
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "platform/platform.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// init_video opens the video itself, as start-up does.
struct DesktopWindow : InRunFolder {
    void SetUp() override
    {
        game.screen = nullptr;
        ASSERT_EQ(init_video(), 1);
        window = SDL_GetVideoSurface();
        ASSERT_NE(window, nullptr);
        scale = window->w / 320;
    }
    // The colour of a window pixel, each component as 1 when above half.
    int window_colour(int x, int y) const
    {
        Uint8* p = static_cast<Uint8*>(window->pixels) + y * window->pitch +
                   x * window->format->BytesPerPixel;
        Uint32 value = 0;
        memcpy(&value, p, window->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, window->format, &r, &g, &b);
        return (r > 128) << 2 | (g > 128) << 1 | (b > 128);
    }
    static constexpr int RED = 4, GREEN = 2, BLUE = 1;
    SDL_Surface* window = nullptr;
    int scale = 1;
};

TEST_F(DesktopWindow, ShowsTheGameScaledAndClicksMapBack)
{
    ASSERT_GE(scale, 2);
    EXPECT_EQ(window->w, 320 * scale);
    EXPECT_EQ(window->h, 240 * scale);

    fill_screen(map_rgb(0, 0, 0));
    const uint32_t red = map_rgb(255, 0, 0);
    *pixel_at(3, 4) = static_cast<uint16_t>(red);
    *pixel_at(319, 239) = static_cast<uint16_t>(red);
    flip();
    auto window_pixel = [&](int x, int y) { return window_colour(x, y) == RED; };
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
            EXPECT_TRUE(window_pixel(3 * scale + dx, 4 * scale + dy));
            EXPECT_TRUE(window_pixel(319 * scale + dx, 239 * scale + dy));
        }
    EXPECT_FALSE(window_pixel(3 * scale - 1, 4 * scale));
    EXPECT_FALSE(window_pixel(4 * scale, 4 * scale));
    EXPECT_FALSE(window_pixel(3 * scale, 5 * scale));

    struct Case {
        int wx, wy, x, y;
    } cases[] = {
        {0, 0, 0, 0},
        {3 * scale, 4 * scale, 3, 4},
        {3 * scale + scale - 1, 4 * scale + scale - 1, 3, 4},
        {320 * scale - 1, 240 * scale - 1, 319, 239},
    };
    for (const Case& c : cases) {
        int x = c.wx, y = c.wy;
        platform_window_to_screen(&x, &y);
        EXPECT_EQ(x, c.x) << c.wx;
        EXPECT_EQ(y, c.y) << c.wy;
    }
}

// A frame that the window shows already is not presented again; the next
// changed frame is presented whole.
TEST_F(DesktopWindow, AnUnchangedFrameIsNotPresentedAgain)
{
    // The window pixel at the top left of a game pixel's square.
    auto shown = [&](int x, int y) { return window_colour(x * scale, y * scale); };
    fill_screen(map_rgb(0, 0, 255));
    flip();
    EXPECT_EQ(shown(100, 100), BLUE);
    // Paint the window behind the game's back: presenting the same frame
    // leaves it so.
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 255, 0));
    flip();
    EXPECT_EQ(shown(100, 100), GREEN);
    *pixel_at(0, 0) = static_cast<uint16_t>(map_rgb(255, 0, 0));
    flip();
    EXPECT_EQ(shown(0, 0), RED);
    EXPECT_EQ(shown(100, 100), BLUE);
    EXPECT_EQ(shown(319, 239), BLUE);
}

// A player never gets a window that nobody sees: on the dummy driver the
// screen does not open, unless the tests' own switch asks for it.
TEST_F(InRunFolder, TheDummyVideoDriverIsRefusedButForTheTests)
{
    game.screen = nullptr;
    platform_allow_hidden_video(0);
    EXPECT_EQ(init_video(), 0);
    EXPECT_STREQ(SDL_GetError(), "the video driver dummy shows nothing");
    EXPECT_EQ(game.screen, nullptr);
    platform_allow_hidden_video(1);
    EXPECT_EQ(init_video(), 1);
    EXPECT_NE(game.screen, nullptr);
}

}  // namespace
