// Surroundings of the shell's tests: text looked for on the screen, and a
// clean start for every test.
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
