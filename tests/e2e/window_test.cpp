// The desktop window: titled, integer-scaled to fit the display, crisp, and
// clicks land on the game pixel under the pointer.
#include "e2e_env.h"

namespace {

struct Display {
    int width, height;
    int scale;   // the one expected
};

void PrintTo(const Display& d, std::ostream* out)
{
    *out << d.width << "x" << d.height;
}

struct WindowScale : GameTest, ::testing::WithParamInterface<Display> {
    WindowScale() : GameTest(GetParam().width, GetParam().height) {}
};

TEST_P(WindowScale, FitsTheDisplayByAWholeNumber)
{
    start(true);
    EXPECT_EQ(window->name, "Mancala");
    EXPECT_EQ(window->width, 320 * GetParam().scale);
    EXPECT_EQ(window->height, 240 * GetParam().scale);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(window->crisp());
    // A tap on the level item lowers the level: 1 becomes Max.
    window->tap(20, menu_y::LEVEL + 4);
    EXPECT_TRUE(shows(130, menu_y::LEVEL, "Max", colour::CYAN));
    // Taps just outside a box hit nothing: the highlight stays, so the DOWN
    // that follows them takes it from the level to the screenshot item (a tap
    // that had hit the mode or the screenshot item would have moved it first).
    window->tap(131, menu_y::MODE + 4);
    window->tap(20, menu_y::SCREENSHOT + 9);
    window->key(keys::DOWN);
    EXPECT_TRUE(menu_on("Save Screenshot :", menu_y::SCREENSHOT));
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowScale,
                         ::testing::Values(Display{1280, 1024, 3}, Display{1920, 1080, 4},
                                           Display{800, 600, 2}, Display{640, 480, 2}),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
