// The few seams that differ between the handheld, the desktop, the web page
// and tests: time and sleep, the window, the key table, and the way out.
//
// Results: 1 or 0 (true or false) for yes or no, and -1 where a back end
// cannot tell (platform_key_held); finish_replacing gives 0 once the file
// has landed and 1 otherwise, platform_present the library's result (0 on
// the web page); a file or picture that cannot be had is null.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>

struct SDL_Surface;

// ---- The screen and the console's buttons --------------------------------------
// The game's picture: 320 x 240 pixels of 16 bits, on every platform.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

// The GP2X button numbers, as the console's joystick 0 delivers them; the
// desktop's keys deliver the same numbers through its key table.
enum Gp2xButton {
    GP2X_BUTTON_NONE = -1,
    GP2X_BUTTON_UP = 0,
    GP2X_BUTTON_UP_LEFT = 1,
    GP2X_BUTTON_LEFT = 2,
    GP2X_BUTTON_DOWN_LEFT = 3,
    GP2X_BUTTON_DOWN = 4,
    GP2X_BUTTON_DOWN_RIGHT = 5,
    GP2X_BUTTON_RIGHT = 6,
    GP2X_BUTTON_UP_RIGHT = 7,
    GP2X_BUTTON_MENU = 8,   // also called Start
    GP2X_BUTTON_SELECT = 9,
    GP2X_BUTTON_L = 10,
    GP2X_BUTTON_R = 11,
    GP2X_BUTTON_A = 12,
    GP2X_BUTTON_B = 13,
    GP2X_BUTTON_X = 14,
    GP2X_BUTTON_Y = 15,
    GP2X_BUTTON_VOL_UP = 16,
    GP2X_BUTTON_VOL_DOWN = 17,
    GP2X_BUTTON_CLICK = 18,   // the stick pressed in
    GP2X_BUTTON_COUNT = 19,
};

// ---- Time -----------------------------------------------------------------
// Every sleep and every clock reading of the game goes through these four,
// so that a test can play without really waiting and count the pauses.
uint32_t clock_ticks_ms();          // SDL_GetTicks()
void clock_sleep_us(uint32_t us);   // the back end's sleep: sowing steps, the computer's pause
void clock_delay_ms(uint32_t ms);   // SDL_Delay(): splash polls, the menu's message
// The time in microseconds, clock_ticks_ms() * 1000 wrapping at 2^32, as the
// input poll stamps its reports.
uint32_t clock_now_us();
// Sleeps what is left of pause_us since the clock_now_us() time since_us,
// nothing once that much has passed: work done in the meantime (the
// computer's search) is part of the pause, not added to it.
void clock_sleep_rest(uint32_t since_us, uint32_t pause_us);
// One idle slice (IDLE_SLICE_US): the rest a waiting loop takes when its poll
// found nothing, before it polls again, so that waiting leaves the processor
// alone while a press still shows within a slice.
void clock_idle();

struct ClockHooks {
    uint32_t (*ticks_ms)();          // null: the real clock
    void (*sleep_us)(uint32_t us);   // null: really sleep (clock_delay_ms passes ms * 1000)
    // null: really rest, also where sleep_us skips the game's pauses, since
    // skipping the rest would only make waiting busy again
    void (*idle_us)(uint32_t us);
};
// Installs replacements for the clock; null restores the real one.
void set_clock_hooks(const ClockHooks* hooks);

// ---- Files ------------------------------------------------------------------
// Opens path for reading only when it is a regular file (or a link to one),
// without the open ever waiting; null otherwise, as for a missing file.
FILE* open_regular_file(const char* path, const char* mode);
// A file written whole before it takes its name: it is written under a
// temporary name of its own in the same folder, made exclusively (never
// through a link, never over another's file, so two copies of the game
// saving at once each write their own), and renamed over the final name only
// once it is complete and on disk; then the folder is synced.
struct ReplacingFile {
    FILE* file;              // where to write; null when no temporary file could be made
    const char* path;        // the final name
    char temporary[256];     // "PATH.PID-N.tmp"
};
// Makes the temporary file for path and gives its stream ("wb"), or null.
// The file gets the old file's permissions when the old one is a regular file
// owned by the player (a link in its place is looked at itself, never
// followed); otherwise permissions under the umask (0644 for the game's
// files), never writable by the group or others.
FILE* start_replacing(ReplacingFile* replacing, const char* path, mode_t permissions);
// Flushes, syncs and closes the temporary file and, when written says the
// caller's writing succeeded and every step does too, renames it over the
// final name (0: the file has landed), syncs the folder and tells the back
// end (platform_file_saved). Otherwise the temporary file is removed and the
// final name left as it was: 1.
int finish_replacing(ReplacingFile* replacing, bool written);
// Removes the regular file (or link) path, syncs its folder and tells the
// back end (platform_file_removed); 0 when it is gone or was never there.
int remove_file(const char* path);

