// The screen surface: pixel addressing, fills, boxes, colours, presenting.
#include "display/display.h"

#include "core/core.h"
#include "platform/platform.h"

#include <SDL.h>

uint16_t* pixel_at(int x, int y)
{
    return static_cast<uint16_t*>(game.screen->pixels) + SCREEN_WIDTH * y + x;
}

void fill_screen(uint32_t colour)
{
    uint16_t* row = pixel_at(0, 0);
    const uint16_t value = static_cast<uint16_t>(colour);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            row[x] = value;
        row += SCREEN_WIDTH;
    }
}

void draw_rect(int x, int y, int w, int h, uint32_t colour)
{
    const uint16_t value = static_cast<uint16_t>(colour);
    uint16_t* top = pixel_at(x, y);
    uint16_t* bottom = pixel_at(x, y + h);
    for (int i = 0; i < w; ++i) {
        top[i] = value;
        bottom[i] = value;
    }
    uint16_t* left = pixel_at(x, y);
    uint16_t* right = pixel_at(x + w, y);
    for (int j = 0; j < h; ++j) {
        left[SCREEN_WIDTH * j] = value;
        right[SCREEN_WIDTH * j] = value;
    }
    *pixel_at(x + w, y + h) = value;
}

void fill_rect(int x, int y, int w, int h, uint32_t colour)
{
    const uint16_t value = static_cast<uint16_t>(colour);
    for (int j = 0; j < h; ++j) {
        uint16_t* row = pixel_at(x, y + j);
        for (int i = 0; i < w; ++i)
            row[i] = value;
    }
}

// SDL_MapRGB's arithmetic for a screen without a palette, done here: text
// over a backdrop maps every backdrop pixel of its cells (the help viewer some
// 60000 a frame, about every 150 ms), and the library call costs several
// times the arithmetic.
uint32_t map_rgb(int r, int g, int b)
{
    const SDL_PixelFormat* f = game.screen->format;
    const Uint8 r8 = static_cast<Uint8>(r), g8 = static_cast<Uint8>(g), b8 = static_cast<Uint8>(b);
    if (f->palette)
        return SDL_MapRGB(f, r8, g8, b8);
    return static_cast<uint32_t>(r8 >> f->Rloss) << f->Rshift |
           static_cast<uint32_t>(g8 >> f->Gloss) << f->Gshift |
           static_cast<uint32_t>(b8 >> f->Bloss) << f->Bshift | f->Amask;
}

int flip()
{
    return platform_present(game.screen);
}
