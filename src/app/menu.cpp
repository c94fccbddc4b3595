// The options menu: the rows of menu_items over the background picture, chosen
// with the directions or the stylus, acted on with B, X, LEFT, RIGHT or a tap.
// The settings are changed on working copies and applied when the menu is left.
#include "app/app.h"

#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

int menu_selection = MENU_BACK;
// The working copies start as the game always had them (the level at 4, not
// at LEVEL_DEFAULT); no one sees these values, since every opening copies the
// game's settings over them first.
int menu_game_mode = 0;
int menu_game_rules = 0;
int menu_level = 4;
int menu_init_stones = 4;
int menu_player_aids = 0;

namespace {
constexpr int LABEL_X = 10;
constexpr int VALUE_X = 130;
constexpr int FIRST_ROW_Y = 15;
constexpr int ROW_HEIGHT = 10;
constexpr int MESSAGE_X = 140;
constexpr int MESSAGE_Y = 100;
constexpr uint32_t MESSAGE_MS = 1000;

// ---- How the values are shown ----
void show_game_mode(int value, char* text, size_t size)
{
    snprintf(text, size, "%s", game_mode_name(value));
}

void show_game_rules(int value, char* text, size_t size)
{
    snprintf(text, size, "%s", game_rules_name(value));
}

void show_number(int value, char* text, size_t size)
{
    snprintf(text, size, "%d", value);
}

void show_level(int value, char* text, size_t size)
{
    if (value == LEVEL_MAX)
        snprintf(text, size, "Max");
    else
        snprintf(text, size, "%d", value);
}

void show_on_off(int value, char* text, size_t size)
{
    snprintf(text, size, "%s", value ? "On" : "Off");
}

void show_screenshot_number(int, char* text, size_t size)
{
    snprintf(text, size, "%d", game.screenshot_number);
}

// The menu with one message over it, shown at once.
void show_menu_message(const char* text, uint32_t colour)
{
    draw_menu();
    draw_text_on_backdrop(MESSAGE_X, MESSAGE_Y, text, colour);
    flip();
}

// ---- What the action rows do ----
MenuAfter take_screenshot(int32_t*)
{
    game.screenshot_requested = 1;
    apply_menu_settings();
    return MenuAfter::Leave;
}

MenuAfter open_help(int32_t* repeat_mask)
{
    show_help();
    *repeat_mask = 0;
    return MenuAfter::Stay;
}

MenuAfter start_new_game(int32_t*)
{
    apply_and_new_game();
    apply_menu_settings();
    return MenuAfter::Leave;
}

MenuAfter resign_game(int32_t*)
{
    request_resign();
    apply_menu_settings();
    return MenuAfter::Leave;
}

MenuAfter back_to_game(int32_t*)
{
    apply_menu_settings();
    return MenuAfter::Leave;
}

MenuAfter save_settings(int32_t*)
{
    apply_menu_settings();
    if (save_config() == 0)
        show_menu_message("File saved !", map_rgb(colour::YELLOW));
    else
        show_menu_message("Can't save file !", map_rgb(colour::RED));
    clock_delay_ms(MESSAGE_MS);
    return MenuAfter::Stay;
}

MenuAfter exit_game(int32_t*)
{
    confirm_exit();
    return MenuAfter::Stay;
}

// Off, the kept game goes; on, the game in progress becomes the kept one
// when the menu is left, never one left from an earlier run.
void player_aids_changed()
{
    forget_kept_game();
}

// A setting row and an action row.
constexpr MenuItem setting_row(const char* label, int32_t* setting, int* copy, int min, int max,
                               void (*show)(int, char*, size_t), int width, bool restarts = false,
                               void (*changed)() = nullptr)
{
    return {label, setting, copy, min, max, show, width, nullptr, restarts, changed, false, 0, 0, 0, 0};
}

constexpr MenuItem action_row(const char* label, MenuAfter (*act)(int32_t*), bool gap_after = false,
                              void (*show)(int, char*, size_t) = nullptr, int width = 0)
{
    return {label, nullptr, nullptr, 0, 0, show, width, act, false, nullptr, gap_after, 0, 0, 0, 0};
}
}  // namespace

MenuItem menu_items[MENU_ITEM_COUNT] = {
    setting_row("Game mode       : ", &game.game_mode, &menu_game_mode, GAME_MODE_MIN, GAME_MODE_MAX,
                show_game_mode, 15),
    setting_row("Game rules      : ", &game.game_rules, &menu_game_rules, GAME_RULES_MIN, GAME_RULES_MAX,
                show_game_rules, 8, true),
    setting_row("Initial stones  : ", &game.init_stones, &menu_init_stones, INIT_STONES_MIN, INIT_STONES_MAX,
                show_number, 4, true),
    setting_row("Level           : ", &game.level, &menu_level, LEVEL_MIN, LEVEL_MAX, show_level, 4),
    action_row("Save Screenshot : ", take_screenshot, false, show_screenshot_number, 4),
    setting_row("Player aids     : ", &player_aids, &menu_player_aids, PLAYER_AIDS_MIN, PLAYER_AIDS_MAX,
                show_on_off, 4, false, player_aids_changed),
    action_row("Help", open_help, true),
    action_row("New game", start_new_game),
    action_row("Resign game", resign_game),
    action_row("Back to game", back_to_game),
    action_row("Save config", save_settings, true),
    action_row("Exit", exit_game),
};

