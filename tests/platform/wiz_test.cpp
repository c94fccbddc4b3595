// The handheld back end: the game draws straight into the real screen, with
// nothing between its pixels and the display.
#include "platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
