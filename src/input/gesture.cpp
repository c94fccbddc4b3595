// The touch gesture state machine: press, release, tap and swipe, one step
// per poll, on 32-bit wrapping microseconds.
#include "gesture.h"

#include "input/input.h"

namespace {
uint16_t touch_phase;                    // the value reported in InputEvent::touch
uint16_t touch_start_x, touch_start_y;   // where the current contact began
uint32_t touch_start_us;                 // when it began
uint16_t touch_cur_x, touch_cur_y;       // the last position seen in contact

int magnitude(int v) { return v < 0 ? -v : v; }

// The release result of the contact that has just ended at now_us.
uint16_t classify_release(uint32_t now_us)
{
    int dx = int(touch_cur_x) - int(touch_start_x);
    int dy = int(touch_cur_y) - int(touch_start_y);
    uint32_t elapsed = now_us - touch_start_us;   // modulo 2^32
    uint16_t result = TOUCH_RELEASED;
    if (magnitude(dx) <= TAP_MAX_TRAVEL && magnitude(dy) <= TAP_MAX_TRAVEL && elapsed <= TAP_MAX_US)
        result |= TOUCH_TAP;
    if ((magnitude(dx) >= SWIPE_MIN_TRAVEL || magnitude(dy) >= SWIPE_MIN_TRAVEL) && elapsed <= SWIPE_MAX_US) {
        if (dx >= SWIPE_MIN_TRAVEL)
            result |= SWIPE_RIGHT;
        if (dx <= -SWIPE_MIN_TRAVEL)
            result |= SWIPE_LEFT;
        if (dy >= SWIPE_MIN_TRAVEL)
            result |= SWIPE_DOWN;
        if (dy <= -SWIPE_MIN_TRAVEL)
            result |= SWIPE_UP;
    }
    return result;
}
}  // namespace

TouchReport touch_step(int contact, uint16_t x, uint16_t y, uint32_t now_us)
{
    if (contact) {
        // A new gesture starts only from idle: a contact first seen on the
        // poll that reports a release keeps the start that release left.
        if (touch_phase == 0) {
            touch_start_x = x;
            touch_start_y = y;
            touch_start_us = now_us;
        }
        touch_cur_x = x;
        touch_cur_y = y;
        touch_phase = TOUCH_PRESSED;
    } else if (touch_phase == TOUCH_PRESSED) {
        touch_phase = classify_release(now_us);
        touch_start_x = touch_start_y = 0;
        touch_start_us = now_us;
    } else {
        touch_cur_x = touch_cur_y = 0;
        touch_start_x = touch_start_y = 0;
        touch_start_us = now_us;
        touch_phase = 0;
    }
    return TouchReport{touch_phase, touch_cur_x, touch_cur_y};
}

void touch_reset()
{
    touch_phase = 0;
    touch_start_x = touch_start_y = touch_cur_x = touch_cur_y = 0;
    touch_start_us = 0;
}
