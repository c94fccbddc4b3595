// The one input poll: joystick buttons (and the desktop's keys, through the
// back end's key table) into the held mask, the touchscreen (the mouse) into
// touch gestures. One SDL event at most per poll; never waits.
#include "input/input.h"

#include "input/gesture.h"
#include "platform/platform.h"

#include <SDL.h>

namespace {
// Raw bit of each GP2X button number. The diagonals have raw bits of their
// own above the published ones, so that letting go of a diagonal keeps a
// direction still held through its own button.
constexpr uint32_t RAW_UP_RIGHT = 0x10000;
constexpr uint32_t RAW_UP_LEFT = 0x20000;
constexpr uint32_t RAW_DOWN_RIGHT = 0x40000;
constexpr uint32_t RAW_DOWN_LEFT = 0x80000;
constexpr int BUTTON_COUNT = 19;
constexpr uint32_t RAW_BIT[BUTTON_COUNT] = {
    BTN_UP,          // 0 up
    RAW_UP_LEFT,     // 1 up-left
    BTN_LEFT,        // 2 left
    RAW_DOWN_LEFT,   // 3 down-left
    BTN_DOWN,        // 4 down
    RAW_DOWN_RIGHT,  // 5 down-right
    BTN_RIGHT,       // 6 right
    RAW_UP_RIGHT,    // 7 up-right
    BTN_MENU,        // 8 menu / start
    BTN_SELECT,      // 9 select
    BTN_L,           // 10 L
    BTN_R,           // 11 R
    BTN_A,           // 12 A
    BTN_B,           // 13 B
    BTN_X,           // 14 X
    BTN_Y,           // 15 Y
    BTN_VOL_UP,      // 16 volume up
    BTN_VOL_DOWN,    // 17 volume down
    BTN_CLICK,       // 18 stick click
};
constexpr uint32_t PUBLISHED_BITS = 0x7FFF;

// The touch position is kept within the screen, so that a drag that leaves
// the desktop window reports its edge.
constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;

uint32_t now_us;     // time of the current poll, wrapping at 2^32
uint32_t held_raw;   // one bit per held button number
bool took_event;     // whether the last poll took an SDL event

void set_button(int number, int down)
{
    if (number < 0 || number >= BUTTON_COUNT)
        return;
    if (down)
        held_raw |= RAW_BIT[number];
    else
        held_raw &= ~RAW_BIT[number];
}

int32_t published_mask()
{
    uint32_t mask = held_raw & PUBLISHED_BITS;
    if (held_raw & RAW_UP_LEFT)
        mask |= BTN_UP | BTN_LEFT;
    if (held_raw & RAW_UP_RIGHT)
        mask |= BTN_UP | BTN_RIGHT;
    if (held_raw & RAW_DOWN_LEFT)
        mask |= BTN_DOWN | BTN_LEFT;
    if (held_raw & RAW_DOWN_RIGHT)
        mask |= BTN_DOWN | BTN_RIGHT;
    return int32_t(mask);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

int poll_input(InputEvent* event)
{
    *event = InputEvent{};
    now_us = clock_ticks_ms() * 1000u;

    SDL_Event sdl_event;
    took_event = SDL_PollEvent(&sdl_event) != 0;
    if (took_event) {
        switch (sdl_event.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            set_button(sdl_event.jbutton.button, sdl_event.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            set_button(platform_key_button(sdl_event.key.keysym.sym), sdl_event.type == SDL_KEYDOWN);
            break;
        case SDL_QUIT:
            // Closing the desktop window ends the game as the confirmed "Exit" does.
            fatal_exit(0);
        default:
            break;
        }
    }
    event->buttons = published_mask();
    event->time_us = int32_t(now_us);

    int x = 0, y = 0;
    int contact = SDL_GetMouseState(&x, &y) != 0;
    platform_window_to_screen(&x, &y);
    TouchReport report = touch_step(contact, uint16_t(clamp(x, 0, SCREEN_W - 1)),
                                    uint16_t(clamp(y, 0, SCREEN_H - 1)), now_us);
    event->touch = report.touch;
    event->touch_x = report.x;
    event->touch_y = report.y;
    return event->buttons != 0;
}

void idle_after_poll()
{
    if (!took_event)
        clock_idle();
}

int wait_input(InputEvent* event)
{
    while (!poll_input(event))
        idle_after_poll();
    return 1;
}

void drain_input()
{
    InputEvent event;
    while (poll_input(&event))
        idle_after_poll();
}
