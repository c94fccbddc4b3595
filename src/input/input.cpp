// The one input poll: joystick buttons (and the desktop's keys, through the
// back end's key table) into the held mask, the touchscreen (the mouse) into
// touch gestures; one SDL event at most per poll, and it never waits. Then
// the loops that wait on it.
#include "input/input.h"

#include "gesture.h"
#include "platform/clock.h"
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
struct ButtonBit {
    Gp2xButton button;
    uint32_t bit;
};
// In the order of the button numbers, so that the number indexes the table.
constexpr ButtonBit RAW_BIT[GP2X_BUTTON_COUNT] = {
    {GP2X_BUTTON_UP, BTN_UP},
    {GP2X_BUTTON_UP_LEFT, RAW_UP_LEFT},
    {GP2X_BUTTON_LEFT, BTN_LEFT},
    {GP2X_BUTTON_DOWN_LEFT, RAW_DOWN_LEFT},
    {GP2X_BUTTON_DOWN, BTN_DOWN},
    {GP2X_BUTTON_DOWN_RIGHT, RAW_DOWN_RIGHT},
    {GP2X_BUTTON_RIGHT, BTN_RIGHT},
    {GP2X_BUTTON_UP_RIGHT, RAW_UP_RIGHT},
    {GP2X_BUTTON_MENU, BTN_MENU},
    {GP2X_BUTTON_SELECT, BTN_SELECT},
    {GP2X_BUTTON_L, BTN_L},
    {GP2X_BUTTON_R, BTN_R},
    {GP2X_BUTTON_A, BTN_A},
    {GP2X_BUTTON_B, BTN_B},
    {GP2X_BUTTON_X, BTN_X},
    {GP2X_BUTTON_Y, BTN_Y},
    {GP2X_BUTTON_VOL_UP, BTN_VOL_UP},
    {GP2X_BUTTON_VOL_DOWN, BTN_VOL_DOWN},
    {GP2X_BUTTON_CLICK, BTN_CLICK},
};
constexpr bool in_number_order()
{
    for (int n = 0; n < GP2X_BUTTON_COUNT; ++n)
        if (RAW_BIT[n].button != n)
            return false;
    return true;
}
static_assert(in_number_order(), "RAW_BIT lists the buttons in the order of their numbers");
constexpr uint32_t PUBLISHED_BITS = 0x7FFF;

uint32_t now_us;        // time of the current poll, wrapping at 2^32
uint32_t held_raw;      // one bit per held button number
uint32_t held_by_key;   // the bits of held_raw whose press came from a key
bool took_event;        // whether the last poll took an SDL event
InputEvent last_report; // what the last poll reported, but for its time
bool report_unchanged;  // whether the last poll reported the same as the one before
uint32_t touch_acted_us;  // when poll_with_repeat last gave a touch report
TouchReader touch_reader = nullptr;

void set_button(int number, int down, bool from_key)
{
    if (number < 0 || number >= GP2X_BUTTON_COUNT)
        return;
    const uint32_t bit = RAW_BIT[number].bit;
    if (down) {
        held_raw |= bit;
        held_by_key = from_key ? held_by_key | bit : held_by_key & ~bit;
    } else {
        held_raw &= ~bit;
        held_by_key &= ~bit;
    }
}

// Whether joystick 0 (the console's buttons) holds the button down now: 1 or
// 0, or -1 when there is no such joystick or button to ask.
int joystick_button_held(int number)
{
    static SDL_Joystick* joystick = nullptr;
    if (!joystick) {
        if (SDL_NumJoysticks() < 1 || !SDL_JoystickOpened(0))
            return -1;
        joystick = SDL_JoystickOpen(0);   // the one start-up opened, counted once more
        if (!joystick)
            return -1;
    }
    if (number >= SDL_JoystickNumButtons(joystick))
        return -1;
    return SDL_JoystickGetButton(joystick, number) ? 1 : 0;
}

// A release can be lost: SDL drops what no longer fits in its queue, and
// nothing polls during the computer's pause, the sowing steps or the menu's
// message. So once a poll finds no event, every button the mask still holds
// is asked of the device that pressed it (the keyboard for a key, the
// joystick for a button) and let go when it is up; a device that cannot
// tell keeps it held.
void forget_lost_releases()
{
    for (int n = 0; n < GP2X_BUTTON_COUNT && held_raw != 0; ++n) {
        const uint32_t bit = RAW_BIT[n].bit;
        if (!(held_raw & bit))
            continue;
        const int down = (held_by_key & bit) ? platform_key_held(n) : joystick_button_held(n);
        if (down == 0)
            set_button(n, 0, false);
    }
}

