// The console's buttons as the players meet them: the keys of the desktop and
// the web page and the console button each stands for, and the buttons' names.
// The keyboard back end reads the key table; the legends (the README, the
// manual page, the help text, the web page's lists and touch bar) are written
// from both and from what each button does where (app/controls.h) by
// tools/legends ("make legends"), and a test fails while one differs.
#pragma once
#include "platform/platform.h"

#include <SDL_keysym.h>

// ---- Keys ------------------------------------------------------------------------
// A key, the button it delivers, and its name in the legends. A button's
// first key is its main one, the one the web page's short legend names.
struct KeyButton {
    SDLKey key;
    Gp2xButton button;
    const char* name;
};
inline constexpr KeyButton KEY_BUTTONS[] = {
    {SDLK_UP, GP2X_BUTTON_UP, "Up"},
    {SDLK_KP8, GP2X_BUTTON_UP, "keypad 8"},
    {SDLK_KP7, GP2X_BUTTON_UP_LEFT, "keypad 7"},
    {SDLK_LEFT, GP2X_BUTTON_LEFT, "Left"},
    {SDLK_KP4, GP2X_BUTTON_LEFT, "keypad 4"},
    {SDLK_KP1, GP2X_BUTTON_DOWN_LEFT, "keypad 1"},
    {SDLK_DOWN, GP2X_BUTTON_DOWN, "Down"},
    {SDLK_KP2, GP2X_BUTTON_DOWN, "keypad 2"},
    {SDLK_KP3, GP2X_BUTTON_DOWN_RIGHT, "keypad 3"},
    {SDLK_RIGHT, GP2X_BUTTON_RIGHT, "Right"},
    {SDLK_KP6, GP2X_BUTTON_RIGHT, "keypad 6"},
    {SDLK_KP9, GP2X_BUTTON_UP_RIGHT, "keypad 9"},
    {SDLK_ESCAPE, GP2X_BUTTON_MENU, "Escape"},
    {SDLK_m, GP2X_BUTTON_MENU, "M"},
    {SDLK_h, GP2X_BUTTON_SELECT, "H"},
    {SDLK_TAB, GP2X_BUTTON_SELECT, "Tab"},
    {SDLK_BACKSPACE, GP2X_BUTTON_SELECT, "Backspace"},
    {SDLK_l, GP2X_BUTTON_L, "L"},
    {SDLK_PAGEUP, GP2X_BUTTON_L, "Page Up"},
    {SDLK_r, GP2X_BUTTON_R, "R"},
    {SDLK_PAGEDOWN, GP2X_BUTTON_R, "Page Down"},
    {SDLK_a, GP2X_BUTTON_A, "A"},
    {SDLK_RETURN, GP2X_BUTTON_B, "Enter"},
    {SDLK_SPACE, GP2X_BUTTON_B, "Space"},
    {SDLK_b, GP2X_BUTTON_B, "B"},
    {SDLK_KP_ENTER, GP2X_BUTTON_B, "keypad Enter"},
    {SDLK_x, GP2X_BUTTON_X, "X"},
    {SDLK_y, GP2X_BUTTON_Y, "Y"},
    {SDLK_u, GP2X_BUTTON_Y, "U"},
    {SDLK_KP_PLUS, GP2X_BUTTON_VOL_UP, "keypad +"},
    {SDLK_KP_MINUS, GP2X_BUTTON_VOL_DOWN, "keypad -"},
    {SDLK_c, GP2X_BUTTON_CLICK, "C"},
};

// ---- Buttons -----------------------------------------------------------------------
// Each button's name in the legends, and its label on the web page's touch
// bar where the bar has it (the buttons a finger lacks, the stick's four
// directions for its pad), by button number.
struct ButtonName {
    Gp2xButton button;
    const char* name;
    const char* touch_label;   // or nullptr: not on the touch bar
};
inline constexpr ButtonName BUTTON_NAMES[] = {
    {GP2X_BUTTON_UP, "stick up", "Up"},
    {GP2X_BUTTON_UP_LEFT, "stick up-left", nullptr},
    {GP2X_BUTTON_LEFT, "stick left", "Left"},
    {GP2X_BUTTON_DOWN_LEFT, "stick down-left", nullptr},
    {GP2X_BUTTON_DOWN, "stick down", "Down"},
    {GP2X_BUTTON_DOWN_RIGHT, "stick down-right", nullptr},
    {GP2X_BUTTON_RIGHT, "stick right", "Right"},
    {GP2X_BUTTON_UP_RIGHT, "stick up-right", nullptr},
    {GP2X_BUTTON_MENU, "Menu", "Menu"},
    {GP2X_BUTTON_SELECT, "Select", "Hint"},
    {GP2X_BUTTON_L, "L", nullptr},
    {GP2X_BUTTON_R, "R", "Redo"},
    {GP2X_BUTTON_A, "A", "Back"},
    {GP2X_BUTTON_B, "B", nullptr},
    {GP2X_BUTTON_X, "X", "OK"},
    {GP2X_BUTTON_Y, "Y", "Take back"},
    {GP2X_BUTTON_VOL_UP, "volume +", nullptr},
    {GP2X_BUTTON_VOL_DOWN, "volume -", nullptr},
    {GP2X_BUTTON_CLICK, "stick click", nullptr},
};
static_assert(sizeof BUTTON_NAMES / sizeof BUTTON_NAMES[0] == GP2X_BUTTON_COUNT,
              "a name for every button, in button order");
