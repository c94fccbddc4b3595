// Start-up: the video and the screen surface, the splash and its wait. (The
// desktop window's scaling is tested with its back end, tests/platform.)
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

}  // namespace
