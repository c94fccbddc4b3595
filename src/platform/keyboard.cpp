// The keyboard's buttons, for the desktop and the web page: each key of the
// key table (controls.h) delivers one button, and a held key is asked of
// SDL's keyboard state.
#include "platform/controls.h"

#include <SDL.h>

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
