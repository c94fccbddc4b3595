// Web back end: the game's 320x240 16-bit screen copied to the page's canvas
// at every present, every sleep and present a turn of the browser's (the
// game's loops block, under ASYNCIFY; so does every poll, in the web root's
// SDL), the keyboard's table shared with the desktop (keyboard.cpp), and the
// pointer (mouse, pen or finger) as the stylus, which the page reports in
// game pixels. What the page does with a frame or a saved file is
// web/page.js.
#include "platform/platform.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <emscripten.h>

// A press shows within 5 ms; the browser runs in between.
const uint32_t IDLE_SLICE_US = 5000;

// No budget for the pictures beyond their size and file limits: a picture the
// page's memory cannot hold fails to decode, as a missing one.
const size_t PICTURES_BUDGET_BYTES = SIZE_MAX;

// The page's side of a present and of a saved file.
EM_JS(void, page_show_frame, (const uint16_t* pixels, int width, int height), {
    Module.showFrame(HEAPU16.subarray(pixels >> 1, (pixels >> 1) + width * height));
});
EM_JS(void, page_file_saved, (const char* path), {
    Module.fileSaved(UTF8ToString(path));
});
EM_JS(void, page_file_removed, (const char* path), {
    Module.fileRemoved(UTF8ToString(path));
});
EM_JS(void, page_aid_buttons, (int aids, int redo), {
    Module.aidButtons(aids, redo);
});

namespace {
// The frame the canvas shows, so that an unchanged frame is not copied again.
uint16_t shown[SCREEN_WIDTH * SCREEN_HEIGHT];
bool shown_valid = false;
}  // namespace

// The page's video driver is SDL's dummy one, always.
void platform_allow_hidden_video(int)
{
}

// The dummy video driver's screen: 320x240 in 5-6-5, rows 640 bytes apart.
SDL_Surface* platform_open_screen()
{
    shown_valid = false;
    return SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_SWSURFACE);
}

// Every present gives the browser its turn, so that a loop that never sleeps
// (the menu while the stylus is held) still lets the page run.
int platform_present(SDL_Surface* screen)
{
    if (!shown_valid || memcmp(shown, screen->pixels, sizeof shown) != 0) {
        memcpy(shown, screen->pixels, sizeof shown);
        shown_valid = true;
        page_show_frame(shown, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    SDL_Delay(0);
    return 0;
}

// The canvas keeps what it was given.
void platform_refresh()
{
}

// The page's own pointer stands for the stylus.
int platform_pointer_visible()
{
    return 1;
}

// SDL_Delay is the web root's: the browser runs meanwhile.
void platform_sleep_us(uint32_t us)
{
    SDL_Delay(us / 1000);
}

// The page reports the pointer in game pixels already.
void platform_window_to_screen(int*, int*)
{
}

void platform_file_saved(const char* path)
{
    page_file_saved(path);
}

void platform_file_removed(const char* path)
{
    page_file_removed(path);
}

// The page's touch bar shows the aids' buttons; it hears only of a change.
void platform_aid_buttons(int aids, int redo)
{
    static int shown_aids = -1, shown_redo = -1;
    if (aids == shown_aids && redo == shown_redo)
        return;
    shown_aids = aids;
    shown_redo = redo;
    page_aid_buttons(aids, redo);
}
