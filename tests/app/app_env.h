// Surroundings of the shell's tests: the console's buttons pressed through
// the real SDL event queue, and a clean start for every test.
#pragma once
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline void push_button(int number, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(number);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A press and its release, one after the other in the queue.
inline void push_press(int number)
{
    push_button(number, true);
    push_button(number, false);
}

// A pointer motion: an event that changes nothing the game reads.
inline void push_motion()
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&event);
}

inline int pending_events()
{
    SDL_PumpEvents();
    SDL_Event events[256];
    return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

// Whether text was drawn at (x, y) in colour: every pixel that its 6x10
// glyphs set has that colour. (The pixels around them show the backdrop.)
inline ::testing::AssertionResult text_drawn(int x, int y, const std::string& text, uint32_t colour)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k) {
                if (!(font_6x10[code * 10 + r] & (1 << (5 - k))))
                    continue;
                const int px = x + 6 * static_cast<int>(i) + k, py = y + r;
                if (*pixel_at(px, py) != static_cast<uint16_t>(colour))
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px
                           << ", " << py << ") of '" << text[i] << "' is 0x" << std::hex
                           << *pixel_at(px, py) << ", not 0x" << colour;
            }
    }
    return ::testing::AssertionSuccess();
}

// A clock for the repeat rules: every reading moves it on by one millisecond,
// every sleep (an idle slice too) by its length, and a button event given to
// press_at is pushed into SDL's queue when its time comes (the poll that
// reads the clock then takes it). Installed while the object lives.
struct SteppingClock {
    explicit SteppingClock(uint32_t start_ms)
    {
        now_ms = start_ms;
        script.clear();
        ClockHooks hooks = {ticks, sleep, sleep};
        set_clock_hooks(&hooks);
    }
    ~SteppingClock() { set_clock_hooks(nullptr); }
    void press_at(uint32_t ms, int number, bool down) { script.push_back({ms, number, down}); }

    struct Step {
        uint32_t ms;
        int number;
        bool down;
    };
    static inline uint32_t now_ms = 0;
    static inline std::vector<Step> script;
    static uint32_t ticks()
    {
        for (auto step = script.begin(); step != script.end();) {
            if (step->ms <= now_ms) {
                push_button(step->number, step->down);
                step = script.erase(step);
            } else {
                ++step;
            }
        }
        return now_ms++;
    }
    static void sleep(uint32_t us) { now_ms += us / 1000; }
};

// No event pending and no button held in the input poll, whatever an earlier
// test left behind (nothing can be, before SDL is up).
inline void release_all_buttons()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    for (int n = 0; n < GP2X_BUTTON_COUNT; ++n)
        push_button(n, false);
    InputEvent input;
    for (int n = 0; n < GP2X_BUTTON_COUNT; ++n)
        poll_input(&input);
}

// Every test starts in a copy of the shipped files, on the dummy screen with no event pending, no button
// held, the defaults set and a new game, the game's view installed as at
// start-up, and the shell's state as at start.
struct ShellTest : InRunFolder {
    void SetUp() override
    {
        open_test_screen();
        select_font_6x10();
        install_game_view();
        release_all_buttons();
        game.game_mode = MODE_HUMAN_VS_CPU;
        game.game_rules = RULES_AWARI;
        game.level = 1;
        game.init_stones = 4;
        game.screenshot_requested = 0;
        player_aids = 0;
        new_game();
        redraw_needed = 1;
        menu_selection = MENU_BACK;
        game_loop_start();
    }
};
