// Desktop back end: a window, the mouse as the stylus (the keyboard's table of
// GP2X buttons is keyboard.cpp, shared with the web page).
#include "platform/pictures.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <unistd.h>

// A press shows within 5 ms, and waiting costs next to nothing.
const uint32_t IDLE_SLICE_US = 5000;

// No budget for the pictures beyond their size and file limits.
const size_t PICTURES_BUDGET_BYTES = SIZE_MAX;

// ---- Window ------------------------------------------------------------------
// The game draws into its own 320x240 16-bit surface; the window shows it
// scaled by a whole number (at least 2, more when the display has room), each
// game pixel a crisp square, so a click maps back to one game pixel.

namespace {
constexpr int MIN_SCALE = 2;
constexpr int MAX_SCALE = 8;

SDL_Surface* window = nullptr;      // the window's surface, scale times larger
SDL_Surface* converted = nullptr;   // the game's pixels in the window's format, when they differ
int scale = 1;
bool hidden_video_allowed = false;

// The frame the window shows, so that an unchanged frame is not presented
// again: the menu and the help viewer redraw about every 150 ms while nothing
// happens, and scaling a frame into the window and handing it to the display
// costs many times more than drawing it.
uint16_t shown[SCREEN_WIDTH * SCREEN_HEIGHT];
bool shown_valid = false;

// The largest whole scale whose window fits in nine tenths of the display,
// which leaves room for window borders and panels.
int choose_scale()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0)
        return MIN_SCALE;
    int fit_w = info->current_w * 9 / 10 / SCREEN_WIDTH;
    int fit_h = info->current_h * 9 / 10 / SCREEN_HEIGHT;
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
// scale x scale square of the window: each row is widened once, then copied
// to the rows below it. Pixel is the window's pixel as an integer type.
template <typename Pixel>
void scale_rows(const SDL_Surface* source)
{
    const int row_bytes = SCREEN_WIDTH * scale * int(sizeof(Pixel));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const Uint8* in_row = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        Uint8* first = static_cast<Uint8*>(window->pixels) + y * scale * window->pitch;
        Pixel* out = reinterpret_cast<Pixel*>(first);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            Pixel p;
            memcpy(&p, in_row + x * sizeof(Pixel), sizeof(Pixel));
            for (int k = 0; k < scale; ++k)
                *out++ = p;
        }
        for (int k = 1; k < scale; ++k)
            memcpy(first + k * window->pitch, first, row_bytes);
    }
}

// The same for 3-byte pixels, a byte triple at a time.
struct Pixel24 {
    Uint8 bytes[3];
};

void scale_into_window(const SDL_Surface* source)
{
    switch (window->format->BytesPerPixel) {
    case 2: scale_rows<Uint16>(source); break;
    case 4: scale_rows<Uint32>(source); break;
    default: scale_rows<Pixel24>(source); break;
    }
}
}  // namespace

void platform_allow_hidden_video(int allowed)
{
    hidden_video_allowed = allowed != 0;
}

SDL_Surface* platform_open_screen()
{
    // Without a display SDL falls back to drawing off screen, where nobody
    // would ever see the game: that is no display at all. A driver that shows
    // nothing, asked for by name, is refused alike (but for the tests).
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver)) {
        if (strcmp(driver, "offscreen") == 0) {
            SDL_SetError("no display found");
            return nullptr;
        }
        if (!hidden_video_allowed && (strcmp(driver, "dummy") == 0 || strcmp(driver, "evdev") == 0)) {
            SDL_SetError("the video driver %s shows nothing", driver);
            return nullptr;
        }
    }
    scale = choose_scale();
    SDL_WM_SetCaption("Mancala", "Mancala");
    // The icon must be set before the window opens; without it the window
    // simply carries none. SDL keeps a copy of its own.
    if (SDL_Surface* icon = load_picture("./icon.png", ICON_MAX_SIDE)) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }
    window = SDL_SetVideoMode(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, 16, 0);
    shown_valid = false;
    if (!window)
        return nullptr;
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!screen)
        return nullptr;
    if (!same_format(screen->format, window->format)) {
        converted = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT,
                                         window->format->BitsPerPixel, window->format->Rmask,
                                         window->format->Gmask, window->format->Bmask, 0);
        if (!converted)
            return nullptr;
    }
    return screen;
}

int platform_present(SDL_Surface* screen)
{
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

// The window's surface still holds the scaled frame: hand it to the display
// again.
void platform_refresh()
{
    if (window && shown_valid)
        SDL_Flip(window);
}

int platform_pointer_visible()
{
    return 1;
}

void platform_sleep_us(uint32_t us)
{
    usleep(us);
}

void platform_rest_us(uint32_t us)
{
    usleep(us);
}

// A file in the run folder stays there: nothing more to do.
void platform_file_saved(const char*)
{
}
void platform_file_removed(const char*)
{
}

// The keyboard has every button.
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

// The input poll keeps the result within the screen, as on the handheld.
void platform_window_to_screen(int* x, int* y)
{
    *x /= scale;
    *y /= scale;
}
