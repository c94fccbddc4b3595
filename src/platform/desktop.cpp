// Desktop back end: a window, the keyboard's table of GP2X buttons, the mouse
// as the stylus.
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

// A press shows within 5 ms, and waiting costs next to nothing.
const uint32_t IDLE_SLICE_US = 5000;

// ---- Window ------------------------------------------------------------------
// The game draws into its own 320x240 16-bit surface; the window shows it
// scaled by a whole number (at least 2, more when the display has room), each
// game pixel a crisp square, so a click maps back to one game pixel.

namespace {
constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;
constexpr int MIN_SCALE = 2;
constexpr int MAX_SCALE = 8;

SDL_Surface* window = nullptr;      // the window's surface, scale times larger
SDL_Surface* converted = nullptr;   // the game's pixels in the window's format, when they differ
int scale = 1;

// The frame the window shows, so that an unchanged frame is not presented
// again: the menu and the help viewer redraw about every 150 ms while nothing
// happens, and scaling a frame into the window and handing it to the display
// costs many times more than drawing it.
uint16_t shown[SCREEN_W * SCREEN_H];
bool shown_valid = false;

// The largest whole scale whose window fits in nine tenths of the display,
// which leaves room for window borders and panels.
int choose_scale()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0)
        return MIN_SCALE;
    int fit_w = info->current_w * 9 / 10 / SCREEN_W;
    int fit_h = info->current_h * 9 / 10 / SCREEN_H;
    int fit = fit_w < fit_h ? fit_w : fit_h;
    if (fit < MIN_SCALE)
        return MIN_SCALE;
    return fit > MAX_SCALE ? MAX_SCALE : fit;
}

bool same_format(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

// Copies every pixel of source (320x240, the window's pixel size) into a
// scale x scale square of the window.
void scale_into_window(const SDL_Surface* source)
{
    const int bytes = window->format->BytesPerPixel;
    const int row_bytes = SCREEN_W * scale * bytes;
    for (int y = 0; y < SCREEN_H; ++y) {
        const Uint8* in = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        Uint8* first = static_cast<Uint8*>(window->pixels) + y * scale * window->pitch;
        Uint8* out = first;
        for (int x = 0; x < SCREEN_W; ++x, in += bytes) {
            for (int k = 0; k < scale; ++k, out += bytes)
                memcpy(out, in, bytes);
        }
        for (int k = 1; k < scale; ++k)
            memcpy(first + k * window->pitch, first, row_bytes);
    }
}
}  // namespace

SDL_Surface* platform_open_screen()
{
    // Without a display SDL falls back to drawing off screen, where nobody
    // would ever see the game: that is no display at all.
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver) && strcmp(driver, "offscreen") == 0) {
        SDL_SetError("no display found");
        return nullptr;
    }
    scale = choose_scale();
    SDL_WM_SetCaption("Mancala", "Mancala");
    // The icon must be set before the window opens; without it the window
    // simply carries none.
    if (SDL_Surface* icon = IMG_Load("./icon.png"))
        SDL_WM_SetIcon(icon, nullptr);
    window = SDL_SetVideoMode(SCREEN_W * scale, SCREEN_H * scale, 16, 0);
    shown_valid = false;
    if (!window)
        return nullptr;
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_W, SCREEN_H, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!screen)
        return nullptr;
    if (!same_format(screen->format, window->format)) {
        converted = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_W, SCREEN_H,
                                         window->format->BitsPerPixel, window->format->Rmask,
                                         window->format->Gmask, window->format->Bmask, 0);
        if (!converted)
            return nullptr;
    }
    return screen;
}

int platform_present(SDL_Surface* screen)
{
    // A surface that is the window itself (as in the unit tests) is shown as it is.
    if (!window || screen == window)
        return SDL_Flip(screen);
    if (shown_valid && memcmp(shown, screen->pixels, sizeof shown) == 0)
        return 0;
    memcpy(shown, screen->pixels, sizeof shown);
    shown_valid = true;
    const SDL_Surface* source = screen;
    if (converted) {
        SDL_BlitSurface(screen, nullptr, converted, nullptr);
        source = converted;
    }
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
        return -1;
    scale_into_window(source);
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    return SDL_Flip(window);
}

int platform_pointer_visible()
{
    return 1;
}

// The input poll keeps the result within the screen, as on the handheld.
void platform_window_to_screen(int* x, int* y)
{
    if (!window)
        return;
    *x /= scale;
    *y /= scale;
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
