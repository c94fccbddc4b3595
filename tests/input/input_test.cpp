// The input poll and the loops that wait on it, against the real SDL event
// queue (dummy video driver): joystick buttons and desktop keys pushed with
// SDL_PushEvent, time through the fake clock.
#include "gesture.h"
#include "input/input.h"
#include "platform/platform.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

void push_key(Uint8 type, SDLKey key)
{
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// Pushes one joystick event and polls once, giving the published mask.
int32_t joy(Uint8 type, int button)
{
    push_button(button, type == SDL_JOYBUTTONDOWN);
    InputEvent event;
    poll_input(&event);
    return event.buttons;
}

int32_t key(Uint8 type, SDLKey k)
{
    push_key(type, k);
    InputEvent event;
    poll_input(&event);
    return event.buttons;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_test_screen();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // Let go of every button number, one event per poll.
        for (int b = 0; b < GP2X_BUTTON_COUNT; ++b)
            joy(SDL_JOYBUTTONUP, b);
        touch_reset();
    }
    FakeClock clock;
};

TEST_F(Input, EachButtonNumberPublishesItsBits)
{
    const struct {
        Gp2xButton button;
        int32_t bits;
    } cases[] = {
        {GP2X_BUTTON_UP, 0x1},           {GP2X_BUTTON_UP_LEFT, 0x9},     {GP2X_BUTTON_LEFT, 0x8},
        {GP2X_BUTTON_DOWN_LEFT, 0xC},    {GP2X_BUTTON_DOWN, 0x4},        {GP2X_BUTTON_DOWN_RIGHT, 0x6},
        {GP2X_BUTTON_RIGHT, 0x2},        {GP2X_BUTTON_UP_RIGHT, 0x3},    {GP2X_BUTTON_MENU, 0x100},
        {GP2X_BUTTON_SELECT, 0x200},     {GP2X_BUTTON_L, 0x400},         {GP2X_BUTTON_R, 0x800},
        {GP2X_BUTTON_A, 0x80},           {GP2X_BUTTON_B, 0x20},          {GP2X_BUTTON_X, 0x40},
        {GP2X_BUTTON_Y, 0x10},           {GP2X_BUTTON_VOL_UP, 0x2000},   {GP2X_BUTTON_VOL_DOWN, 0x4000},
        {GP2X_BUTTON_CLICK, 0x1000},
    };
    static_assert(sizeof cases / sizeof cases[0] == GP2X_BUTTON_COUNT, "every button number");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, c.button), c.bits);
        EXPECT_EQ(joy(SDL_JOYBUTTONUP, c.button), 0);
        EXPECT_EQ(button_mask(c.button), c.bits);
    }
}

// Chords of a direction and the diagonals that share it: one event a step,
// each with the mask the poll then publishes.
TEST_F(Input, ADiagonalReleaseKeepsADirectionHeldThroughItsOwnButton)
{
    constexpr Uint8 DOWN = SDL_JOYBUTTONDOWN, UP = SDL_JOYBUTTONUP;
    const struct Step {
        Uint8 type;
        Gp2xButton button;
        int32_t published;
    } steps[] = {
        // Letting go of up-left keeps up, held through its own button.
        {DOWN, GP2X_BUTTON_UP, BTN_UP},
        {DOWN, GP2X_BUTTON_UP_LEFT, BTN_UP | BTN_LEFT},
        {UP, GP2X_BUTTON_UP_LEFT, BTN_UP},
        {UP, GP2X_BUTTON_UP, 0},
        // Two diagonals share up: up stays while either is held.
        {DOWN, GP2X_BUTTON_UP_LEFT, BTN_UP | BTN_LEFT},
        {DOWN, GP2X_BUTTON_UP_RIGHT, BTN_UP | BTN_LEFT | BTN_RIGHT},
        {UP, GP2X_BUTTON_UP_LEFT, BTN_UP | BTN_RIGHT},
        {UP, GP2X_BUTTON_UP_RIGHT, 0},
        // The diagonals' own raw bits never show.
        {DOWN, GP2X_BUTTON_DOWN_LEFT, BTN_DOWN | BTN_LEFT},
        {DOWN, GP2X_BUTTON_DOWN_RIGHT, BTN_DOWN | BTN_LEFT | BTN_RIGHT},
        {UP, GP2X_BUTTON_DOWN_LEFT, BTN_DOWN | BTN_RIGHT},
        {UP, GP2X_BUTTON_DOWN_RIGHT, 0},
    };
    int n = 0;
    for (const Step& step : steps)
        EXPECT_EQ(joy(step.type, step.button), step.published) << "step " << n++;
}

