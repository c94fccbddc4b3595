// What each button and the stylus do where: on the title screen, the board,
// the options menu and the help viewer. The title screen, the game loop, the
// menu and the help viewer ask this table what a press does; the legends are
// written from it and from the key table (platform/controls.h) by
// tools/legends ("make legends").
#pragma once
#include "platform/platform.h"

#include <cstdint>

enum ControlPlace {
    PLACE_TITLE,   // the title screen at start
    PLACE_GAME,    // the board
    PLACE_MENU,    // the options menu, and Exit's question
    PLACE_HELP,    // the help viewer
};

// What a control does, one name each, in the order of CONTROLS.
enum ControlAction {
    ACT_SKIP_TITLE,
    ACT_MOVE_CURSOR,        // a pair: left / right
    ACT_PLAY_CURSOR_PIT,
    ACT_PLAY_TAPPED_PIT,    // the stylus only
    ACT_OPEN_MENU,
    ACT_TAKE_BACK,
    ACT_REDO,
    ACT_HINT,
    ACT_CHOOSE_ITEM,        // a pair: the item above / below
    ACT_STEP_FORWARD,
    ACT_STEP_BACK,          // or act on an action row
    ACT_KEEP_CHANGES,
    ACT_DROP_CHANGES,
    ACT_CONFIRM_EXIT,
    ACT_SCROLL_LINE,        // a pair: back / on
    ACT_SCROLL_PAGE,        // a pair: back / on
    ACT_LEAVE_HELP,
    ACT_COUNT
};

// How a control's buttons must be held to ask for it: among any others (the
// first of its buttons held wins), or on their own, so that a chord with
// another button asks for nothing of it.
enum ControlHeld { HELD_WITH_ANY, HELD_ALONE };

// One thing a player can do: by one of the buttons (for a pair, the first
// does the action's first half, "back", and the second its second, "on"),
// or by the stylus (a tap, a swipe, a hold, as the touchscreen's words and
// as the mouse's), or both.
struct Control {
    ControlAction id;
    ControlPlace place;
    const char* action;      // what it does, in the legends' words
    Gp2xButton buttons[3];   // GP2X_BUTTON_NONE after the last
    bool pair;
    ControlHeld held;
    const char* touch;       // the stylus's way on a touchscreen, or nullptr
    const char* mouse;       // the same with a mouse
    bool aids;               // only with the player aids on
};
inline constexpr Control CONTROLS[] = {
    {ACT_SKIP_TITLE, PLACE_TITLE, "skip it", {GP2X_BUTTON_X, GP2X_BUTTON_SELECT, GP2X_BUTTON_NONE}, false,
     HELD_WITH_ANY, "tap it", "click it", false},
    {ACT_MOVE_CURSOR, PLACE_GAME, "move your cursor along your row (held, it repeats)",
     {GP2X_BUTTON_LEFT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE}, true, HELD_ALONE, nullptr, nullptr, false},
    {ACT_PLAY_CURSOR_PIT, PLACE_GAME, "play the pit under your cursor",
     {GP2X_BUTTON_B, GP2X_BUTTON_X, GP2X_BUTTON_NONE}, false, HELD_WITH_ANY, nullptr, nullptr, false},
    {ACT_PLAY_TAPPED_PIT, PLACE_GAME, "play a pit of your row at once", {GP2X_BUTTON_NONE}, false,
     HELD_WITH_ANY, "tap it", "click it", false},
    {ACT_OPEN_MENU, PLACE_GAME, "open the options menu", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE}, false,
     HELD_WITH_ANY, nullptr, nullptr, false},
    {ACT_TAKE_BACK, PLACE_GAME, "take back a move", {GP2X_BUTTON_Y, GP2X_BUTTON_NONE}, false, HELD_ALONE,
     nullptr, nullptr, true},
    {ACT_REDO, PLACE_GAME, "redo what was taken back", {GP2X_BUTTON_R, GP2X_BUTTON_NONE}, false, HELD_ALONE,
     nullptr, nullptr, true},
    {ACT_HINT, PLACE_GAME, "hint: your cursor onto the best pit for you", {GP2X_BUTTON_SELECT, GP2X_BUTTON_NONE},
     false, HELD_ALONE, nullptr, nullptr, true},
    {ACT_CHOOSE_ITEM, PLACE_MENU, "choose an item", {GP2X_BUTTON_UP, GP2X_BUTTON_DOWN, GP2X_BUTTON_NONE}, true,
     HELD_WITH_ANY, "touch it", "point at it with a button held", false},
    {ACT_STEP_FORWARD, PLACE_MENU, "step the item's value forward", {GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE},
     false, HELD_ALONE, nullptr, nullptr, false},
    {ACT_STEP_BACK, PLACE_MENU, "step its value back, or act on it",
     {GP2X_BUTTON_LEFT, GP2X_BUTTON_B, GP2X_BUTTON_X}, false, HELD_ALONE, "tap it", "click it", false},
    {ACT_KEEP_CHANGES, PLACE_MENU, "back to the game, keeping the changes", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE},
     false, HELD_WITH_ANY, nullptr, nullptr, false},
    {ACT_DROP_CHANGES, PLACE_MENU, "back to the game, dropping the changes", {GP2X_BUTTON_A, GP2X_BUTTON_NONE},
     false, HELD_WITH_ANY, nullptr, nullptr, false},
    {ACT_CONFIRM_EXIT, PLACE_MENU, "end the game after \"Exit\" (any other button stays)",
     {GP2X_BUTTON_X, GP2X_BUTTON_NONE}, false, HELD_WITH_ANY, nullptr, nullptr, false},
    {ACT_SCROLL_LINE, PLACE_HELP, "one line back / on", {GP2X_BUTTON_UP, GP2X_BUTTON_DOWN, GP2X_BUTTON_NONE},
     true, HELD_WITH_ANY, "hold the top / bottom edge", "hold a button at the top / bottom edge", false},
    {ACT_SCROLL_PAGE, PLACE_HELP, "one page back / on", {GP2X_BUTTON_LEFT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_NONE},
     true, HELD_WITH_ANY, "swipe up or left / down or right", "drag up or left / down or right", false},
    {ACT_LEAVE_HELP, PLACE_HELP, "back to the menu", {GP2X_BUTTON_MENU, GP2X_BUTTON_NONE}, false,
     HELD_WITH_ANY, nullptr, nullptr, false},
};

constexpr bool in_action_order()
{
    int n = 0;
    for (const Control& c : CONTROLS)
        if (c.id != n++)
            return false;
    return n == ACT_COUNT;
}
static_assert(in_action_order(), "a control for every action, in action order");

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

// ---- Asked by the dispatch -----------------------------------------------------------
// A pair's two buttons, as control_button gives them.
constexpr int PAIR_BACK = 0;
constexpr int PAIR_ON = 1;
// The bits of the held mask (BTN_*) of all the control's buttons.
int32_t control_mask(ControlAction action);
// Which of the control's buttons the held mask (BTN_*) asks for it by: the
// button's place in the control's list (PAIR_BACK or PAIR_ON for a pair), or
// -1 when it asks for nothing of it. A control of the player aids is asked
// for only while the aids are on.
int control_button(ControlAction action, int32_t held);
// Whether the held mask asks for the control at all.
inline bool control_asked(ControlAction action, int32_t held)
{
    return control_button(action, held) >= 0;
}
