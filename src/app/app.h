// The application shell: start-up and shutdown, the game loop, the settings
// file, the options menu and the help viewer.
//
// Results: 1 or 0 for yes or no (init_video: the video is up; menu_item_hit:
// the touch is in the item's box); open_menu and show_help give 1 when they
// return; load_config always gives 0 (a missing file is no failure), and
// save_config 0 for success and 1 for failure. The program's end is end_program, never a result.
#pragma once
#include "display/display.h"
#include "input/input.h"
#include <cstddef>
#include <cstdint>

extern "C" int SDL_videofd;

// ---- Start-up and shutdown ---------------------------------------------------
[[noreturn]] void run_startup(int argc, char** argv);
int init_video();
void show_splash();
// Installs how the rules' moves and the end of a game are shown: after every
// sowing or capture step the game screen is drawn and presented, then the
// sowing pause; finish_game draws the game screen.
void install_game_view();
// Removes what saves cut short (a killed game, the power gone) left of the
// files the game saves, the settings, the kept game and the screenshots:
// start-up's first step with the files, before anything is written.
void remove_save_leftovers();
// With the variety setting on, seeds rand() once from the clock (the date
// and the ticks), so that the computer's ties fall differently from run to
// run; off, rand() stays unseeded and every run draws alike.
void seed_variety();
// Reads the endgame tables once the back end says they are there: at
// start-up, or on the web page once it has fetched them (each game loop
// pass and each hint asks).
void read_arrived_tables();
void return_to_launcher();

// ---- Game loop ------------------------------------------------------------------
// Opens the options menu, then runs passes for good.
[[noreturn]] void run_game_loop();
// The loop's own state back to its start (last, repeat mask and time 0).
void game_loop_start();
// One pass: screenshot, redraw, computer, end of game, then input until a
// report has been dispatched (or, in CPU vs CPU while the computer is to
// move, until a poll finds nothing). A pass after which the computer is to
// move again in Human vs CPU ends before the input.
void game_loop_pass();
// Held buttons repeat in the game loop once this much time has passed.
constexpr uint32_t GAME_REPEAT_US = 200000;

// ---- Settings ---------------------------------------------------------------------
constexpr char SETTINGS_FILE[] = "./mancala.cfg";   // in the run folder
// Start-up's settings: every setting at its default, the settings file read
// over them (load_config), then a new game with them.
void load_settings_and_new_game();
int load_config();
int save_config();

// ---- The kept game -------------------------------------------------------------------
// With the player aids on, "./mancala.game" keeps the game in progress, its
// history and what can be redone; a file larger than this is never read.
constexpr char KEPT_GAME_FILE[] = "./mancala.game";
constexpr int KEPT_GAME_MAX_BYTES = 64 * 1024;
// Resumes the kept game, when there is one: 1 when it reads whole and makes
// sense, and the aids are then on for the session, whatever the settings
// said. Otherwise a new game, the file left as it was, and (unless there was
// no file at all) one line on standard error.
int resume_kept_game();
// The game as the file holds it, from bytes in memory: 1 and the game
// resumed, or 0 and the game untouched (resume_kept_game says why).
int read_kept_game(const char* bytes, size_t size);
// The game as it stands counts as kept already: the next keep_game writes
// only once it has changed.
void mark_game_kept();
// With the aids on, writes the kept game when it differs from what was last
// written: 0 when the file holds the game, 1 when it could not be written
// (said once on standard error; play goes on).
int keep_game();
// Removes the kept game (the aids turned off).
void forget_kept_game();

// ---- Options menu -------------------------------------------------------------------
// The menu is one table of rows, menu_items, in the order they are shown; a
// row is added there and named here. A setting row shows its working copy
// and steps it through the setting's range, wrapping (Right forward; Left, B,
// X and a tap back); an action row does its routine on any of them. The
// working copies are filled when the menu opens and applied when it is left.
enum MenuRow {
    MENU_GAME_MODE, MENU_GAME_RULES, MENU_INIT_STONES, MENU_LEVEL, MENU_SCREENSHOT, MENU_PLAYER_AIDS,
    MENU_MORE, MENU_HELP, MENU_NEW_GAME, MENU_RESIGN, MENU_BACK, MENU_SAVE_CONFIG, MENU_EXIT, MENU_ITEM_COUNT
};
// The second page, reached from "More options": the later settings.
enum MoreRow { MORE_SOUND, MORE_PACE, MORE_FIRST, MORE_VARY, MORE_BACK, MORE_ITEM_COUNT };
// After a row has acted: the page stays, the menu is left, or the second
// page gives way to the first.
enum class MenuAfter { Stay, Leave, Back };
struct MenuItem {
    const char* label;
    int32_t* setting;   // what a setting row changes; null on an action row
    int* copy;          // the setting's working copy
    int min, max;       // the setting's range
    // The value shown after the label, padded to value_width columns; null
    // where the row shows none.
    void (*show)(int value, char* text, size_t size);
    int value_width;
    // What an action row does when acted on; the repeat mask is the menu's.
    MenuAfter (*act)(int32_t* repeat_mask);
    // Applying a changed setting: a new game follows (the rule set, the
    // stones), and what else its change asks for, null for nothing.
    bool restarts;
    void (*changed)();
    bool gap_after;       // an empty row follows
    int x1, y1, x2, y2;   // touch box, bounds included; set by draw_menu
};
extern MenuItem menu_items[MENU_ITEM_COUNT];
extern MenuItem menu_more_items[MORE_ITEM_COUNT];
// The y of a row's text, on the first page and on the second: rows 10
// pixels apart from y 15, the gaps between.
int menu_row_y(int item);
int more_row_y(int item);
extern int menu_selection;      // the highlighted item, kept between openings
extern int more_selection;      // the second page's, "Sound" at each visit
extern int menu_game_mode;      // the working copies of the settings
extern int menu_game_rules;
extern int menu_level;
extern int menu_init_stones;
extern int menu_player_aids;
extern int menu_sound;
extern int menu_pace;
extern int menu_first;
extern int menu_vary;

int open_menu();
// Draws the page shown (the first, but while the second is open).
void draw_menu();
void set_item_box(MenuItem* item, int x, int y, int height);
int menu_item_hit(const MenuItem* item, const InputEvent* event);
// Steps a setting row's working copy: up when step is positive, down otherwise.
void step_menu_row(int item, int step);
// Sets every working copy to its setting, as opening the menu does.
void fill_working_copies();
void apply_menu_settings();
void apply_and_new_game();
void confirm_exit();

// ---- Help viewer ----------------------------------------------------------------------
constexpr int HELP_MAX_LINES = 4096;
// The screen in the font's cells: 24 rows (also the page) of 53 characters.
constexpr int HELP_ROWS = SCREEN_HEIGHT / FONT_6X10_HEIGHT;
constexpr int HELP_COLUMNS = SCREEN_WIDTH / FONT_6X10_WIDTH;
static_assert(HELP_ROWS == 24 && HELP_COLUMNS == 53, "the help shows 24 rows of 53 characters");

extern const char* help_lines[HELP_MAX_LINES];
extern int help_line_count;   // -1 until the file has been read
extern int help_top;          // the line shown in the top row

int show_help();
// Draws and presents the help text from help_top.
void draw_help();
// Reads "./help.txt" into help_lines (or the one line saying it is missing).
void read_help_file();
void help_line_back();
void help_line_on();
void help_page_back();
void help_page_on();
// Pads text with spaces to width bytes, or cuts it there; in place.
void pad_text(char* text, int width);
