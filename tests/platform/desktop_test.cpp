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
using DesktopWindow = InRunFolder;

TEST_F(DesktopWindow, ShowsTheGameScaledAndClicksMapBack)
{
    game.screen = nullptr;
    ASSERT_EQ(init_video(), 1);
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_NE(window, nullptr);
    const int scale = window->w / 320;
    ASSERT_GE(scale, 2);
    EXPECT_EQ(window->w, 320 * scale);
    EXPECT_EQ(window->h, 240 * scale);

    fill_screen(map_rgb(0, 0, 0));
    const uint32_t red = map_rgb(255, 0, 0);
    *pixel_at(3, 4) = static_cast<uint16_t>(red);
    *pixel_at(319, 239) = static_cast<uint16_t>(red);
    flip();
    auto window_pixel = [&](int x, int y) {
        Uint8* p = static_cast<Uint8*>(window->pixels) + y * window->pitch +
                   x * window->format->BytesPerPixel;
        Uint32 value = 0;
        memcpy(&value, p, window->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, window->format, &r, &g, &b);
        return r > 200 && g < 50 && b < 50;
    };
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

}  // namespace