TEST_F(Input, VolumeButtonsAreHeldLikeAnyOther)
{
    EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_VOL_UP), BTN_VOL_UP);
    EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_VOL_DOWN), BTN_VOL_UP | BTN_VOL_DOWN);
    EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_B), BTN_VOL_UP | BTN_VOL_DOWN | BTN_B);
    EXPECT_EQ(joy(SDL_JOYBUTTONUP, GP2X_BUTTON_VOL_UP), BTN_VOL_DOWN | BTN_B);
}

TEST_F(Input, ButtonNumbersFromNineteenOnAreIgnoredButConsumed)
{
    EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_B), BTN_B);
    for (int b : {int(GP2X_BUTTON_COUNT), 20, 31, 32, 255}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, b), BTN_B);
        EXPECT_EQ(joy(SDL_JOYBUTTONUP, b), BTN_B);
        EXPECT_EQ(button_mask(b), 0);
    }
    EXPECT_EQ(button_mask(GP2X_BUTTON_NONE), 0);
    // Each ignored event still takes a poll of its own.
    push_button(40, true);
    push_button(GP2X_BUTTON_B, false);
    InputEvent event;
    EXPECT_EQ(poll_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_B);
    EXPECT_EQ(poll_input(&event), 0);
    EXPECT_EQ(event.buttons, 0);
}

TEST_F(Input, OnePollTakesOneEventAndRepeatsTheMaskWithTheCurrentTime)
{
    push_motion();
    push_button(GP2X_BUTTON_B, true);

    InputEvent event;
    clock.now_ms = 5000;
    EXPECT_EQ(poll_input(&event), 0);   // the motion
    EXPECT_EQ(event.buttons, 0);
    EXPECT_EQ(poll_input(&event), 1);   // the press
    EXPECT_EQ(event.buttons, BTN_B);
    EXPECT_EQ(event.time_us, 5000000);
    clock.now_ms = 5200;
    EXPECT_EQ(poll_input(&event), 1);   // nothing pending: the same mask, later
    EXPECT_EQ(event.buttons, BTN_B);
    EXPECT_EQ(event.time_us, 5200000);
    EXPECT_EQ(event.touch, 0);
    EXPECT_EQ(event.touch_x, 0);
    EXPECT_EQ(event.touch_y, 0);
}

TEST_F(Input, TimeWrapsAtTwoToTheThirtyTwoMicroseconds)
{
    InputEvent event;
    clock.now_ms = 4294967;   // 4294967000 us, just before the wrap
    poll_input(&event);
    EXPECT_EQ(event_time_us(event), 4294967000u);
    clock.now_ms = 4294968;   // 4294968000 us modulo 2^32
    poll_input(&event);
    EXPECT_EQ(event_time_us(event), 704u);
}

TEST_F(Input, WaitEndsOnAHeldButtonAndDrainOnNone)
{
    push_motion();
    push_button(40, true);
    push_button(GP2X_BUTTON_A, true);
    InputEvent event;
    EXPECT_EQ(wait_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_A);

    push_button(GP2X_BUTTON_X, true);
    push_button(GP2X_BUTTON_A, false);
    push_button(GP2X_BUTTON_X, false);
    drain_input();
    EXPECT_EQ(poll_input(&event), 0);
}

// The two waiting loops rest one idle slice after each poll that found no
// event, and never after one that took an event (a burst is read at once,
// also while a button is still held); a lone poll never rests.
TEST_F(Input, WaitAndDrainRestOnlyAfterPollsThatFoundNothing)
{
    struct Case {
        const char* what;
        bool drain;     // drain_input with B held, else wait_input for B
        int motions;    // queued first
        int event_at;   // the poll at which the press (or release) arrives
        int rests;
    } cases[] = {
        {"wait: a burst, then the press", false, 3, 4, 0},
        {"wait: nothing queued", false, 0, 4, 3},
        {"wait: a burst, two empty polls", false, 2, 5, 2},
        {"drain: a burst, then the release", true, 3, 4, 0},
        {"drain: held, nothing queued", true, 0, 3, 2},
        {"drain: a burst, one empty poll", true, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.drain) {
            EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_B), BTN_B);
        }
        for (int i = 0; i < c.motions; ++i)
            push_motion();
        int polls = 0;
        clock.on_reading = [&] {
            if (++polls == c.event_at)
                push_button(GP2X_BUTTON_B, !c.drain);
        };
        clock.sleeps.clear();
        const uint32_t start_ms = clock.now_ms;
        InputEvent event;
        if (c.drain) {
            drain_input();
        } else {
            EXPECT_EQ(wait_input(&event), 1);
        }
        clock.on_reading = nullptr;
        EXPECT_EQ(polls, c.event_at);
        EXPECT_EQ(clock.count(IDLE_SLICE_US), c.rests);
        EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.rests));
        EXPECT_EQ(clock.now_ms - start_ms, c.rests * IDLE_SLICE_US / 1000);
        if (!c.drain) {
            EXPECT_EQ(joy(SDL_JOYBUTTONUP, GP2X_BUTTON_B), 0);
        }
    }
    // Nothing held and nothing queued: the drain ends at its first poll,
    // and a poll on its own never rests.
    clock.sleeps.clear();
    drain_input();
    InputEvent event;
    EXPECT_EQ(poll_input(&event), 0);
    EXPECT_TRUE(clock.sleeps.empty());
}

