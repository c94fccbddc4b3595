// The screen surface primitives on a real SDL surface.
#include "display/display.h"

#include "core/core.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_test_screen();
        // count_set takes 0 as untouched, so every test has to start from an all-zero screen.
        fill_screen(0);
    }

    // Pixels that are not 0, as a count, each checked against `expected`.
    int count_set(bool (*expected)(int x, int y))
    {
        // The predicate only catches pixels outside the shape; callers must also compare the
        // returned count with the shape's size to catch gaps within it.
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (*pixel_at(x, y) != 0) {
                    ++n;
                    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a
                    // value and cannot be used in a function that returns int.
                    EXPECT_TRUE(expected(x, y)) << "stray pixel at " << x << "," << y;
                }
        return n;
    }
};

TEST_F(Screen, IsTheSixteenBitSurfaceTheGameDrawsInto)
{
    ASSERT_NE(game.screen, nullptr);
    EXPECT_EQ(game.screen->w, 320);
    EXPECT_EQ(game.screen->h, 240);
    EXPECT_EQ(game.screen->format->BitsPerPixel, 16);
    EXPECT_EQ(pixel_at(0, 0), static_cast<uint16_t*>(game.screen->pixels));
    // Holds only if rows follow each other without padding, 320 pixels apart.
    EXPECT_EQ(pixel_at(319, 239) - pixel_at(0, 0), 320 * 239 + 319);
}

TEST_F(Screen, BoxCoversExactlyItsBorder)
{
    // Width and height are distances to the far edge, which is drawn too: x runs 10..310 and y
    // 55..156. That makes two rows of 301 and two columns of 100 between them, 802 pixels.
    draw_rect(10, 55, 300, 101, 0xFFFF);
    EXPECT_EQ(count_set([](int x, int y) {
                  return ((x == 10 || x == 310) && y >= 55 && y <= 156) ||
                         ((y == 55 || y == 156) && x >= 10 && x <= 310);
              }),
              802);
}

TEST_F(Screen, ZeroWidthIsAVerticalLine)
{
    draw_rect(10, 56, 0, 100, 0x1234);
    EXPECT_EQ(count_set([](int x, int y) { return x == 10 && y >= 56 && y <= 156; }), 101);
    EXPECT_EQ(*pixel_at(10, 100), 0x1234);
}

TEST_F(Screen, ZeroSizeIsOnePixel)
{
    // The screen's last pixel, so one step further right or down would leave the surface.
    draw_rect(319, 239, 0, 0, 0x8001);
    EXPECT_EQ(count_set([](int x, int y) { return x == 319 && y == 239; }), 1);
}

TEST_F(Screen, OnlyTheLowSixteenBitsAreStored)
{
    draw_rect(0, 0, 0, 0, 0xABCD1234u);
    EXPECT_EQ(*pixel_at(0, 0), 0x1234);
}

TEST_F(Screen, ColoursAreCutToEightBitsAComponent)
{
    // Only the low eight bits count: -1 becomes 255 and 256 becomes 0, with no clamping.
    EXPECT_EQ(map_rgb(255, -1, 0), map_rgb(255, 255, 0));
    EXPECT_EQ(map_rgb(256, 0, 0), map_rgb(0, 0, 0));
    EXPECT_EQ(map_rgb(0, 0, 0), 0u);
    EXPECT_EQ(map_rgb(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(map_rgb(255, 0, 0), 0xF800u);
}

TEST_F(Screen, ColoursAreTheLibrarysMapping)
{
    const SDL_PixelFormat* format = game.screen->format;
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        const Uint8 c = static_cast<Uint8>(v), d = static_cast<Uint8>(255 - v);
        EXPECT_EQ(map_rgb(v, 0, 0), SDL_MapRGB(format, c, 0, 0));
        EXPECT_EQ(map_rgb(0, v, 0), SDL_MapRGB(format, 0, c, 0));
        EXPECT_EQ(map_rgb(0, 0, v), SDL_MapRGB(format, 0, 0, c));
        EXPECT_EQ(map_rgb(v, 255 - v, v), SDL_MapRGB(format, c, d, c));
    }
}

TEST_F(Screen, BlackFillClearsEveryPixel)
{
    // Starts from all white, so that the black fill has something to clear.
    fill_screen(0xFFFF);
    EXPECT_EQ(count_set([](int, int) { return true; }), 320 * 240);
    fill_screen(map_rgb(0, 0, 0));
    EXPECT_EQ(count_set([](int, int) { return false; }), 0);
}

TEST_F(Screen, FlipPresentsWithoutError)
{
    EXPECT_EQ(flip(), 0);
}

}  // namespace
