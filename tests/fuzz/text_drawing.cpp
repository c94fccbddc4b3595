// Fuzz target: text drawing at any position an int can hold, plain or over a
// backdrop. The screen lies between guard bands: nothing may be written into
// them, and a text that starts right of the last whole cell or below the
// last whole row draws nothing at all.
#include "core/core.h"
#include "display/display.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The screen and its guard bands are set to the sentinel and checked with
// memset and memcmp, which the coverage does not trace byte by byte, so that
// an input costs its drawing and little more.
constexpr size_t GUARD = SCREEN_WIDTH * 16;
constexpr size_t SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr uint8_t SENTINEL_BYTE = 0x5A;
uint16_t memory[GUARD * 2 + SCREEN_PIXELS];
uint16_t untouched[GUARD * 2 + SCREEN_PIXELS];   // all sentinel
std::vector<char> text;   // the input's string, its memory kept from one input to the next
SDL_Surface* backdrop = nullptr;

int read_int(const uint8_t* p)
{
    uint32_t v = 0;
    memcpy(&v, p, 4);
    return static_cast<int>(v);
}

bool untouched_at(size_t from, size_t count)
{
    return memcmp(memory + from, untouched + from, count * sizeof memory[0]) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    memset(untouched, SENTINEL_BYTE, sizeof untouched);
    game.screen = SDL_CreateRGBSurfaceFrom(&memory[GUARD], SCREEN_WIDTH, SCREEN_HEIGHT, 16,
                                           SCREEN_WIDTH * 2, 0xF800, 0x07E0, 0x001F, 0);
    backdrop = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 24, 0xFF, 0xFF00,
                                    0xFF0000, 0);
    if (!game.screen || !backdrop)
        abort();
    select_font_6x10();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const int x = read_int(data), y = read_int(data + 4);
    const bool over_backdrop = data[8] & 1;
    text.assign(data + 9, data + size);
    text.push_back('\0');
    memset(memory, SENTINEL_BYTE, sizeof memory);
    game.text_backdrop = (data[8] & 2) ? backdrop : nullptr;
    if (over_backdrop)
        draw_text_on_backdrop(x, y, text.data(), 0xFFFF);
    else
        draw_text(x, y, text.data(), 0xFFFF);
    if (!untouched_at(0, GUARD) || !untouched_at(GUARD + SCREEN_PIXELS, GUARD))
        abort();   // written outside the screen
    if ((x > SCREEN_WIDTH - glyph_width || y > SCREEN_HEIGHT - glyph_height) && !untouched_at(GUARD, SCREEN_PIXELS))
        abort();   // a cell drawn that does not lie wholly on the screen
    return 0;
}
