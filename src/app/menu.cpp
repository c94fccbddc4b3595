// The options menu: twelve items over the background picture, chosen with the
// directions or the stylus, acted on with B, X, LEFT, RIGHT or a tap. The five
// settings are changed on working copies and applied when the menu is left.
#include "app/app.h"

#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

MenuItem menu_items[MENU_ITEM_COUNT] = {
    {"Game mode       : ", 0, 0, 0, 0},
    {"Game rules      : ", 0, 0, 0, 0},
    {"Initial stones  : ", 0, 0, 0, 0},
    {"Level           : ", 0, 0, 0, 0},
    {"Save Screenshot : ", 0, 0, 0, 0},
    {"Player aids     : ", 0, 0, 0, 0},
    {"Help", 0, 0, 0, 0},
    {"New game", 0, 0, 0, 0},
    {"Resign game", 0, 0, 0, 0},
    {"Back to game", 0, 0, 0, 0},
    {"Save config", 0, 0, 0, 0},
    {"Exit", 0, 0, 0, 0},
};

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

// The width of each value column, 0 for items without a value.
constexpr int value_width[MENU_ITEM_COUNT] = {15, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0};

// An empty row follows these items.
bool gap_after(int item)
{
    return item == MENU_HELP || item == MENU_SAVE_CONFIG;
}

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

void value_text(int item, char* text, size_t size)
{
    switch (item) {
    case MENU_GAME_MODE: snprintf(text, size, "%s", game_mode_name(menu_game_mode)); break;
    case MENU_GAME_RULES: snprintf(text, size, "%s", game_rules_name(menu_game_rules)); break;
    case MENU_INIT_STONES: snprintf(text, size, "%d", menu_init_stones); break;
    case MENU_LEVEL:
        if (menu_level == LEVEL_MAX)
            snprintf(text, size, "Max");
        else
            snprintf(text, size, "%d", menu_level);
        break;
    case MENU_PLAYER_AIDS: snprintf(text, size, "%s", menu_player_aids ? "On" : "Off"); break;
    default: snprintf(text, size, "%d", game.screenshot_number); break;
    }
}

// The menu with one message over it, shown at once.
void show_menu_message(const char* text, uint32_t colour)
{
    draw_menu();
    draw_text_on_backdrop(MESSAGE_X, MESSAGE_Y, text, colour);
    flip();
}

enum class After { Stay, Leave };

// Acts on the highlighted item; step matters only to the four counters.
After act_on_selection(int step, int32_t* repeat_mask)
{
    switch (menu_selection) {
    case MENU_GAME_MODE: cycle_game_mode(step); return After::Stay;
    case MENU_GAME_RULES: cycle_game_rules(step); return After::Stay;
    case MENU_INIT_STONES: cycle_init_stones(step); return After::Stay;
    case MENU_LEVEL: cycle_level(step); return After::Stay;
    case MENU_PLAYER_AIDS: toggle_player_aids(); return After::Stay;
    case MENU_SCREENSHOT:
        game.screenshot_requested = 1;
        apply_menu_settings();
        return After::Leave;
    case MENU_HELP:
        show_help();
        *repeat_mask = 0;
        return After::Stay;
    case MENU_NEW_GAME:
        apply_and_new_game();
        apply_menu_settings();
        return After::Leave;
    case MENU_RESIGN:
        request_resign();
        apply_menu_settings();
        return After::Leave;
    case MENU_BACK:
        apply_menu_settings();
        return After::Leave;
    case MENU_SAVE_CONFIG: {
        apply_menu_settings();
        if (save_config() == 0)
            show_menu_message("File saved !", map_rgb(colour::YELLOW));
        else
            show_menu_message("Can't save file !", map_rgb(colour::RED));
        clock_delay_ms(MESSAGE_MS);
        return After::Stay;
    }
    default:
        confirm_exit();
        return After::Stay;
    }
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

void draw_menu()
{
    draw_background();
    int y = FIRST_ROW_Y;
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        const uint32_t colour = item_colour(i);
        draw_text_on_backdrop(LABEL_X, y, menu_items[i].label, colour);
        set_item_box(&menu_items[i], LABEL_X, y, ROW_HEIGHT);
        if (value_width[i] > 0) {
            char text[32];
            value_text(i, text, sizeof text);
            pad_text(text, value_width[i]);
            draw_text_on_backdrop(VALUE_X, y, text, colour);
        }
        y += gap_after(i) ? 2 * ROW_HEIGHT : ROW_HEIGHT;
    }
}

// Each counter steps through its setting's range and wraps, Right forward and
// Left, B, X or a tap back; the aids have two values, so any step toggles them.
void cycle_game_mode(int step)
{
    menu_game_mode = step_setting(menu_game_mode, step, GAME_MODE_MIN, GAME_MODE_MAX);
}

void cycle_game_rules(int step)
{
    menu_game_rules = step_setting(menu_game_rules, step, GAME_RULES_MIN, GAME_RULES_MAX);
}

void toggle_player_aids()
{
    menu_player_aids = step_setting(menu_player_aids, 1, PLAYER_AIDS_MIN, PLAYER_AIDS_MAX);
}

void cycle_init_stones(int step)
{
    menu_init_stones = step_setting(menu_init_stones, step, INIT_STONES_MIN, INIT_STONES_MAX);
}

void cycle_level(int step)
{
    menu_level = step_setting(menu_level, step, LEVEL_MIN, LEVEL_MAX);
}

void apply_menu_settings()
{
    const bool restart = game.game_rules != menu_game_rules || game.init_stones != menu_init_stones;
    game.game_mode = menu_game_mode;
    game.game_rules = menu_game_rules;
    game.level = menu_level;
    game.init_stones = menu_init_stones;
    // Off, the kept game goes; on, the game in progress becomes the kept
    // one when the menu is left, never one left from an earlier run.
    if (player_aids != menu_player_aids)
        forget_kept_game();
    player_aids = menu_player_aids;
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
    menu_game_mode = game.game_mode;
    menu_game_rules = game.game_rules;
    menu_level = game.level;
    menu_init_stones = game.init_stones;
    menu_player_aids = player_aids;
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
        After after = After::Stay;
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
                after = After::Leave;
            } else if (b & BTN_MENU) {
                apply_menu_settings();
                after = After::Leave;
            }
        }
        if (after == After::Leave) {
            leave_menu();
            return 1;
        }
        changed = acted || menu_selection != shown_selection;
    }
}