namespace {
uint32_t item_colour(int item)
{
    if (item == menu_selection)
        return map_rgb(colour::CYAN);
    if (item == MENU_EXIT)
        return map_rgb(colour::RED);
    if (item == MENU_HELP)
        return map_rgb(colour::GREEN);
    return map_rgb(colour::GREY);
}

// Acts on the highlighted item: a setting row steps (step matters), an
// action row does its routine.
MenuAfter act_on_selection(int step, int32_t* repeat_mask)
{
    const MenuItem& row = menu_items[menu_selection];
    if (row.act)
        return row.act(repeat_mask);
    step_menu_row(menu_selection, step);
    return MenuAfter::Stay;
}

void leave_menu()
{
    keep_game();   // a new game, a resignation, other settings
    drain_input();
    draw_and_flip_twice([] { fill_screen(map_rgb(colour::BLACK)); });
}
}  // namespace

void set_item_box(MenuItem* item, int x, int y, int height)
{
    item->x1 = x;
    item->y1 = y + 1;
    item->x2 = x + 12 + 6 * static_cast<int>(strlen(item->label));
    item->y2 = y + height - 2;
}

int menu_item_hit(const MenuItem* item, const InputEvent* event)
{
    return event->touch_x >= item->x1 && event->touch_x <= item->x2 &&
           event->touch_y >= item->y1 && event->touch_y <= item->y2;
}

int menu_row_y(int item)
{
    int y = FIRST_ROW_Y;
    for (int i = 0; i < item && i < MENU_ITEM_COUNT; ++i)
        y += menu_items[i].gap_after ? 2 * ROW_HEIGHT : ROW_HEIGHT;
    return y;
}

void draw_menu()
{
    draw_background();
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        MenuItem& row = menu_items[i];
        const int y = menu_row_y(i);
        const uint32_t colour = item_colour(i);
        draw_text_on_backdrop(LABEL_X, y, row.label, colour);
        set_item_box(&row, LABEL_X, y, ROW_HEIGHT);
        if (row.show) {
            char text[32];
            row.show(row.copy ? *row.copy : 0, text, sizeof text);
            pad_text(text, row.value_width);
            draw_text_on_backdrop(VALUE_X, y, text, colour);
        }
    }
}

// A value from the file outside the range steps into it (step_setting); a
// row of two values toggles whichever way it steps.
void step_menu_row(int item, int step)
{
    const MenuItem& row = menu_items[item];
    if (row.copy)
        *row.copy = step_setting(*row.copy, step, row.min, row.max);
}

void apply_menu_settings()
{
    bool restart = false;
    for (const MenuItem& row : menu_items) {
        if (!row.setting || *row.setting == *row.copy)
            continue;
        restart = restart || row.restarts;
        *row.setting = *row.copy;
        if (row.changed)
            row.changed();
    }
    if (restart)
        new_game();
}

void apply_and_new_game()
{
    apply_menu_settings();
    new_game();
}

void confirm_exit()
{
    show_menu_message("press X to confirm !", map_rgb(colour::RED));
    drain_input();
    InputEvent event;
    wait_input(&event);
    if (event.buttons & BTN_X) {
        keep_game();   // the cursors as they stand
        fatal_exit(0);
    }
    drain_input();
}

// Gives 1, as it returns only once the player leaves the menu for the game;
// the game loop goes on either way.
int open_menu()
{
    drain_input();
    for (const MenuItem& row : menu_items)
        if (row.setting)
            *row.copy = *row.setting;
    int32_t repeat_mask = 0;
    uint32_t repeat_time = 0;
    InputEvent event;
    // The menu is drawn when what it shows changes: the highlight, or anything
    // after acting on an item (a value, the help viewer's or a message's
    // screen to replace). Unchanged, the frame on screen stands.
    bool changed = true;
    for (;;) {
        if (changed) {
            draw_menu();
            flip();
        }
        poll_with_repeat(&event, &repeat_mask, &repeat_time);
        const int shown_selection = menu_selection;
        // The stylus highlights the item under it; a tap acts on it.
        bool acted = false;
        MenuAfter after = MenuAfter::Stay;
        for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
            if (menu_item_hit(&menu_items[i], &event)) {
                menu_selection = i;
                if (event.touch & TOUCH_TAP) {
                    after = act_on_selection(0, &repeat_mask);
                    acted = true;
                }
                break;
            }
        }
        if (!acted) {
            const int32_t b = event.buttons;
            if (b == BTN_RIGHT || b == BTN_LEFT || b == BTN_B || b == BTN_X) {
                after = act_on_selection(b == BTN_RIGHT ? +1 : b == BTN_LEFT ? -1 : 0, &repeat_mask);
                acted = true;
            } else if (b & BTN_UP) {
                menu_selection = menu_selection == 0 ? MENU_ITEM_COUNT - 1 : menu_selection - 1;
            } else if (b & BTN_DOWN) {
                menu_selection = menu_selection == MENU_ITEM_COUNT - 1 ? 0 : menu_selection + 1;
            } else if (b & BTN_A) {
                after = MenuAfter::Leave;
            } else if (b & BTN_MENU) {
                apply_menu_settings();
                after = MenuAfter::Leave;
            }
        }
        if (after == MenuAfter::Leave) {
            leave_menu();
            return 1;
        }
        changed = acted || menu_selection != shown_selection;
    }
}
