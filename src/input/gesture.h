// The touch gesture state machine of the input poll, apart from the SDL reads
// so that tests can feed it contact, position and time directly. Internal to
// the input folder: the rest of the game sees only input/input.h.
#pragma once
#include <cstdint>

// What one poll reports of the touchscreen (the InputEvent's touch fields).
struct TouchReport {
    uint16_t touch;   // TOUCH_* and SWIPE_* bits
    uint16_t x;       // last position in contact, (0, 0) once nothing is left to report
    uint16_t y;
};

// Tap and swipe limits.
constexpr int TAP_MAX_TRAVEL = 9;             // pixels in each axis, included
constexpr uint32_t TAP_MAX_US = 399999;       // a tap lasts less than 400000 us
constexpr int SWIPE_MIN_TRAVEL = 26;          // pixels in one axis, included
constexpr uint32_t SWIPE_MAX_US = 799999;     // included

// Advances the touch state by one poll: contact or not, where, and the poll's
// time in wrapping microseconds. Returns what that poll reports.
TouchReport touch_step(int contact, uint16_t x, uint16_t y, uint32_t now_us);
// Back to the state at program start (no contact, nothing to report).
void touch_reset();
