// The keyboard's table of GP2X buttons, one table for the desktop and the web
// page: each key delivers one button, and a held key is asked of SDL's
// keyboard state.
#include "platform/platform.h"

#include <SDL.h>

namespace {
// The keys and the GP2X button number each delivers.
struct KeyButton {
    SDLKey key;
    Gp2xButton button;
};
constexpr KeyButton KEY_BUTTONS[] = {
    {SDLK_UP, GP2X_BUTTON_UP},           {SDLK_KP8, GP2X_BUTTON_UP},
    {SDLK_KP7, GP2X_BUTTON_UP_LEFT},
    {SDLK_LEFT, GP2X_BUTTON_LEFT},       {SDLK_KP4, GP2X_BUTTON_LEFT},
    {SDLK_KP1, GP2X_BUTTON_DOWN_LEFT},
    {SDLK_DOWN, GP2X_BUTTON_DOWN},       {SDLK_KP2, GP2X_BUTTON_DOWN},
    {SDLK_KP3, GP2X_BUTTON_DOWN_RIGHT},
    {SDLK_RIGHT, GP2X_BUTTON_RIGHT},     {SDLK_KP6, GP2X_BUTTON_RIGHT},
    {SDLK_KP9, GP2X_BUTTON_UP_RIGHT},
    {SDLK_ESCAPE, GP2X_BUTTON_MENU},     {SDLK_m, GP2X_BUTTON_MENU},
    {SDLK_TAB, GP2X_BUTTON_SELECT},      {SDLK_BACKSPACE, GP2X_BUTTON_SELECT},
    {SDLK_h, GP2X_BUTTON_SELECT},
    {SDLK_l, GP2X_BUTTON_L},             {SDLK_PAGEUP, GP2X_BUTTON_L},
    {SDLK_r, GP2X_BUTTON_R},             {SDLK_PAGEDOWN, GP2X_BUTTON_R},
    {SDLK_a, GP2X_BUTTON_A},
    {SDLK_b, GP2X_BUTTON_B},             {SDLK_RETURN, GP2X_BUTTON_B},
    {SDLK_KP_ENTER, GP2X_BUTTON_B},      {SDLK_SPACE, GP2X_BUTTON_B},
    {SDLK_x, GP2X_BUTTON_X},
    {SDLK_y, GP2X_BUTTON_Y},             {SDLK_u, GP2X_BUTTON_Y},
    {SDLK_KP_PLUS, GP2X_BUTTON_VOL_UP},  {SDLK_KP_MINUS, GP2X_BUTTON_VOL_DOWN},
    {SDLK_c, GP2X_BUTTON_CLICK},
};
}  // namespace

int platform_key_button(int sdl_key)
{
    for (const KeyButton& k : KEY_BUTTONS)
        if (k.key == sdl_key)
            return k.button;
    return GP2X_BUTTON_NONE;
}

int platform_key_held(int button)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyState(&count);
    for (const KeyButton& k : KEY_BUTTONS)
        if (k.button == button && k.key < count && state[k.key])
            return 1;
    return 0;
}
