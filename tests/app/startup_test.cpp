// Start-up: the video and the screen surface, the splash and its wait, and
// the desktop window that shows the game's surface scaled.
#include "app_env.h"

#include "display/display.h"
#include "platform/platform.h"

namespace {

struct Splash : ShellTest {};

TEST_F(Splash, EndsAtOnceOnXOrSelectAndWaitsFiveSecondsOtherwise)
{
    struct Case {
        int pressed;   // -1: nothing
        int pauses;
    } cases[] = {
        {button::X, 0}, {button::SELECT, 0}, {-1, 50}, {button::B, 50}, {button::MENU, 50},
    };
    for (const Case& c : cases) {
        SetUp();
        clock.sleeps.clear();
        if (c.pressed >= 0)
            push_button(c.pressed, true);
        show_splash();
        EXPECT_EQ(clock.count(100000), c.pauses) << "button " << c.pressed;
        EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.pauses));
    }
}

// init_video opens the video itself, so these run without the test screen.
struct Video : ::testing::Test {
    FakeClock clock;
    TempDir dir{true};
    WorkingDir here{dir.path};
};

TEST_F(Video, OpensThe16BitScreenAndShowsTheSplash)
{
    game.screen = nullptr;
    ASSERT_EQ(init_video(), 1);
    ASSERT_NE(game.screen, nullptr);
    EXPECT_EQ(game.screen->w, 320);
    EXPECT_EQ(game.screen->h, 240);
    EXPECT_EQ(game.screen->format->BitsPerPixel, 16);
    EXPECT_EQ(game.screen->pitch, 640);
    EXPECT_EQ(game.font, font_6x10);
    EXPECT_EQ(glyph_width, 6);
    EXPECT_EQ(clock.count(100000), 50);
    // The desktop keeps the pointer, which stands for the stylus.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), platform_pointer_visible() ? SDL_ENABLE : SDL_DISABLE);
}

TEST_F(Video, WindowShowsTheGameScaledAndClicksMapBack)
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
