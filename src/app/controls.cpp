// What a press asks of the table of controls: the held mask against each
// control's buttons, as the input poll publishes them.
#include "app/controls.h"

#include "core/core.h"
#include "input/input.h"

int32_t control_mask(ControlAction action)
{
    int32_t mask = 0;
    for (Gp2xButton b : CONTROLS[action].buttons) {
        if (b == GP2X_BUTTON_NONE)
            break;
        mask |= button_mask(b);
    }
    return mask;
}

int control_button(ControlAction action, int32_t held)
{
    const Control& c = CONTROLS[action];
    if (c.aids && !player_aids)
        return -1;
    for (int i = 0; i < static_cast<int>(sizeof c.buttons / sizeof c.buttons[0]); ++i) {
        if (c.buttons[i] == GP2X_BUTTON_NONE)
            break;
        const int32_t bits = button_mask(c.buttons[i]);
        if (c.held == HELD_ALONE ? held == bits : (held & bits) == bits)
            return i;
    }
    return -1;
}
