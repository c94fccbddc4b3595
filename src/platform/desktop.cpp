// Desktop back end: a window, the keyboard's table of GP2X buttons, the mouse
// as the stylus.
#include "platform/platform.h"

#include <SDL.h>

// ---- Window ------------------------------------------------------------------

SDL_Surface* platform_open_screen()
{
    return SDL_SetVideoMode(320, 240, 16, 0);
}

int platform_present(SDL_Surface* screen)
{
    return SDL_Flip(screen);
}

int platform_pointer_visible()
{
    return 1;
}

void platform_window_to_screen(int*, int*)
{
}

// ---- Keys --------------------------------------------------------------------

namespace {
// The desktop's keys and the GP2X button number each delivers.
struct KeyButton {
    SDLKey key;
    int button;
};
constexpr KeyButton KEY_BUTTONS[] = {
    {SDLK_UP, 0},        {SDLK_KP8, 0},        // up
    {SDLK_KP7, 1},                             // up-left
    {SDLK_LEFT, 2},      {SDLK_KP4, 2},        // left
    {SDLK_KP1, 3},                             // down-left
    {SDLK_DOWN, 4},      {SDLK_KP2, 4},        // down
    {SDLK_KP3, 5},                             // down-right
    {SDLK_RIGHT, 6},     {SDLK_KP6, 6},        // right
    {SDLK_KP9, 7},                             // up-right
    {SDLK_ESCAPE, 8},    {SDLK_m, 8},          // menu
    {SDLK_TAB, 9},       {SDLK_BACKSPACE, 9},  // select
    {SDLK_l, 10},        {SDLK_PAGEUP, 10},    // L
    {SDLK_r, 11},        {SDLK_PAGEDOWN, 11},  // R
    {SDLK_a, 12},                              // A
    {SDLK_b, 13},        {SDLK_RETURN, 13},    // B
    {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 13},
    {SDLK_x, 14},                              // X
    {SDLK_y, 15},                              // Y
    {SDLK_KP_PLUS, 16},  {SDLK_KP_MINUS, 17},  // volume up, down
    {SDLK_c, 18},                              // stick click
};
}  // namespace

int platform_key_button(int sdl_key)
{
    for (const KeyButton& k : KEY_BUTTONS)
        if (k.key == sdl_key)
            return k.button;
    return -1;
}
