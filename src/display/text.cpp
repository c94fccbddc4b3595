// Text in the built-in bitmap font: single glyphs, transparent strings for the
// status lines, and strings printed over a backdrop picture (with two-byte
// UTF-8 for U+0080..U+00FF) for the menu and the help viewer.
#include "display/display.h"

#include "core/core.h"

#include <SDL.h>

int glyph_width = 0;
int glyph_height = 0;

void select_font_6x10()
{
    game.font = font_6x10;
    glyph_width = FONT_6X10_WIDTH;
    glyph_height = FONT_6X10_HEIGHT;
}

void draw_glyph(int x, int y, uint32_t fg, uint32_t bg, uint8_t code, int draw_fg, int draw_bg)
{
    const uint8_t* rows = game.font + code * glyph_height;
    const uint16_t fg16 = static_cast<uint16_t>(fg);
    const uint16_t bg16 = static_cast<uint16_t>(bg);
    for (int r = 0; r < glyph_height; ++r) {
        uint16_t* pixel = pixel_at(x, y + r);
        const uint8_t bits = rows[r];
        unsigned test = 1u << (glyph_width - 1);
        for (int k = 0; k < glyph_width; ++k, test >>= 1) {
            if (bits & test) {
                if (draw_fg)
                    pixel[k] = fg16;
            } else if (draw_bg) {
                pixel[k] = bg16;
            }
        }
    }
}

uint8_t utf8_to_latin1(uint8_t lead, uint8_t next)
{
    return lead == 0xC3 ? static_cast<uint8_t>(next | 0x40) : next;
}

// Backdrop pixels outside the picture, or a picture of fewer than three bytes
// a pixel, read as black rather than as memory that is not the picture's.
uint32_t backdrop_colour_at(int x, int y)
{
    const SDL_Surface* picture = game.text_backdrop;
    if (!picture || x < 0 || y < 0 || x >= picture->w || y >= picture->h ||
        picture->format->BytesPerPixel < 3)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch +
                       x * picture->format->BytesPerPixel;
    return map_rgb(p[0], p[1], p[2]);
}

void draw_glyph_on_backdrop(int x, int y, uint32_t colour, uint8_t code)
{
    if (!game.text_backdrop) {
        draw_glyph(x, y, colour, 0, code, 1, 1);
        return;
    }
    const uint8_t* rows = game.font + code * glyph_height;
    const uint16_t fg16 = static_cast<uint16_t>(colour);
    for (int r = 0; r < glyph_height; ++r) {
        uint16_t* pixel = pixel_at(x, y + r);
        const uint8_t bits = rows[r];
        unsigned test = 1u << (glyph_width - 1);
        for (int k = 0; k < glyph_width; ++k, test >>= 1)
            pixel[k] = (bits & test) ? fg16 : static_cast<uint16_t>(backdrop_colour_at(x + k, y + r));
    }
}

namespace {

// The string walk shared by both text operations; the backdrop form also reads
// the two-byte UTF-8 sequences. At the right margin the string goes on at its
// starting x one text line lower (a whole cell, so that a long string would
// wrap readably). A cell is drawn only when it lies wholly on the screen, and
// once the next line would reach below row 239 the rest of the string is
// dropped: no string, wherever it starts, writes outside the screen. The
// bounds are compared without adding to the position, which may lie anywhere
// an int reaches.
void walk_string(int x, int y, const char* text, uint32_t colour, bool on_backdrop)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int cx = x;
    while (*p) {
        uint8_t code = *p++;
        if (on_backdrop && (code == 0xC2 || code == 0xC3) && *p)
            code = utf8_to_latin1(code, *p++);
        if (cx >= 0 && cx <= SCREEN_WIDTH - glyph_width && y >= 0 && y <= SCREEN_HEIGHT - glyph_height) {
            if (on_backdrop)
                draw_glyph_on_backdrop(cx, y, colour, code);
            else
                draw_glyph(cx, y, colour, 0, code, 1, 0);
        }
        // The next cell would start at or past the margin: go on a line lower.
        if (cx >= SCREEN_WIDTH - 2 * glyph_width) {
            cx = x;
            if (y > SCREEN_HEIGHT - 2 * glyph_height)
                return;
            y += glyph_height;
        } else {
            cx += glyph_width;
        }
        if (y > SCREEN_HEIGHT - glyph_height)
            return;
    }
}

}  // namespace

void draw_text(int x, int y, const char* text, uint32_t colour)
{
    walk_string(x, y, text, colour, false);
}

void draw_text_on_backdrop(int x, int y, const char* text, uint32_t colour)
{
    walk_string(x, y, text, colour, true);
}
