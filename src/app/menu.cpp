// The options menu: the rows of menu_items over the background picture, chosen
// with the directions or the stylus, acted on with B, X, LEFT, RIGHT or a tap.
// The settings are changed on working copies and applied when the menu is left.
#include "app/app.h"
#include "app/controls.h"

#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/clock.h"
#include "sound/sound.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

int menu_selection = MENU_BACK;
int more_selection = MORE_SOUND;
// The working copies start as the game always had them (the level at 4, not
// at LEVEL_DEFAULT); no one sees these values, since every opening copies the
// game's settings over them first.
int menu_game_mode = 0;
int menu_game_rules = 0;
int menu_level = 4;
int menu_init_stones = 4;
int menu_player_aids = 0;
int menu_sound = 0;
int menu_pace = 0;
int menu_first = 0;
int menu_vary = 0;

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

void show_pace(int value, char* text, size_t size)
{
    static const char* const names[] = {"Normal", "Fast", "Instant"};
    snprintf(text, size, "%s", names[value < PACE_MIN || value > PACE_MAX ? PACE_DEFAULT : value]);
}

void show_side(int value, char* text, size_t size)
{
    snprintf(text, size, "%s", value == 1 ? "North" : "South");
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

// A page of the menu: its rows and its highlight.
struct MenuPage {
    MenuItem* items;
    int count;
    int* selection;
};
MenuAfter run_page(const MenuPage& page);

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

MenuAfter back_to_menu(int32_t*)
{
    return MenuAfter::Back;
}

MenuAfter more_options(int32_t* repeat_mask);

// Off, the kept game goes; on, the game in progress becomes the kept one
// when the menu is left, never one left from an earlier run.
void player_aids_changed()
{
    forget_kept_game();
}

// The device opens (or closes) at once, not at the next sound.
void sound_changed()
{
    follow_sound_setting(sound_setting);
}

// Turned on, the variety starts now rather than at the next start-up.
void variety_changed()
{
    seed_variety();
}

// A setting row and an action row.
constexpr MenuItem setting_row(const char* label, int32_t* setting, int* copy, int min, int max,
                               void (*show)(int, char*, size_t), int width, bool restarts = false,
                               void (*changed)() = nullptr, bool gap_after = false)
{
    return {label, setting, copy, min, max, show, width, nullptr, restarts, changed, gap_after, 0, 0, 0, 0};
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
    action_row("More options", more_options),
    action_row("Help", open_help, true),
    action_row("New game", start_new_game),
    action_row("Resign game", resign_game),
    action_row("Back to game", back_to_game),
    action_row("Save config", save_settings, true),
    action_row("Exit", exit_game),
};

MenuItem menu_more_items[MORE_ITEM_COUNT] = {
    setting_row("Sound           : ", &sound_setting, &menu_sound, SOUND_MIN, SOUND_MAX, show_on_off, 4, false,
                sound_changed),
    setting_row("Pace            : ", &pace_setting, &menu_pace, PACE_MIN, PACE_MAX, show_pace, 8),
    setting_row("First move      : ", &first_setting, &menu_first, FIRST_MIN, FIRST_MAX, show_side, 8),
    setting_row("Variety         : ", &vary_setting, &menu_vary, VARY_MIN, VARY_MAX, show_on_off, 4, false,
                variety_changed, true),
    action_row("Back to menu", back_to_menu),
};

namespace {
const MenuPage MAIN_PAGE = {menu_items, MENU_ITEM_COUNT, &menu_selection};
const MenuPage MORE_PAGE = {menu_more_items, MORE_ITEM_COUNT, &more_selection};
const MenuPage* shown_page = &MAIN_PAGE;

uint32_t item_colour(int item)
{
    if (item == *shown_page->selection)
        return map_rgb(colour::CYAN);
    if (shown_page == &MAIN_PAGE && item == MENU_EXIT)
        return map_rgb(colour::RED);
    if (shown_page == &MAIN_PAGE && item == MENU_HELP)
        return map_rgb(colour::GREEN);
    return map_rgb(colour::GREY);
}

int row_y(const MenuItem* items, int item)
{
    int y = FIRST_ROW_Y;
    for (int i = 0; i < item; ++i)
        y += items[i].gap_after ? 2 * ROW_HEIGHT : ROW_HEIGHT;
    return y;
}

void step_row(const MenuItem& row, int step)
{
    if (row.copy)
        *row.copy = step_setting(*row.copy, step, row.min, row.max);
}

// Acts on the highlighted item: a setting row steps (step matters), an
// action row does its routine.
MenuAfter act_on_selection(const MenuPage& page, int step, int32_t* repeat_mask)
{
    const MenuItem& row = page.items[*page.selection];
    if (row.act)
        return row.act(repeat_mask);
    step_row(row, step);
    return MenuAfter::Stay;
}

// The second page, until its "Back to menu" (or A) brings the first one back.
MenuAfter more_options(int32_t* repeat_mask)
{
    more_selection = MORE_SOUND;
    const MenuAfter after = run_page(MORE_PAGE);
    shown_page = &MAIN_PAGE;
    *repeat_mask = 0;
    if (after == MenuAfter::Leave)
        return MenuAfter::Leave;
    drain_input();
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
    return row_y(menu_items, item < MENU_ITEM_COUNT ? item : MENU_ITEM_COUNT);
}

int more_row_y(int item)
{
    return row_y(menu_more_items, item < MORE_ITEM_COUNT ? item : MORE_ITEM_COUNT);
}

void draw_menu()
{
    draw_background();
    for (int i = 0; i < shown_page->count; ++i) {
        MenuItem& row = shown_page->items[i];
        const int y = row_y(shown_page->items, i);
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

// Every row wraps at both ends of its range, however many values it has (a
// row of two toggles either way); a value from the file outside the range
// steps into it (step_setting).
void step_menu_row(int item, int step)
{
    step_row(menu_items[item], step);
}

void fill_working_copies()
{
    for (const MenuPage* page : {&MAIN_PAGE, &MORE_PAGE})
        for (int i = 0; i < page->count; ++i)
            if (page->items[i].setting)
                *page->items[i].copy = *page->items[i].setting;
}

namespace {
// Copies each working copy that differs to its setting, with what its change
// asks for; true when one of them asks for a new game (the rule set, the
// stones), which the caller starts.
bool apply_working_copies()
{
    bool restart = false;
    for (const MenuPage* page : {&MAIN_PAGE, &MORE_PAGE}) {
        for (int i = 0; i < page->count; ++i) {
            const MenuItem& row = page->items[i];
            if (!row.setting || *row.setting == *row.copy)
                continue;
            restart = restart || row.restarts;
            *row.setting = *row.copy;
            if (row.changed)
                row.changed();
        }
    }
    return restart;
}
}  // namespace

void apply_menu_settings()
{
    if (apply_working_copies())
        new_game();
}

// One new game, whatever the settings' change asks for.
void apply_and_new_game()
{
    apply_working_copies();
    new_game();
}

void confirm_exit()
{
    show_menu_message("press X to confirm !", map_rgb(colour::RED));
    drain_input();
    InputEvent event;
    wait_input(&event);
    if (control_asked(ACT_CONFIRM_EXIT, event.buttons)) {
        keep_game();   // the cursors as they stand
        end_program(0);
    }
    drain_input();
}

namespace {
// One page's loop: the highlight moves, the rows act, until one leaves the
// menu (A without applying, MENU applying) or, on the second page, goes
// back to the first (its last row, or A).
MenuAfter run_page(const MenuPage& page)
{
    shown_page = &page;
    int& selection = *page.selection;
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
        const int shown_selection = selection;
        // The stylus highlights the item under it; a tap acts on it.
        bool acted = false;
        MenuAfter after = MenuAfter::Stay;
        for (int i = 0; i < page.count; ++i) {
            if (menu_item_hit(&page.items[i], &event)) {
                selection = i;
                if (event.touch & TOUCH_TAP) {
                    after = act_on_selection(page, 0, &repeat_mask);
                    acted = true;
                }
                break;
            }
        }
        if (!acted) {
            const int32_t b = event.buttons;
            const bool forward = control_asked(ACT_STEP_FORWARD, b);
            const int choose = control_button(ACT_CHOOSE_ITEM, b);
            if (forward || control_asked(ACT_STEP_BACK, b)) {
                after = act_on_selection(page, forward ? +1 : -1, &repeat_mask);
                acted = true;
            } else if (choose == PAIR_BACK) {
                selection = selection == 0 ? page.count - 1 : selection - 1;
            } else if (choose == PAIR_ON) {
                selection = selection == page.count - 1 ? 0 : selection + 1;
            } else if (control_asked(ACT_DROP_CHANGES, b)) {
                after = &page == &MAIN_PAGE ? MenuAfter::Leave : MenuAfter::Back;
            } else if (control_asked(ACT_KEEP_CHANGES, b)) {
                apply_menu_settings();
                after = MenuAfter::Leave;
            }
        }
        if (after != MenuAfter::Stay)
            return after;
        changed = acted || selection != shown_selection;
    }
}
}  // namespace

// Gives 1, as it returns only once the player leaves the menu for the game;
// the game loop goes on either way.
int open_menu()
{
    drain_input();
    fill_working_copies();
    run_page(MAIN_PAGE);
    leave_menu();
    return 1;
}