// poll_with_repeat with a clock that moves on by 1 ms at every poll and by
// the length of every rest: a held button comes back at the first poll more
// than 150 ms after it last did (within one idle slice), a change (a release
// too) comes at once, and with nothing held a poll comes back at the same
// pace, also across the wrap of the microsecond clock.
TEST_F(Input, HeldButtonsComeBackOnlyAfterTheRepeatTime)
{
    const uint32_t slice_us = IDLE_SLICE_US;
    for (uint32_t start : {1000u, 4294900u}) {
        SCOPED_TRACE(start);
        clock.now_ms = start;
        clock.ms_per_reading = 1;
        push_button(GP2X_BUTTON_RIGHT, true);
        InputEvent event;
        int32_t mask = 0;
        uint32_t time = 0;
        // The next report comes with these buttons, between earliest and
        // latest microseconds after since.
        auto next = [&](int32_t buttons, uint32_t since, uint32_t earliest, uint32_t latest) {
            poll_with_repeat(&event, &mask, &time);
            const uint32_t at = event_time_us(event);
            EXPECT_EQ(event.buttons, buttons);
            EXPECT_EQ(mask, buttons);
            EXPECT_EQ(time, at);
            EXPECT_GE(at - since, earliest);
            EXPECT_LE(at - since, latest);
            return at;
        };
        const uint32_t repeat_window = MENU_REPEAT_US + 1000;
        uint32_t at = next(BTN_RIGHT, start * 1000u, 0, 0);   // pressed: a change
        at = next(BTN_RIGHT, at, repeat_window, repeat_window + slice_us);   // held
        at = next(BTN_RIGHT, at, repeat_window, repeat_window + slice_us);
        const uint32_t release_ms = clock.now_ms + 8;
        clock.push_button_at(release_ms, GP2X_BUTTON_RIGHT, false);
        at = next(0, release_ms * 1000u, 0, slice_us);   // let go: at the next poll
        next(0, at, repeat_window, repeat_window + slice_us);   // nothing held: the redraw's pace
    }
}

