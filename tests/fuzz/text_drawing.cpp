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
constexpr size_t GUARD = SCREEN_WIDTH * 16;
constexpr uint16_t SENTINEL = 0x5A5A;
std::vector<uint16_t> memory(GUARD * 2 + SCREEN_WIDTH * SCREEN_HEIGHT);
SDL_Surface* backdrop = nullptr;

int read_int(const uint8_t* p)
{
    uint32_t v = 0;
    memcpy(&v, p, 4);
    return static_cast<int>(v);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
    std::vector<char> string(data + 9, data + size);
    string.push_back('\0');
    for (uint16_t& p : memory)
        p = SENTINEL;
    game.text_backdrop = (data[8] & 2) ? backdrop : nullptr;
    if (over_backdrop)
        draw_text_on_backdrop(x, y, string.data(), 0xFFFF);
    else
        draw_text(x, y, string.data(), 0xFFFF);
    for (size_t i = 0; i < GUARD; ++i)
        if (memory[i] != SENTINEL || memory[memory.size() - 1 - i] != SENTINEL)
            abort();   // written outside the screen
    if (x > SCREEN_WIDTH - glyph_width || y > SCREEN_HEIGHT - glyph_height) {
        for (size_t i = GUARD; i < memory.size() - GUARD; ++i)
            if (memory[i] != SENTINEL)
                abort();   // a cell drawn that does not lie wholly on the screen
    }
    return 0;
}