// ---- Pictures -----------------------------------------------------------------
// The largest picture the game takes, in either direction, and the largest icon.
constexpr int PICTURE_MAX_SIDE = 1024;
constexpr int ICON_MAX_SIDE = 256;
// The largest picture file read at all: more than any picture of that size needs.
constexpr long PICTURE_MAX_BYTES = 16L << 20;
// Whether the bytes are a PNG file the game may hand to a decoder: the PNG
// signature, then whole chunks with right CRCs up to an IEND within the
// bytes, the first an IHDR of at most max_side x max_side pixels. Nothing
// else is ever decoded, so no decoder sees another format, a file cut short
// or a picture too large for the game's memory.
bool picture_bytes_usable(const uint8_t* bytes, size_t size, int max_side);
// The picture the bytes hold, decoded as PNG when they are usable; null
// otherwise, as for a missing picture.
SDL_Surface* decode_picture(const uint8_t* bytes, size_t size, int max_side);
// The PNG picture in a regular file, read whole and decoded from memory;
// null when there is none, it is not usable or it does not fit the budget.
// The game keeps every picture it loads for the whole run, so each one
// counts against the back end's budget for good, by its decoded bytes (its
// rows' pitch times its height); while a file is read, its bytes must fit
// what is left as well. A picture that does not fit is refused, as a
// missing one, and takes nothing.
SDL_Surface* load_picture(const char* path, int max_side = PICTURE_MAX_SIDE);
// The bytes of decoded pictures that the back end allows all together: the
// handheld's memory sets its budget; the desktop and the web page have none
// beyond the limits above.
extern const size_t PICTURES_BUDGET_BYTES;
// What is left of the budget.
size_t pictures_budget_left();

// ---- The way out ------------------------------------------------------------
// SDL_Quit, then exit(status), which runs the exit handlers.
[[noreturn]] void fatal_exit(int status);

// ---- Back end: window and controls -------------------------------------------
// The idle slice in microseconds: a few milliseconds on the desktop, the
// shortest sleep its kernel gives on the handheld.
extern const uint32_t IDLE_SLICE_US;
// Opens the display and returns the screen surface the game draws into
// (null when the video mode cannot be set). The handheld's is the real screen;
// the desktop's is presented integer-scaled in a larger window, and never on
// a video driver that shows nothing (dummy, offscreen), where a player would
// wait for a window that never comes.
SDL_Surface* platform_open_screen();
// The tests' own switch: lets the desktop open its screen on SDL's dummy
// video driver (1) or not (0, as at start). Nothing in the game calls it.
void platform_allow_hidden_video(int allowed);
// Presents the finished frame of the game's surface; the library's result.
int platform_present(SDL_Surface* screen);
// Whether the mouse pointer is shown: hidden on the handheld, shown on the
// desktop where it stands for the stylus.
int platform_pointer_visible();
// Turns a pointer position of the window into game screen pixels.
void platform_window_to_screen(int* x, int* y);
// The GP2X button number that a key delivers, or GP2X_BUTTON_NONE.
int platform_key_button(int sdl_key);
// Whether a key that delivers the button is held down now, by the keyboard's
// own state: 1 or 0, or -1 where there is no keyboard to ask.
int platform_key_held(int button);
// Shows the last presented frame once more, for a window that the desktop
// has uncovered (and so forgotten); nothing where the screen keeps it.
void platform_refresh();
// The real sleep behind the clock: usleep() on the desktop and the handheld;
// on the web page a turn of the browser's for that long, as the page would
// freeze while the program slept.
void platform_sleep_us(uint32_t us);
// The real rest behind clock_idle, us being the idle slice: a sleep of that
// long on the desktop and the handheld. The web page's rest ends as soon as
// the page has news for the game (a key, the pointer, the focus), and lasts
// longer while nothing is held, when no timed rule runs, and longer still
// while the page is hidden.
void platform_rest_us(uint32_t us);
// path (named as the game names it) now holds a file the game saved, the
// settings or a screenshot: the web page keeps it in the browser's storage
// and offers a screenshot for download; elsewhere the file system keeps it.
void platform_file_saved(const char* path);
// path no longer holds a file of the game's (the kept game, once the aids are
// off): the web page drops it from the browser's storage too.
void platform_file_removed(const char* path);
// Which of the buttons that only the player aids use the game answers now:
// take back and hint (aids 1, the aids on), redo (redo 1, a move to redo). A
// touch screen without the console's buttons (the web page on a phone) shows
// a button for each; elsewhere the buttons are always there.
void platform_aid_buttons(int aids, int redo);
