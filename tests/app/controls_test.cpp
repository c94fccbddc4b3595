// The table of what each button does where, as the dispatch asks it: every
// control is reached by each of its buttons, no two controls of a place
// claim one button, and chords ask for what the table says.
#include "app/controls.h"

#include "core/core.h"
#include "input/input.h"
#include "platform/controls.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The player aids as a test wants them, put back as they were after it.
struct Aids {
    explicit Aids(int on) : was(player_aids) { player_aids = on; }
    ~Aids() { player_aids = was; }
    int32_t was;
};

std::vector<int> buttons_of(const Control& c)
{
    std::vector<int> buttons;
    for (int b = 0; b < GP2X_BUTTON_COUNT; ++b)
        if (control_uses(c, b))
            buttons.push_back(b);
    return buttons;
}

TEST(Controls, EachButtonOfAControlAsksForItAsItsPlaceInTheList)
{
    for (int aids : {0, 1}) {
        const Aids set(aids);
        for (const Control& c : CONTROLS) {
            SCOPED_TRACE(c.action);
            int32_t mask = 0;
            for (int i = 0; i < 3 && c.buttons[i] != GP2X_BUTTON_NONE; ++i) {
                SCOPED_TRACE(BUTTON_NAMES[c.buttons[i]].name);
                mask |= button_mask(c.buttons[i]);
                EXPECT_EQ(control_button(c.id, button_mask(c.buttons[i])), c.aids && !aids ? -1 : i);
            }
            EXPECT_EQ(control_mask(c.id), mask);
            EXPECT_FALSE(control_asked(c.id, 0));
            if (c.pair) {
                EXPECT_EQ(buttons_of(c).size(), 2u);
            }
        }
    }
}

// Exit's question is a screen of the menu's own: its X is the X that acts
// on "Exit" pressed again.
TEST(Controls, NoTwoControlsOfAPlaceClaimAButtonButExitsQuestion)
{
    using Shared = std::pair<ControlAction, ControlAction>;
    const std::vector<std::pair<Shared, int>> allowed = {
        {{ACT_STEP_BACK, ACT_CONFIRM_EXIT}, GP2X_BUTTON_X},
    };
    std::vector<std::pair<Shared, int>> shared;
    for (const Control& a : CONTROLS)
        for (const Control& b : CONTROLS)
            if (a.id < b.id && a.place == b.place)
                for (int button : buttons_of(a))
                    if (control_uses(b, button))
                        shared.push_back({{a.id, b.id}, button});
    EXPECT_EQ(shared, allowed);
}

TEST(Controls, ChordsAskForWhatTheControlsHoldThemFor)
{
    const Aids on(1);
    const struct {
        ControlAction action;
        int32_t held;
        int button;   // the place in the control's list, or -1
    } cases[] = {
        // Held with any others: the first of the control's buttons held wins.
        {ACT_PLAY_CURSOR_PIT, BTN_B | BTN_LEFT, 0},
        {ACT_PLAY_CURSOR_PIT, BTN_X | BTN_MENU, 1},
        {ACT_PLAY_CURSOR_PIT, BTN_B | BTN_X, 0},
        {ACT_OPEN_MENU, BTN_MENU | BTN_B, 0},
        {ACT_CHOOSE_ITEM, BTN_UP | BTN_DOWN, PAIR_BACK},
        {ACT_CHOOSE_ITEM, BTN_DOWN | BTN_RIGHT, PAIR_ON},
        {ACT_SCROLL_PAGE, BTN_UP | BTN_LEFT, PAIR_BACK},
        {ACT_SKIP_TITLE, BTN_SELECT | BTN_A, 1},
        {ACT_CONFIRM_EXIT, BTN_A, -1},
        // Held alone: a chord asks for nothing of it, a diagonal neither.
        {ACT_MOVE_CURSOR, BTN_LEFT, PAIR_BACK},
        {ACT_MOVE_CURSOR, BTN_RIGHT, PAIR_ON},
        {ACT_MOVE_CURSOR, BTN_LEFT | BTN_L, -1},
        {ACT_MOVE_CURSOR, BTN_UP | BTN_RIGHT, -1},
        {ACT_TAKE_BACK, BTN_Y | BTN_B, -1},
        {ACT_STEP_BACK, BTN_X, 2},
        {ACT_STEP_BACK, BTN_B | BTN_X, -1},
        {ACT_STEP_FORWARD, BTN_RIGHT | BTN_UP, -1},
        // The stylus's control has no button.
        {ACT_PLAY_TAPPED_PIT, BTN_X, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CONTROLS[c.action].action);
        SCOPED_TRACE(c.held);
        EXPECT_EQ(control_button(c.action, c.held), c.button);
        EXPECT_EQ(control_asked(c.action, c.held), c.button >= 0);
    }
}

}  // namespace
