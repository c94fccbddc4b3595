// Fuzz target: the touch gesture machine, fed one poll per six bytes (contact
// and flags, x, y, and three bytes of time step). Every report is checked
// against the rules kept here apart: a contact reports PRESSED at its latest
// position; the poll that first sees it lifted reports exactly one release,
// a tap or a swipe (never both) by the stroke's travel and time, with the
// last position in contact; the poll after that reports nothing at (0, 0),
// unless a contact comes back.
#include "gesture.h"
#include "input/input.h"

#include <cstdint>
#include <cstdlib>

namespace {
int magnitude(int v) { return v < 0 ? -v : v; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    touch_reset();
    // What the rules say the machine holds.
    uint16_t phase = 0, start_x = 0, start_y = 0, cur_x = 0, cur_y = 0;
    uint32_t start_us = 0, now = 0;
    for (size_t i = 0; i + 6 <= size; i += 6) {
        const int contact = data[i] & 1;
        const uint16_t x = static_cast<uint16_t>(data[i + 1] + ((data[i] & 2) ? 64 : 0));
        const uint16_t y = data[i + 2];
        // Steps of up to 16 s to the microsecond, now and then one across the
        // clock's wrap.
        now += (data[i + 3] | data[i + 4] << 8 | data[i + 5] << 16) +
               ((data[i] & 0x80) ? 0xFF000000u : 0u);
        const TouchReport r = touch_step(contact, x, y, now);

        uint16_t expected;
        if (contact) {
            if (phase == 0) {
                start_x = x;
                start_y = y;
                start_us = now;
            }
            cur_x = x;
            cur_y = y;
            expected = TOUCH_PRESSED;
        } else if (phase == TOUCH_PRESSED) {
            const int dx = int(cur_x) - int(start_x), dy = int(cur_y) - int(start_y);
            const uint32_t elapsed = now - start_us;
            expected = TOUCH_RELEASED;
            if (magnitude(dx) <= TAP_MAX_TRAVEL && magnitude(dy) <= TAP_MAX_TRAVEL && elapsed <= TAP_MAX_US)
                expected |= TOUCH_TAP;
            if ((magnitude(dx) >= SWIPE_MIN_TRAVEL || magnitude(dy) >= SWIPE_MIN_TRAVEL) &&
                elapsed <= SWIPE_MAX_US) {
                expected |= dx >= SWIPE_MIN_TRAVEL ? SWIPE_RIGHT : 0;
                expected |= dx <= -SWIPE_MIN_TRAVEL ? SWIPE_LEFT : 0;
                expected |= dy >= SWIPE_MIN_TRAVEL ? SWIPE_DOWN : 0;
                expected |= dy <= -SWIPE_MIN_TRAVEL ? SWIPE_UP : 0;
            }
            start_x = start_y = 0;
            start_us = now;
        } else {
            cur_x = cur_y = 0;
            start_x = start_y = 0;
            start_us = now;
            expected = 0;
        }
        phase = expected;
        if (r.touch != expected || r.x != cur_x || r.y != cur_y)
            abort();
        // The gesture bits as the callers read them.
        if ((r.touch & TOUCH_TAP) && (r.touch & (SWIPE_UP | SWIPE_DOWN | SWIPE_LEFT | SWIPE_RIGHT)))
            abort();   // a tap and a swipe at once
        if ((r.touch & ~TOUCH_PRESSED) && !(r.touch & TOUCH_RELEASED))
            abort();   // a gesture without its release
        if ((r.touch & SWIPE_UP) && (r.touch & SWIPE_DOWN))
            abort();
        if ((r.touch & SWIPE_LEFT) && (r.touch & SWIPE_RIGHT))
            abort();
    }
    return 0;
}
