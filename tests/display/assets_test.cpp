// The pictures that ship with the game, as the game reads them.
#include "display/display.h"

#include "core/core.h"
#include "png/png_files.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string ASSETS = MANCALA_ASSETS_DIR;

std::string stone_file(int k)
{
    char name[64];
    snprintf(name, sizeof name, "images/stone%02d-50x50.png", k);
    return name;
}

TEST(ShippedPictures, HaveTheirSizesAndFormats)
{
    struct Case {
        std::string file;
        int w, h;
        bool rgb_only;   // read three bytes a pixel as red, green, blue
    };
    std::vector<Case> cases = {
        {"splash.png", 320, 240, true},     {"board.png", 320, 240, true},
        {"background.png", 320, 240, true}, {"help.png", 320, 240, true},
        {"images/down-12x12.png", 12, 12, false}, {"images/up-12x12.png", 12, 12, false},
        {"icon.png", 32, 32, false},
    };
    for (int k = 0; k <= 10; ++k)
        cases.push_back({stone_file(k), 50, 50, false});
    for (const Case& c : cases) {
        PngFormat format;
        ASSERT_TRUE(read_png_format(ASSETS + "/" + c.file, format)) << c.file;
        EXPECT_FALSE(read_png(ASSETS + "/" + c.file).empty()) << c.file;
        EXPECT_EQ(format.width, uint32_t(c.w)) << c.file;
        EXPECT_EQ(format.height, uint32_t(c.h)) << c.file;
        EXPECT_EQ(format.bit_depth, 8) << c.file;
        if (c.rgb_only) {
            EXPECT_EQ(format.colour_type, PNG_COLOR_TYPE_RGB) << c.file;
            EXPECT_FALSE(format.has_trns) << c.file;
        }
    }
}

// The empty pit lies under every other pit picture, so those must let it
// show through around their stones.
TEST(ShippedPictures, StonesLetTheEmptyPitShowThrough)
{
    PngFormat empty;
    ASSERT_TRUE(read_png_format(ASSETS + "/" + stone_file(0), empty));
    EXPECT_EQ(empty.colour_type, PNG_COLOR_TYPE_RGB);   // the pit itself is solid
    for (int k = 1; k <= 10; ++k) {
        PngFormat format;
        ASSERT_TRUE(read_png_format(ASSETS + "/" + stone_file(k), format));
        ASSERT_EQ(format.colour_type, PNG_COLOR_TYPE_RGBA) << k;
        const Image image = read_png(ASSETS + "/" + stone_file(k));
        ASSERT_EQ(image.channels, 4) << k;
        int clear = 0, solid = 0;
        for (int i = 0; i < 50 * 50; ++i) {
            clear += image.pixels[4 * i + 3] == 0;
            solid += image.pixels[4 * i + 3] == 255;
        }
        EXPECT_GT(clear, 50 * 50 / 3) << k;     // much of the cell is the pit below
        EXPECT_GT(solid, 60 * k) << k;          // each stone covers a fair area
        EXPECT_EQ(image.at(0, 0)[3], 0) << k;
    }
}

class ShippedAssets : public ::testing::Test {
protected:
    TempDir dir{true};
    WorkingDir cwd{dir.path};

    void SetUp() override
    {
        open_test_screen();
        select_font_6x10();
        game.help_image = game.background_image = nullptr;
        help_load_pending = background_load_pending = 1;
    }
};

// Text is printed on the menu and help backdrops by reading the picture's
// bytes: they must give the colours the screen shows.
TEST_F(ShippedAssets, BackdropsReadUnderTextAsTheyShow)
{
    for (void (*draw)() : {draw_help_backdrop, draw_background}) {
        fill_screen(0);
        draw();
        ASSERT_NE(game.text_backdrop, nullptr);
        EXPECT_EQ(game.text_backdrop->format->BytesPerPixel, 3);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                ASSERT_EQ(*pixel_at(x, y), backdrop_colour_at(x, y)) << x << "," << y;
    }
}

// Text in the menu's colours stands out from the backdrops everywhere it may
// be printed: the picture stays dark.
TEST_F(ShippedAssets, BackdropsStayDarkUnderText)
{
    struct Area {
        void (*draw)();
        int x0, y0, x1, y1;
    } areas[] = {{draw_help_backdrop, 0, 0, 318, 240}, {draw_background, 10, 15, 232, 155},
                 {draw_background, 140, 100, 262, 110}};
    for (const Area& a : areas) {
        a.draw();
        const SDL_Surface* picture = game.text_backdrop;
        double brightest = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + 3 * x;
                brightest = std::max(brightest, 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
            }
        EXPECT_LT(brightest, 70.0);
    }
}

}  // namespace
