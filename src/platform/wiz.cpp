// Handheld back end: the real 320x240 16-bit screen, buttons only through the
// joystick, the touchscreen as the mouse with its pointer hidden.
#include "platform/platform.h"

#include <SDL.h>
#include <unistd.h>

// The handheld's kernel sleeps in ticks of about 10 ms, so no rest is shorter.
const uint32_t IDLE_SLICE_US = 10000;

// The pictures' budget: the console has 64 MB of memory for its kernel, its
// firmware and the game. Pictures kept take at most 24 MiB; while one loads,
// its file (counted against what is left) and its picture, up to 4 MiB for
// 1024 x 1024 pixels of 4 bytes, lie beside them: at most 28 MiB at any
// time, which leaves the game with its libraries, its help text (at most
// 2 MiB) and the system more than half of the memory.
const size_t PICTURES_BUDGET_BYTES = 24u << 20;

// The handheld has one screen, whatever driver SDL names for it.
void platform_allow_hidden_video(int)
{
}

SDL_Surface* platform_open_screen()
{
    return SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0);
}

int platform_present(SDL_Surface* screen)
{
    return SDL_Flip(screen);
}

int platform_pointer_visible()
{
    return 0;
}

void platform_sleep_us(uint32_t us)
{
    usleep(us);
}

void platform_rest_us(uint32_t us)
{
    usleep(us);
}

// The touchscreen reports screen pixels already.
void platform_window_to_screen(int*, int*)
{
}

// The handheld has no keyboard: its buttons arrive as joystick events.
int platform_key_button(int)
{
    return GP2X_BUTTON_NONE;
}

int platform_key_held(int)
{
    return -1;
}

// The screen is the display itself: nothing is ever lost from it.
void platform_refresh()
{
}

// A file on the card stays there: nothing more to do.
void platform_file_saved(const char*)
{
}
void platform_file_removed(const char*)
{
}

// The console has every button.
void platform_aid_buttons(int, int)
{
}

// Every data file is in the run folder from the start.
int platform_data_arrived()
{
    static bool said = false;
    const bool first = !said;
    said = true;
    return first;
}
