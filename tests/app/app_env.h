// Surroundings of the shell's tests: text looked for on the screen, and a
// clean start for every test.
#pragma once
#include "ai/ai.h"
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

// The touchscreen through the input poll's seam: the stylus is down at (x, y)
// while down holds. Installed while the object lives.
struct FakeStylus {
    FakeStylus() { active() = this; set_touch_reader(read); }
    ~FakeStylus() { set_touch_reader(nullptr); active() = nullptr; }
    bool down = false;
    int x = 0, y = 0;
    void touch(int at_x, int at_y) { down = true; x = at_x; y = at_y; }
    void lift() { down = false; }

private:
    static FakeStylus*& active()
    {
        static FakeStylus* stylus = nullptr;
        return stylus;
    }
    static int read(int* at_x, int* at_y)
    {
        const FakeStylus& s = *active();
        *at_x = s.x;
        *at_y = s.y;
        return s.down ? 1 : 0;
    }
};

// "./help.txt" of lines "line 0", "line 1" ..., read at the viewer's next opening.
inline void write_numbered_help(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_file("help.txt", text);
    help_line_count = -1;
}

// A stroke of the stylus: from ms on, down at (x, y), or lifted.
struct StylusStep {
    uint32_t ms;
    bool down;
    int x, y;
};
// Carries out the steps whose time has come, in order, and drops them.
inline void follow_strokes(FakeStylus* stylus, std::vector<StylusStep>* steps, uint32_t now_ms)
{
    while (!steps->empty() && steps->front().ms <= now_ms) {
        const StylusStep& step = steps->front();
        if (step.down)
            stylus->touch(step.x, step.y);
        else
            stylus->lift();
        steps->erase(steps->begin());
    }
}

// One second of the stylus held still, or of a button held, on the fake
// clock: from HELD_FROM_MS (just after a screen's opening waits) to
// HELD_TO_MS, counting the polls made in it. A stylus that never lets time
// pass (a loop that never rests) is lifted after many polls, so that such a
// loop fails the count instead of hanging.
struct HeldSecond {
    static constexpr uint32_t HELD_FROM_MS = 1010, HELD_TO_MS = 2010;
    FakeStylus stylus;
    std::vector<StylusStep> strokes;
    int polls = 0;
    // The stylus at (x, y) when button is -1, else the button.
    HeldSecond(FakeClock* clock, int button, int x, int y)
    {
        if (button < 0)
            strokes = {{HELD_FROM_MS, true, x, y}, {HELD_TO_MS, false, 0, 0}};
        else {
            clock->push_button_at(HELD_FROM_MS, button, true);
            clock->push_button_at(HELD_TO_MS, button, false);
        }
        clock->now_ms = 1000;
        clock->on_reading = [this, clock] {
            if (++polls_in_all == 100000)
                stylus.lift();
            follow_strokes(&stylus, &strokes, clock->now_ms);
            polls += clock->now_ms >= HELD_FROM_MS && clock->now_ms < HELD_TO_MS;
        };
    }
    // The most polls the second may take: a rest of one idle slice between
    // polls that find nothing new, and one poll more after each of the times
    // the screen acted on what it found.
    static int polls_allowed(int acts) { return static_cast<int>(1000000 / IDLE_SLICE_US) + acts + 2; }

private:
    int polls_in_all = 0;
};

// The frames the shell draws, in order: at every look (each clock reading and
// each sleep, so every poll and every pause) a frame drawn since the last look
// is recorded by its hash, and the screen is then marked, so that drawing the
// same frame again counts again. Every screen of the shell is drawn whole.
struct FrameRecorder {
    std::vector<uint64_t> drawn;
    void look()
    {
        uint16_t* pixels = pixel_at(0, 0);
        bool marked = true;
        for (int i = 0; i < MARK_LENGTH; ++i)
            marked = marked && pixels[i] == mark(i);
        if (marked)
            return;
        uint64_t hash = 0xcbf29ce484222325u;   // FNV-1a over the pixels
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
            hash = (hash ^ pixels[i]) * 0x100000001b3u;
        drawn.push_back(hash);
        for (int i = 0; i < MARK_LENGTH; ++i)
            pixels[i] = mark(i);
    }
    // The frames as a player sees them: a frame drawn again unchanged is
    // the same picture.
    std::vector<uint64_t> shown() const
    {
        std::vector<uint64_t> frames;
        for (uint64_t h : drawn)
            if (frames.empty() || frames.back() != h)
                frames.push_back(h);
        return frames;
    }

private:
    static constexpr int MARK_LENGTH = 16;
    static uint16_t mark(int i) { return static_cast<uint16_t>(0x9e37 * (i + 1)); }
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
        sound_setting = 0;
        pace_setting = PACE_DEFAULT;
        first_setting = FIRST_DEFAULT;
        vary_setting = VARY_DEFAULT;
        // No endgame tables unless a test reads them: the back end's one
        // "read them now" is taken here, so no pass of the loop reads them.
        platform_data_arrived();
        forget_endgame_tables();
        more_selection = MORE_SOUND;
        new_game();
        redraw_needed = 1;
        menu_selection = MENU_BACK;
        game_loop_start();
    }
};