// Between polls that find nothing the menu and the help viewer rest one idle
// slice; a queued burst is read without rests, and a press ends the wait at
// the poll it arrives at.
TEST_F(Input, RepeatWaitRestsOnlyAfterEmptyPolls)
{
    struct Case {
        const char* what;
        int motions;        // queued first
        int press_at_poll;  // 0: none, the wait ends by the repeat time
        int rests;
    } cases[] = {
        {"nothing held: back after the repeat time", 0, 0,
         static_cast<int>(MENU_REPEAT_US / IDLE_SLICE_US) + 1},
        {"a burst of motions costs no rest", 3, 0,
         static_cast<int>(MENU_REPEAT_US / IDLE_SLICE_US) + 1},
        {"a press after two rests", 0, 3, 2},
        {"a press after a burst and one rest", 2, 4, 1},
        {"a press queued behind a burst", 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.sleeps.clear();
        for (int i = 0; i < c.motions; ++i)
            push_motion();
        if (c.press_at_poll == 1)
            push_button(GP2X_BUTTON_DOWN, true);
        // Without a press, one comes far too late, should the wait never end.
        const int arrival = c.press_at_poll > 0 ? c.press_at_poll : 1000;
        int polls = 0;
        clock.on_reading = [&] {
            if (++polls == arrival && arrival > 1)
                push_button(GP2X_BUTTON_DOWN, true);
        };
        InputEvent event;
        int32_t mask = 0;
        uint32_t time = clock.now_ms * 1000u;   // nothing held, just accepted
        poll_with_repeat(&event, &mask, &time);
        clock.on_reading = nullptr;
        EXPECT_EQ(event.buttons, c.press_at_poll ? BTN_DOWN : 0);
        EXPECT_EQ(clock.count(IDLE_SLICE_US), c.rests);
        EXPECT_EQ(clock.sleeps.size(), static_cast<size_t>(c.rests));
        EXPECT_EQ(pending_events(), 0);
        push_button(GP2X_BUTTON_DOWN, false);
        poll_input(&event);
    }
}

// Closing the desktop window ends the program with status 0.
TEST(InputDeathTest, ClosingTheWindowExitsWithStatusZero)
{
    open_test_screen();
    EXPECT_EXIT(
        {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            InputEvent event;
            for (int i = 0; i < 100; ++i)
                poll_input(&event);
            exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Input, DesktopKeysDeliverTheirButtonNumbers)
{
    if (platform_key_button(SDLK_b) < 0)
        GTEST_SKIP() << "this back end has no keyboard";
    struct Case {
        SDLKey key;
        int32_t mask;
    };
    const Case cases[] = {
        {SDLK_UP, BTN_UP},       {SDLK_KP8, BTN_UP},
        {SDLK_LEFT, BTN_LEFT},   {SDLK_KP4, BTN_LEFT},
        {SDLK_DOWN, BTN_DOWN},   {SDLK_KP2, BTN_DOWN},
        {SDLK_RIGHT, BTN_RIGHT}, {SDLK_KP6, BTN_RIGHT},
        {SDLK_KP7, BTN_UP | BTN_LEFT},    {SDLK_KP9, BTN_UP | BTN_RIGHT},
        {SDLK_KP1, BTN_DOWN | BTN_LEFT},  {SDLK_KP3, BTN_DOWN | BTN_RIGHT},
        {SDLK_b, BTN_B},         {SDLK_RETURN, BTN_B},
        {SDLK_KP_ENTER, BTN_B},  {SDLK_SPACE, BTN_B},
        {SDLK_x, BTN_X},         {SDLK_a, BTN_A},         {SDLK_y, BTN_Y},
        {SDLK_ESCAPE, BTN_MENU}, {SDLK_m, BTN_MENU},
        {SDLK_TAB, BTN_SELECT},  {SDLK_BACKSPACE, BTN_SELECT},
        {SDLK_l, BTN_L},         {SDLK_PAGEUP, BTN_L},
        {SDLK_r, BTN_R},         {SDLK_PAGEDOWN, BTN_R},
        {SDLK_KP_PLUS, BTN_VOL_UP}, {SDLK_KP_MINUS, BTN_VOL_DOWN},
        {SDLK_c, BTN_CLICK},
        {SDLK_q, 0},             {SDLK_F1, 0},            {SDLK_LSHIFT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(key(SDL_KEYDOWN, c.key), c.mask);
        EXPECT_EQ(key(SDL_KEYUP, c.key), 0);
    }
}

TEST_F(Input, KeysAndJoystickButtonsShareOneRawBitPerNumber)
{
    if (platform_key_button(SDLK_b) < 0)
        GTEST_SKIP() << "this back end has no keyboard";
    // Keypad 7 is button 1 (up-left); the arrow is button 0 (up).
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_UP), BTN_UP);
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_KP7), BTN_UP | BTN_LEFT);
    EXPECT_EQ(key(SDL_KEYUP, SDLK_KP7), BTN_UP);
    // B through the keyboard, let go through the joystick: the same number.
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_SPACE), BTN_UP | BTN_B);
    EXPECT_EQ(joy(SDL_JOYBUTTONUP, GP2X_BUTTON_B), BTN_UP);
    EXPECT_EQ(key(SDL_KEYUP, SDLK_UP), 0);
}

// A release can be lost (SDL's queue full while nothing polls): once a poll
// finds no event, a held button is asked of its device. The events here are
// pushed, not typed, so the keyboard's own state has the key up: the key's
// button is let go at the first empty poll. No joystick is open under the
// dummy driver, so nothing can tell about a joystick button, which stays.
TEST_F(Input, AKeyWhoseReleaseWasLostIsLetGoAtTheNextEmptyPoll)
{
    if (platform_key_button(SDLK_b) < 0)
        GTEST_SKIP() << "this back end has no keyboard";
    push_key(SDL_KEYDOWN, SDLK_b);
    push_button(GP2X_BUTTON_LEFT, true);
    InputEvent event;
    EXPECT_EQ(poll_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_B);
    EXPECT_EQ(poll_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_B | BTN_LEFT) << "an event was taken: nothing is asked";
    EXPECT_EQ(poll_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_LEFT) << "the key is up";
    EXPECT_EQ(poll_input(&event), 1);
    EXPECT_EQ(event.buttons, BTN_LEFT);
}

TEST_F(Input, AButtonNoDeviceCanTellAboutStaysHeldAcrossEmptyPolls)
{
    EXPECT_EQ(joy(SDL_JOYBUTTONDOWN, GP2X_BUTTON_B), BTN_B);
    InputEvent event;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(poll_input(&event), 1);
        EXPECT_EQ(event.buttons, BTN_B);
    }
    EXPECT_EQ(joy(SDL_JOYBUTTONUP, GP2X_BUTTON_B), 0);
}

}  // namespace
