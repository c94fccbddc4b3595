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

int platform_key_button(int)
{
    return -1;
}
