// The back ends' contract: what each of desktop.cpp, wiz.cpp and web.cpp
// provides (the screen, the real sleep and rest, the key table, the saved
// files' news for the page, the aids' buttons), with the console's screen
// size and button numbers they all deliver. The services every back end
// shares are in clock.h (with the program's end), files.h and pictures.h.
//
// Results: 1 or 0 (true or false) for yes or no, and -1 where a back end
// cannot tell (platform_key_held); platform_present gives the library's
// result (0 on the web page).
#pragma once
#include <cstddef>
#include <cstdint>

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

// ---- Back end: window and controls -------------------------------------------
// The bytes of decoded pictures that the back end allows all together: the
// handheld's memory sets its budget; the desktop and the web page have none
// beyond the pictures' own limits (pictures.h).
extern const size_t PICTURES_BUDGET_BYTES;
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
// 1 when the data files that some back ends bring after start-up should be
// read now: the web page fetches the endgame tables once its first
// picture is shown and says so once they are written, or once its fetch has
// failed; elsewhere they are there from the start, and the first call says
// so. 0 otherwise, and after it has said so once.
int platform_data_arrived();
