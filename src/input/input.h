// Input: one non-blocking poll that turns the console's buttons (or the
// desktop's keys) and the touchscreen (or the mouse) into an InputEvent, and
// the loops that wait on it.
//
// Results: poll_input gives 1 when a button is held after the poll and 0 when
// none is (touches do not count); wait_input gives 1, as it returns only once
// a button is held (the record then holds that poll).
#pragma once
#include <cstdint>

struct InputEvent {
    int32_t buttons;   // mask of the buttons held now (BTN_*)
    int32_t time_us;   // time of the poll in microseconds, wrapping at 2^32: signed in the
                       // record's fixed layout, the clock's bits; read it through event_time_us
    uint16_t touch;    // touch phase and gesture bits (TOUCH_*, SWIPE_*)
    uint16_t touch_x;  // touch position in screen pixels
    uint16_t touch_y;
};

// Published button bits.
constexpr int32_t BTN_UP = 0x1;
constexpr int32_t BTN_RIGHT = 0x2;
constexpr int32_t BTN_DOWN = 0x4;
constexpr int32_t BTN_LEFT = 0x8;
constexpr int32_t BTN_Y = 0x10;
constexpr int32_t BTN_B = 0x20;
constexpr int32_t BTN_X = 0x40;
constexpr int32_t BTN_A = 0x80;
constexpr int32_t BTN_MENU = 0x100;
constexpr int32_t BTN_SELECT = 0x200;
constexpr int32_t BTN_L = 0x400;
constexpr int32_t BTN_R = 0x800;
constexpr int32_t BTN_CLICK = 0x1000;
constexpr int32_t BTN_VOL_UP = 0x2000;
constexpr int32_t BTN_VOL_DOWN = 0x4000;
// The bits of the mask that a GP2X button number (platform/platform.h) holds
// while it is pressed alone: its own, or both directions' for a diagonal; 0
// for a number that is no button.
int32_t button_mask(int number);

// Touch bits.
constexpr uint16_t TOUCH_PRESSED = 0x1;    // in contact
constexpr uint16_t TOUCH_RELEASED = 0x2;   // contact ended at this poll
constexpr uint16_t TOUCH_TAP = 0x10;       // the contact was a tap (with TOUCH_RELEASED)
constexpr uint16_t SWIPE_UP = 0x100;
constexpr uint16_t SWIPE_DOWN = 0x200;
constexpr uint16_t SWIPE_LEFT = 0x400;
constexpr uint16_t SWIPE_RIGHT = 0x800;

// The poll's time as every duration takes it: unsigned, so that a difference
// of two is right across the wrap.
inline uint32_t event_time_us(const InputEvent& event)
{
    return static_cast<uint32_t>(event.time_us);
}

int poll_input(InputEvent* event);
// The tests' stand-in for the touchscreen: gives whether there is contact and
// where, in screen pixels. Null (as at start) reads the mouse state.
using TouchReader = int (*)(int* x, int* y);
void set_touch_reader(TouchReader reader);
// After a poll that found no pending event, rests one idle slice before the
// caller polls again; after one that took an event it returns at once, so a
// burst of queued events is still read poll after poll.
void idle_after_poll();

// Nothing polls while a move is under way (the computer's pause, the
// sowing), so what was pressed meanwhile waits in the queue. The game loop
// marks what is queued once a move is done; absorbing it then takes every
// marked event still queued into the held buttons without reporting it, so
// that presses made during the move count as the one being acted on.
void mark_queued_input();
void absorb_marked_input();

// ---- The waiting loops built on the poll -------------------------------------------
// Each rests an idle slice after every poll that found nothing.

// Polls until a button is held; touches on the way are consumed.
int wait_input(InputEvent* event);
// Polls until no button is held.
void drain_input();

// Held buttons repeat in the menu and the help viewer once this much time has passed.
constexpr uint32_t MENU_REPEAT_US = 150000;
// The stylus held still on the menu or the help viewer comes back to them this
// often: the help scrolls a line at this pace while it is held at an edge.
constexpr uint32_t TOUCH_REPEAT_US = 30000;
// Polls until there is something to act on for the menu or the help viewer:
// a touch report that differs from the last poll's (a new contact, a move, a
// release or gesture, or other buttons with it), the stylus held still once
// TOUCH_REPEAT_US has passed since it last came, a change of the held buttons
// (a release included), or the same buttons held past MENU_REPEAT_US since
// they last acted. The last accepted mask and time are kept in the caller's
// two variables; it rests an idle slice after every poll it passes over.
void poll_with_repeat(InputEvent* event, int32_t* repeat_mask, uint32_t* repeat_time);
