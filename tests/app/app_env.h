// Surroundings of the shell's tests: the console's buttons pressed through
// the real SDL event queue, and a clean start for every test.
#pragma once
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

// GP2X button numbers.
namespace button {
constexpr int UP = 0, LEFT = 2, DOWN = 4, RIGHT = 6, UP_RIGHT = 7, MENU = 8, SELECT = 9, L = 10,
              A = 12, B = 13, X = 14;
}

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

inline int pending_events()
{
    SDL_PumpEvents();
    SDL_Event events[256];
    return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

// Every test starts in a copy of the shipped files, on the dummy screen with no event pending, no button
// held, the defaults set and a new game, and the shell's state as at start.
struct ShellTest : ::testing::Test {
    void SetUp() override
    {
        open_test_screen();
        select_font_6x10();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        for (int n = 0; n <= 18; ++n)
            push_button(n, false);
        InputEvent input;
        for (int n = 0; n <= 18; ++n)
            poll_input(&input);
        game.game_mode = MODE_HUMAN_VS_CPU;
        game.game_rules = RULES_AWARI;
        game.level = 1;
        game.init_stones = 4;
        game.screenshot_requested = 0;
        new_game();
        redraw_needed = 1;
        menu_selection = MENU_BACK;
        game_loop_start();
    }
    FakeClock clock;
    TempDir dir{true};   // the shipped pictures and texts, the working directory
    WorkingDir here{dir.path};
};