// The published mask of raw bits: a diagonal's raw bit as both its directions.
int32_t published_mask(uint32_t raw)
{
    uint32_t mask = raw & PUBLISHED_BITS;
    if (raw & RAW_UP_LEFT)
        mask |= BTN_UP | BTN_LEFT;
    if (raw & RAW_UP_RIGHT)
        mask |= BTN_UP | BTN_RIGHT;
    if (raw & RAW_DOWN_LEFT)
        mask |= BTN_DOWN | BTN_LEFT;
    if (raw & RAW_DOWN_RIGHT)
        mask |= BTN_DOWN | BTN_RIGHT;
    return int32_t(mask);
}

// What one event does: a button held or let go, the window shown again or
// closed.
void take_event(const SDL_Event& sdl_event)
{
    switch (sdl_event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        set_button(sdl_event.jbutton.button, sdl_event.type == SDL_JOYBUTTONDOWN, false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        set_button(platform_key_button(sdl_event.key.keysym.sym), sdl_event.type == SDL_KEYDOWN, true);
        break;
    case SDL_VIDEOEXPOSE:
        // The desktop uncovered the window: an unchanged frame is not
        // presented again, so show it once more now.
        platform_refresh();
        break;
    case SDL_QUIT:
        // Closing the desktop window ends the game as the confirmed "Exit" does.
        end_program(0);
    default:
        break;
    }
}

// The events still queued that mark_queued_input counted.
int marked_events = 0;
constexpr int QUEUE_ROOM = 128;   // SDL 1.2's queue holds fewer events than this
SDL_Event peeked[QUEUE_ROOM];     // room to count the queue in

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

int32_t button_mask(int number)
{
    if (number < 0 || number >= GP2X_BUTTON_COUNT)
        return 0;
    return published_mask(RAW_BIT[number].bit);
}

int poll_input(InputEvent* event)
{
    *event = InputEvent{};
    now_us = clock_now_us();

    SDL_Event sdl_event;
    took_event = SDL_PollEvent(&sdl_event) != 0;
    if (!took_event) {
        forget_lost_releases();
    } else {
        if (marked_events > 0)
            --marked_events;
        take_event(sdl_event);
    }
    event->buttons = published_mask(held_raw);
    event->time_us = int32_t(now_us);

    // The touch position is kept within the screen, so that a drag that
    // leaves the desktop window reports its edge.
    int x = 0, y = 0;
    int contact = 0;
    if (touch_reader) {
        contact = touch_reader(&x, &y);
    } else {
        contact = SDL_GetMouseState(&x, &y) != 0;
        platform_window_to_screen(&x, &y);
    }
    TouchReport report = touch_step(contact, uint16_t(clamp(x, 0, SCREEN_WIDTH - 1)),
                                    uint16_t(clamp(y, 0, SCREEN_HEIGHT - 1)), now_us);
    event->touch = report.touch;
    event->touch_x = report.x;
    event->touch_y = report.y;
    report_unchanged = event->buttons == last_report.buttons && event->touch == last_report.touch &&
                       event->touch_x == last_report.touch_x && event->touch_y == last_report.touch_y;
    last_report = *event;
    return event->buttons != 0;
}

void set_touch_reader(TouchReader reader)
{
    touch_reader = reader;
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

void poll_with_repeat(InputEvent* event, int32_t* repeat_mask, uint32_t* repeat_time)
{
    for (;;) {
        poll_input(event);
        const uint32_t now = event_time_us(*event);
        if (event->touch != 0) {
            // News of the stylus (a contact, a move, a release, a gesture,
            // other buttons with it) comes at once; the stylus held still
            // comes again every TOUCH_REPEAT_US, and the loop rests between.
            if (!report_unchanged || now - touch_acted_us >= TOUCH_REPEAT_US) {
                touch_acted_us = now;
                return;
            }
        } else if (event->buttons != *repeat_mask || now - *repeat_time > MENU_REPEAT_US) {
            *repeat_mask = event->buttons;
            *repeat_time = now;
            return;
        }
        idle_after_poll();
    }
}

void mark_queued_input()
{
    SDL_PumpEvents();
    const int queued = SDL_PeepEvents(peeked, QUEUE_ROOM, SDL_PEEKEVENT, SDL_ALLEVENTS);
    marked_events = queued > 0 ? queued : 0;
}

void absorb_marked_input()
{
    SDL_Event sdl_event;
    while (marked_events > 0 && SDL_PollEvent(&sdl_event)) {
        --marked_events;
        take_event(sdl_event);
    }
    marked_events = 0;
}
