// Start-up: the video and the screen surface, the splash and its wait (which
// X, Select or a tap ends), what saves cut short left behind. (The desktop
// window's scaling is tested with its back end, tests/platform.)
#include "app_env.h"

#include "display/display.h"
#include "platform/platform.h"
#include "support/board.h"

#include <sys/stat.h>
#include <cstdlib>
#include <vector>

namespace {

struct SplashCase {
    int pressed;   // GP2X_BUTTON_NONE: nothing
    int pauses;
};

struct Splash : ShellTest, ::testing::WithParamInterface<SplashCase> {};

TEST_P(Splash, EndsAtOnceOnXOrSelectAndWaitsFiveSecondsOtherwise)
{
    const SplashCase& c = GetParam();
    if (c.pressed != GP2X_BUTTON_NONE)
        push_button(c.pressed, true);
    show_splash();
    EXPECT_EQ(clock.count(100000), c.pauses);
    EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.pauses));
}

INSTANTIATE_TEST_SUITE_P(Buttons, Splash,
                         ::testing::Values(SplashCase{GP2X_BUTTON_X, 0}, SplashCase{GP2X_BUTTON_SELECT, 0},
                                           SplashCase{GP2X_BUTTON_NONE, 50}, SplashCase{GP2X_BUTTON_B, 50},
                                           SplashCase{GP2X_BUTTON_MENU, 50}));

// The stylus on the splash: down at its first poll and lifted after `lifted`
// pauses of 100 ms (0: never). A tap (shorter than 400 ms, still) leaves it
// at the poll that reads the lift; a hold, a drag or a long press does not.
struct SplashTouchCase {
    int lifted;
    int moved_x;   // how far right the stylus goes after the first pause
    int pauses;
};

struct SplashTouch : ShellTest, ::testing::WithParamInterface<SplashTouchCase> {};

TEST_P(SplashTouch, EndsAtATapOnly)
{
    const SplashTouchCase& c = GetParam();
    FakeStylus stylus;
    stylus.touch(100, 100);
    int pauses = 0;
    clock.on_sleep = [&](uint32_t) {
        if (++pauses == 1)
            stylus.x += c.moved_x;
        if (pauses == c.lifted)
            stylus.lift();
    };
    show_splash();
    EXPECT_EQ(clock.count(100000), c.pauses);
    EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.pauses));
}

INSTANTIATE_TEST_SUITE_P(Stylus, SplashTouch,
                         ::testing::Values(SplashTouchCase{2, 0, 2}, SplashTouchCase{3, 0, 3},
                                           SplashTouchCase{3, 9, 3}, SplashTouchCase{3, 40, 50},
                                           SplashTouchCase{5, 0, 50}, SplashTouchCase{0, 0, 50}));

// The view start-up installs for the rules: every step of a move is drawn as
// the board then stands before its pause, and the end of a game is drawn.
struct GameView : ShellTest {
    std::vector<uint16_t> screen_now() const
    {
        const uint16_t* p = pixel_at(0, 0);
        return std::vector<uint16_t>(p, p + SCREEN_WIDTH * SCREEN_HEIGHT);
    }
    // Whether the screen shows what draw_game makes of the record now.
    bool shows_the_board()
    {
        const std::vector<uint16_t> shown = screen_now();
        draw_game();
        return screen_now() == shown;
    }
};

TEST_F(GameView, EveryStepIsDrawnBeforeItsPause)
{
    // A Mancala capture: two stones sown, then the last pit and the opposite
    // one emptied, each a step of its own.
    set_position({RULES_MANCALA, SOUTH, 0, {0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}});
    game.cursor[SOUTH] = 1;
    fill_screen(0);
    int drawn_at_pause = 0;
    clock.on_sleep = [&](uint32_t) { drawn_at_pause += shows_the_board(); };
    ASSERT_EQ(play_cursor_move(), 1);
    EXPECT_EQ(clock.count(SOW_DELAY_US), 4);
    EXPECT_EQ(clock.sleeps.size(), 4u);
    EXPECT_EQ(drawn_at_pause, 4);
}

TEST_F(GameView, EveryEndOfGameCallIsDrawnWithoutAPause)
{
    // South's row is empty: the first call tallies and draws the board as it
    // stood before the game was marked over; later calls draw it as it ends.
    set_position({RULES_AWARI, SOUTH, 0, {0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 4, 0}, {0, 0}});
    fill_screen(0);
    finish_game();
    const std::vector<uint16_t> first = screen_now();
    game.game_over = GAME_PLAYING;
    EXPECT_TRUE(shows_the_board());
    game.game_over = GAME_OVER;
    for (int call = 1; call < 3; ++call) {
        fill_screen(0);
        finish_game();
        EXPECT_TRUE(shows_the_board()) << "call " << call;
        EXPECT_NE(screen_now(), first) << "the status line now reads GAME OVER";
    }
    EXPECT_TRUE(clock.sleeps.empty());
}

// init_video opens the video itself, so these run without the test screen.
struct Video : InRunFolder {
    void SetUp() override { release_all_buttons(); }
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
    // The touchscreen is read through the mouse state: its motions never queue.
    EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);
    // The desktop keeps the pointer, which stands for the stylus.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), platform_pointer_visible() ? SDL_ENABLE : SDL_DISABLE);
}

// What a game killed while saving left of each file it saves goes; a
// temporary name of a file the game never writes stays.
TEST_F(InRunFolder, TheLeftoversOfSavesCutShortGo)
{
    mkdir("scr", 0755);
    const int killed = killed_while_writing({SETTINGS_FILE, KEPT_GAME_FILE, "./scr/screenshot_0.png",
                                             "./scr/screenshot_9.png", "./scr/screenshot_9.png", "./help.txt"},
                                            1000);
    ASSERT_GT(killed, 0);
    const std::string k = std::to_string(killed);
    const std::string left[] = {"mancala.cfg." + k + "-0.tmp", "mancala.game." + k + "-0.tmp",
                                "scr/screenshot_0.png." + k + "-0.tmp", "scr/screenshot_9.png." + k + "-0.tmp",
                                "scr/screenshot_9.png." + k + "-1.tmp"};
    for (const std::string& name : left)
        ASSERT_TRUE(file_exists(name)) << name;
    remove_save_leftovers();
    for (const std::string& name : left)
        EXPECT_FALSE(file_exists(name)) << name;
    EXPECT_EQ(temporary_files("."), "help.txt." + k + "-0.tmp ");
}

// Variety off leaves rand() as the design has it, never seeded; on, start-up
// seeds it from the clock's date and ticks, so runs at other times draw
// otherwise, and the same time draws the same.
TEST_F(ShellTest, VarietySeedsTheDrawsFromTheClockOnlyWhenOn)
{
    const auto draws_after_start = [this](int vary, int64_t date) {
        srand(1);   // the draws of a program that never seeds
        vary_setting = vary;
        clock.date_seconds = date;
        seed_variety();
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back(rand());
        return draws;
    };
    srand(1);
    std::vector<int> unseeded;
    for (int i = 0; i < 8; ++i)
        unseeded.push_back(rand());
    EXPECT_EQ(draws_after_start(0, 1700000000), unseeded);
    EXPECT_EQ(draws_after_start(0, 1800000000), unseeded);
    const std::vector<int> one_run = draws_after_start(1, 1700000000);
    EXPECT_NE(one_run, unseeded);
    EXPECT_NE(draws_after_start(1, 1700000060), one_run);
    EXPECT_EQ(draws_after_start(1, 1700000000), one_run);
}

}  // namespace
