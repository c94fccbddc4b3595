// The touch gesture state machine, fed contact, position and time directly.
#include "gesture.h"
#include "input/input.h"

#include <gtest/gtest.h>

namespace {

class Gesture : public ::testing::Test {
protected:
    void SetUp() override { touch_reset(); }
};

struct Stroke {
    const char* name;
    int dx, dy;          // from the first contact to the last
    uint32_t elapsed;    // from the first contact to the poll that sees the release
    uint16_t expected;
};

// Press at (100, 100), move once, release: the release result.
uint16_t stroke(int dx, int dy, uint32_t elapsed, uint32_t start_us = 1000000)
{
    EXPECT_EQ(touch_step(1, 100, 100, start_us).touch, TOUCH_PRESSED);
    TouchReport moved = touch_step(1, uint16_t(100 + dx), uint16_t(100 + dy), start_us + elapsed / 2);
    EXPECT_EQ(moved.touch, TOUCH_PRESSED);
    EXPECT_EQ(moved.x, 100 + dx);
    EXPECT_EQ(moved.y, 100 + dy);
    TouchReport released = touch_step(0, 0, 0, start_us + elapsed);
    EXPECT_EQ(released.x, 100 + dx);
    EXPECT_EQ(released.y, 100 + dy);
    return released.touch;
}

TEST_F(Gesture, ReleasesAreClassifiedByTravelAndTime)
{
    const uint16_t TAP = TOUCH_TAP | TOUCH_RELEASED;   // 0x12
    const uint16_t PLAIN = TOUCH_RELEASED;             // 0x2
    const Stroke strokes[] = {
        {"still, short", 0, 0, 1000, TAP},
        {"9 px both ways, 399999 us", 9, 9, 399999, TAP},
        {"-9 px both ways, 399999 us", -9, -9, 399999, TAP},
        {"still, 400000 us", 0, 0, 400000, PLAIN},
        {"10 px right", 10, 0, 1000, PLAIN},
        {"10 px up", 0, -10, 1000, PLAIN},
        {"25 px right", 25, 0, 1000, PLAIN},
        {"25 px both ways", -25, 25, 1000, PLAIN},
        {"26 px right, 799999 us", 26, 0, 799999, TOUCH_RELEASED | SWIPE_RIGHT},
        {"26 px right, 800000 us", 26, 0, 800000, PLAIN},
        {"26 px left", -26, 0, 1000, TOUCH_RELEASED | SWIPE_LEFT},
        {"26 px down", 0, 26, 1000, TOUCH_RELEASED | SWIPE_DOWN},
        {"26 px up", 0, -26, 1000, TOUCH_RELEASED | SWIPE_UP},
        {"26 px right, 25 px down", 26, 25, 1000, TOUCH_RELEASED | SWIPE_RIGHT},
        {"30 right, 30 up, 799999 us", 30, -30, 799999, 0x902},
        {"30 left, 30 down", -30, 30, 1000, TOUCH_RELEASED | SWIPE_LEFT | SWIPE_DOWN},
        {"long stroke, slow", 90, 0, 5000000, PLAIN},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(stroke(s.dx, s.dy, s.elapsed), s.expected);
        touch_step(0, 0, 0, 9000000);   // back to idle
    }
}

TEST_F(Gesture, DurationsSurviveTheClockWrap)
{
    const uint32_t near_wrap = 0xFFFFFFFFu - 100000;
    const Stroke strokes[] = {
        {"tap across the wrap", 2, 2, 399999, TOUCH_TAP | TOUCH_RELEASED},
        {"slow still contact across the wrap", 0, 0, 400000, TOUCH_RELEASED},
        {"swipe across the wrap", 40, 0, 799999, TOUCH_RELEASED | SWIPE_RIGHT},
        {"slow swipe across the wrap", 40, 0, 800000, TOUCH_RELEASED},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(stroke(s.dx, s.dy, s.elapsed, near_wrap), s.expected);
        touch_step(0, 0, 0, 9000000);
    }
}

TEST_F(Gesture, AReleaseIsReportedOnceThenNothingAtTheOrigin)
{
    touch_step(0, 0, 0, 0);
    EXPECT_EQ(touch_step(1, 200, 80, 1000).touch, TOUCH_PRESSED);
    // The position follows the stylus; the start stays where it began.
    TouchReport r = touch_step(1, 205, 84, 2000);
    EXPECT_EQ(r.touch, TOUCH_PRESSED);
    EXPECT_EQ(r.x, 205);
    EXPECT_EQ(r.y, 84);
    r = touch_step(0, 0, 0, 3000);
    EXPECT_EQ(r.touch, TOUCH_TAP | TOUCH_RELEASED);
    EXPECT_EQ(r.x, 205);
    EXPECT_EQ(r.y, 84);
    for (int i = 0; i < 2; ++i) {
        r = touch_step(0, 0, 0, 4000 + i);
        EXPECT_EQ(r.touch, 0);
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
    }
}

TEST_F(Gesture, AContactSeenOnThePollAfterAReleaseKeepsThatReleasesStart)
{
    touch_step(1, 150, 150, 1000000);
    ASSERT_EQ(touch_step(0, 0, 0, 1100000).touch, TOUCH_TAP | TOUCH_RELEASED);
    // No idle poll in between: the start stays (0, 0) at the release's time.
    TouchReport r = touch_step(1, 3, 3, 1400000);
    EXPECT_EQ(r.touch, TOUCH_PRESSED);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 3);
    // 450000 us after the release, though only 150000 us after the contact
    // was first seen: too long for a tap.
    EXPECT_EQ(touch_step(0, 0, 0, 1550000).touch, TOUCH_RELEASED);

    // And the clock restarts at the release: a long tap, then a quick one
    // that is a tap only when timed from that release.
    touch_step(0, 0, 0, 2000000);
    touch_step(1, 4, 4, 2100000);
    ASSERT_EQ(touch_step(0, 0, 0, 2490000).touch, TOUCH_TAP | TOUCH_RELEASED);
    touch_step(1, 3, 3, 2491000);
    EXPECT_EQ(touch_step(0, 0, 0, 2600000).touch, TOUCH_TAP | TOUCH_RELEASED);

    touch_step(0, 0, 0, 2700000);
    touch_step(1, 150, 150, 3000000);
    touch_step(0, 0, 0, 3010000);
    // Measured from (0, 0): a stroke down and right although the stylus stayed.
    touch_step(1, 150, 150, 3020000);
    EXPECT_EQ(touch_step(0, 0, 0, 3030000).touch, TOUCH_RELEASED | SWIPE_RIGHT | SWIPE_DOWN);
}

TEST_F(Gesture, AnIdlePollBeforeContactStartsAFreshGesture)
{
    touch_step(1, 150, 150, 1000000);
    touch_step(0, 0, 0, 1100000);
    touch_step(0, 0, 0, 1200000);   // idle
    touch_step(1, 150, 150, 1300000);
    EXPECT_EQ(touch_step(0, 0, 0, 1400000).touch, TOUCH_TAP | TOUCH_RELEASED);
}

}  // namespace
