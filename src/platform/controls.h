// The controls in one place: the keys of the desktop and the web page and the
// console button each stands for, the buttons' names, and what each button
// and the stylus do where. The game reads the key table; the legends (the
// README, the manual page, the help text, the web page) are written from all
// three by tools/legends ("make legends"), and a test fails while one differs.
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

// ---- What they do where ------------------------------------------------------------
enum ControlPlace {
    PLACE_TITLE,   // the title screen at start
    PLACE_GAME,    // the board
    PLACE_MENU,    // the options menu, and Exit's question
    PLACE_HELP,    // the help viewer
};
// One thing a player can do: by one of the buttons (for a pair, the first
// does the action's first half, "back", and the second its second, "on"),
// or by the stylus (a tap, a swipe, a hold, as the touchscreen's words and
// as the mouse's), or both.
struct Control {
    ControlPlace place;
    const char* action;
    Gp2xButton buttons[3];   // GP2X_BUTTON_NONE after the last
    bool pair;
    const char* touch;       // the stylus's way on a touchscreen, or nullptr
    const char* mouse;       // the same with a mouse
    bool aids;               // only with the player aids on
};
inline constexpr Control CONTROLS[] = {
    {PLACE_TITLE, "skip it", {GP2X_BUTTON_X, GP2X_BUTTON_SELECT, GP2X_BUTTON_NONE}, false,
     "tap it", "click it", false},
    {PLACE_GAME, "move your cursor along your row (held, it repeats)",
     {GP2X_BUTTON_LEFT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE}, true, nullptr, nullptr, false},
    {PLACE_GAME, "play the pit under your cursor", {GP2X_BUTTON_B, GP2X_BUTTON_X, GP2X_BUTTON_NONE},
     false, nullptr, nullptr, false},
    {PLACE_GAME, "play a pit of your row at once", {GP2X_BUTTON_NONE}, false, "tap it",
     "click it", false},
    {PLACE_GAME, "open the options menu", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE}, false, nullptr,
     nullptr, false},
    {PLACE_GAME, "take back a move", {GP2X_BUTTON_Y, GP2X_BUTTON_NONE}, false, nullptr, nullptr,
     true},
    {PLACE_GAME, "redo what was taken back", {GP2X_BUTTON_R, GP2X_BUTTON_NONE}, false, nullptr,
     nullptr, true},
    {PLACE_GAME, "hint: your cursor onto the best pit for you",
     {GP2X_BUTTON_SELECT, GP2X_BUTTON_NONE}, false, nullptr, nullptr, true},
    {PLACE_MENU, "choose an item", {GP2X_BUTTON_UP, GP2X_BUTTON_DOWN, GP2X_BUTTON_NONE}, true,
     "touch it", "point at it with a button held", false},
    {PLACE_MENU, "step the item's value forward", {GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE}, false,
     nullptr, nullptr, false},
    {PLACE_MENU, "step its value back, or act on it",
     {GP2X_BUTTON_LEFT, GP2X_BUTTON_B, GP2X_BUTTON_X}, false, "tap it", "click it", false},
    {PLACE_MENU, "back to the game, keeping the changes", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE},
     false, nullptr, nullptr, false},
    {PLACE_MENU, "back to the game, dropping the changes", {GP2X_BUTTON_A, GP2X_BUTTON_NONE},
     false, nullptr, nullptr, false},
    {PLACE_MENU, "end the game after \"Exit\" (any other button stays)",
     {GP2X_BUTTON_X, GP2X_BUTTON_NONE}, false, nullptr, nullptr, false},
    {PLACE_HELP, "one line back / on", {GP2X_BUTTON_UP, GP2X_BUTTON_DOWN, GP2X_BUTTON_NONE}, true,
     "hold the top / bottom edge", "hold a button at the top / bottom edge", false},
    {PLACE_HELP, "one page back / on", {GP2X_BUTTON_LEFT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE},
     true, "swipe up or left / down or right", "drag up or left / down or right", false},
    {PLACE_HELP, "back to the menu", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE}, false, nullptr, nullptr,
     false},
};

// Whether the control is done by the button (its list ends at the first
// GP2X_BUTTON_NONE; what follows that is padding).
constexpr bool control_uses(const Control& c, int button)
{
    for (Gp2xButton b : c.buttons) {
        if (b == GP2X_BUTTON_NONE)
            return false;
        if (b == button)
            return true;
    }
    return false;
}
