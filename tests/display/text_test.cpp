// The built-in font and the two ways of drawing text, on a real SDL screen.
#include "display/display.h"

#include "core/core.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ten bytes make a glyph, one a row from the top, so 'A' (65) starts at byte 650. Within a row
// 0x20 is the leftmost of the six columns and 0x01 the rightmost.
const uint8_t* glyph(int code) { return &font_6x10[code * 10]; }

std::vector<uint16_t> snapshot()
{
    // Copies one unbroken run of pixels, which is right only while the rows lie end to end with no
    // padding between them. GuardedScreen builds its surface with a pitch of SCREEN_WIDTH * 2
    // bytes to match.
    return std::vector<uint16_t>(pixel_at(0, 0), pixel_at(0, 0) + SCREEN_WIDTH * SCREEN_HEIGHT);
}

int changed_pixels(const std::vector<uint16_t>& before)
{
    int n = 0;
    const std::vector<uint16_t> now = snapshot();
    // Indexes both vectors together, so `before` must be a whole snapshot as well.
    for (size_t i = 0; i < now.size(); ++i)
        n += now[i] != before[i];
    return n;
}

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_test_screen();
        select_font_6x10();
        // Cleared here and again in TearDown: an ASSERT that fails leaves the test at once, before
        // the test's own line that resets the pointer.
        game.text_backdrop = nullptr;
        fill_screen(0);
    }
    void TearDown() override { game.text_backdrop = nullptr; }
};

// ---- The glyph table -------------------------------------------------------------------

TEST(Font, TellingGlyphsMatchByteForByte)
{
    // Read in columns from the left, 0x08 sets column 2, 0x14 columns 1 and 3, 0x22 columns 0 and
    // 4, and 0x3E columns 0 to 4, the crossbar.
    const uint8_t a[10] = {0x00, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, 0x00};
    // The tail of this glyph reaches row 9, the last of the cell, so it leaves no blank row above
    // the text line below.
    const uint8_t g[10] = {0x00, 0x00, 0x00, 0x1E, 0x22, 0x22, 0x1E, 0x02, 0x22, 0x1C};
    const uint8_t e_acute[10] = {0x04, 0x08, 0x00, 0x1C, 0x22, 0x3E, 0x20, 0x1C, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(glyph(0x41), glyph(0x41) + 10), std::vector<uint8_t>(a, a + 10));
    EXPECT_EQ(std::vector<uint8_t>(glyph(0x67), glyph(0x67) + 10), std::vector<uint8_t>(g, g + 10));
    EXPECT_EQ(std::vector<uint8_t>(glyph(0xE9), glyph(0xE9) + 10),
              std::vector<uint8_t>(e_acute, e_acute + 10));
}

TEST(Font, RepertoireFollowsTheLayout)
{
    for (int code = 0; code < 256; ++code) {
        bool any = false;
        for (int r = 0; r < 10; ++r) {
            // A cell is six pixels wide, so the two top bits of a row belong to no column and must
            // stay clear.
            EXPECT_EQ(glyph(code)[r] & 0xC0, 0) << "code " << code << " row " << r;
            any = any || glyph(code)[r];
        }
        // The comparison works both ways: these codes must be empty, and every other one, control
        // codes below 0x20 included, must have at least one pixel set.
        const bool blank = code == 0x20 || (code >= 0x7F && code <= 0xA0);
        EXPECT_EQ(any, !blank) << "code " << code;
    }
    // Letters keep column 5 (bit 0) free as the gap to the next character.
    for (int code = 'A'; code <= 'z'; ++code) {
        // Six punctuation codes lie between 'Z' and 'a' and are not held to the free column.
        if (!isalpha(code))
            continue;
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(glyph(code)[r] & 0x01, 0) << static_cast<char>(code);
    }
}

TEST(Font, ZeroIsADottedHollowBox)
{
    // Dots along the top and bottom rows, single dots on both sides between.
    const uint8_t* box = glyph(0);
    // Top and bottom are compared with each other, then the two side rows, so the single checks on
    // rows 1 and 3 below speak for rows 7 and 5 too.
    EXPECT_EQ(box[1], box[7]);
    EXPECT_EQ(box[3], box[5]);
    EXPECT_EQ(box[1] & 0x20, 0x20);
    EXPECT_EQ(box[3], 0x22);
    // The OR is zero only if all six rows are empty. Empty rows 2, 4 and 6 are what break the
    // sides into dots.
    EXPECT_EQ(box[2] | box[4] | box[6] | box[0] | box[8] | box[9], 0);
}

TEST_F(Text, SelectingTheFontSetsCellSize)
{
    // SetUp has already selected the font, so the pointer is cleared first; otherwise the check on
    // it would pass even if the call left it alone.
    game.font = nullptr;
    select_font_6x10();
    EXPECT_EQ(game.font, font_6x10);
    EXPECT_EQ(glyph_width, 6);
    EXPECT_EQ(glyph_height, 10);
}

// ---- Glyphs ------------------------------------------------------------------------------

TEST_F(Text, GlyphFlagsChooseWhichPixelsAreWritten)
{
    // Three different values, so a pixel's colour tells whether it was written as foreground, as
    // background or not at all.
    const uint16_t fg = 0xF800, bg = 0x001F, old = 0x0841;
    struct Case {
        int draw_fg, draw_bg;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        fill_screen(old);
        draw_glyph(100, 50, fg, bg, 'A', c.draw_fg, c.draw_bg);
        // Scans the cell at (100, 50) with a margin of five pixels on every side, which catches
        // writes just outside it.
        for (int y = 45; y < 65; ++y)
            for (int x = 95; x < 111; ++x) {
                const bool in_cell = x >= 100 && x < 106 && y >= 50 && y < 60;
                // Column x - 100 has the mask 0x20 shifted right by that much: 0x20 at x = 100,
                // 0x01 at x = 105. Testing in_cell first keeps the row index and the shift in
                // range.
                const bool set = in_cell && (glyph('A')[y - 50] & (0x20 >> (x - 100)));
                uint16_t expected = old;
                if (in_cell && set && c.draw_fg)
                    expected = fg;
                if (in_cell && !set && c.draw_bg)
                    expected = bg;
                ASSERT_EQ(*pixel_at(x, y), expected)
                    << "flags " << c.draw_fg << c.draw_bg << " at " << x << "," << y;
            }
    }
}

// ---- Strings -----------------------------------------------------------------------------

// What a string should look like: these glyphs side by side from (x, y), each
// on a black cell (the screen is black before both drawings).
std::vector<uint16_t> expected_screen(int x, int y, const std::vector<int>& codes, uint32_t colour)
{
    fill_screen(0);
    for (size_t i = 0; i < codes.size(); ++i)
        draw_glyph(x + 6 * static_cast<int>(i), y, colour, 0, static_cast<uint8_t>(codes[i]), 1, 1);
    // The snapshot is a copy, so clearing the screen afterwards does not touch it, and the caller
    // can draw the text under test on black and compare whole screens.
    std::vector<uint16_t> screen = snapshot();
    fill_screen(0);
    return screen;
}

TEST_F(Text, TwoByteSequencesAreReadOnlyOverABackdrop)
{
    // The plain drawing shows every byte as a character of its own. The other joins C3 A9 into E9,
    // drops a C3 that is followed by 'A', and draws a C3 at the very end, or a lone E9, as it
    // stands. Literals such as "\xC3" "A" are split because a hex escape would otherwise take the
    // 'A' as one more digit.
    struct Case {
        const char* text;
        std::vector<int> plain;      // draw_text
        std::vector<int> backdrop;   // draw_text_on_backdrop
    } cases[] = {
        {"", {}, {}},
        {"\xC3\xA9" "A", {0xC3, 0xA9, 'A'}, {0xE9, 'A'}},
        {"\xC2\xA9", {0xC2, 0xA9}, {0xA9}},
        {"\xC3" "A", {0xC3, 'A'}, {'A'}},
        {"A\xC3", {'A', 0xC3}, {'A', 0xC3}},
        {"\xE9", {0xE9}, {0xE9}},
        {"Awal\xC3\xA9!", {'A', 'w', 'a', 'l', 0xC3, 0xA9, '!'}, {'A', 'w', 'a', 'l', 0xE9, '!'}},
    };
    const uint32_t colour = map_rgb(255, 255, 0);
    for (const Case& c : cases) {
        const std::vector<uint16_t> plain = expected_screen(20, 30, c.plain, colour);
        draw_text(20, 30, c.text, colour);
        EXPECT_TRUE(snapshot() == plain) << "draw_text of \"" << c.text << "\"";

        // SetUp left no backdrop, so cells are black here too and the same kind of expected screen
        // serves both functions.
        const std::vector<uint16_t> backdrop = expected_screen(20, 30, c.backdrop, colour);
        draw_text_on_backdrop(20, 30, c.text, colour);
        EXPECT_TRUE(snapshot() == backdrop) << "draw_text_on_backdrop of \"" << c.text << "\"";
    }
}

TEST_F(Text, Utf8LeadBytesMapToLatin1)
{
    // The results fit a C2 lead that keeps the second byte and a C3 lead that sets bit 0x40 in it:
    // 0xA9 gives 0xE9, 0x80 gives 0xC0, and 0x41, which has the bit already, stays 0x41.
    EXPECT_EQ(utf8_to_latin1(0xC2, 0xA9), 0xA9);
    EXPECT_EQ(utf8_to_latin1(0xC3, 0xA9), 0xE9);
    EXPECT_EQ(utf8_to_latin1(0xC3, 0x80), 0xC0);
    EXPECT_EQ(utf8_to_latin1(0xC3, 0x41), 0x41);
}

TEST_F(Text, PlainTextLeavesClearPixelsAlone)
{
    fill_screen(0x1234);
    // The space has no set pixels, so it must change nothing; one pixel drawn for it would upset
    // the count below.
    draw_text(0, 0, " ", 0xFFFF);
    draw_text(50, 50, "A", 0xFFFF);
    int set = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint16_t p = *pixel_at(x, y);
            ASSERT_TRUE(p == 0x1234 || p == 0xFFFF);
            set += p == 0xFFFF;
        }
    int bits = 0;
    for (int r = 0; r < 10; ++r)
        bits += __builtin_popcount(glyph('A')[r]);
    // For 'A' the rows add up to 1 + 2 + 2 + 2 + 5 + 2 + 2 = 16 pixels.
    EXPECT_EQ(set, bits);
}

// A 24-bit picture, bytes red, green, blue, with a pattern that differs from
// pixel to pixel.
SDL_Surface* pattern_picture(int w, int h, int bytes_per_pixel)
{
    // On a little-endian machine these masks put red in the first byte of a pixel, then green,
    // then blue. The 32-bit form has a fourth byte for alpha, which the loop does not set.
    SDL_Surface* s = bytes_per_pixel == 3
                         ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0)
                         : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00,
                                                0x00FF0000, 0xFF000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Steps down by the surface's pitch, not by width times pixel size, since SDL may pad
            // a row.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bytes_per_pixel;
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 3 + 40);
            p[2] = static_cast<uint8_t>(x ^ y);
        }
    return s;
}

uint32_t pattern_colour(int x, int y)
{
    // The sums pass 255 (x = 40, y = 0 gives 280) and are cut to a byte in pattern_picture, 280 to
    // 24. The two agree only while map_rgb also uses just the low eight bits of each channel.
    return map_rgb(x * 7 + y, y * 3 + 40, x ^ y);
}

TEST_F(Text, EveryPixelOfACellOverABackdropIsWritten)
{
    for (int bpp : {3, 4}) {
        SDL_Surface* picture = pattern_picture(320, 240, bpp);
        game.text_backdrop = picture;
        fill_screen(0xAAAA);
        const uint32_t colour = map_rgb(255, 0, 255);
        draw_text_on_backdrop(13, 27, "Ag\xC3\xA9", colour);
        // Four bytes of text but three cells, as C3 A9 is one character; the drawing therefore
        // ends at x = 30.
        const int codes[] = {'A', 'g', 0xE9};
        for (int y = 20; y < 45; ++y)
            for (int x = 5; x < 40; ++x) {
                uint32_t expected = 0xAAAA;
                // Left of the text this gives 0 or -1, so it may serve as an index only after the
                // range check below.
                const int cell = (x - 13) / 6;
                if (x >= 13 && x < 31 && y >= 27 && y < 37) {
                    // At x = 20, for example, the offset is 7: cell 1, the 'g', and its column 1,
                    // mask 0x10.
                    const bool set = glyph(codes[cell])[y - 27] & (0x20 >> ((x - 13) % 6));
                    expected = set ? colour : pattern_colour(x, y);
                }
                ASSERT_EQ(*pixel_at(x, y), expected) << bpp << " bytes a pixel, at " << x << "," << y;
            }
        // The pointer goes before the picture is freed, so that game never holds a freed surface.
        game.text_backdrop = nullptr;
        SDL_FreeSurface(picture);
    }
}

TEST_F(Text, BackdropColourIsThePicturesPixel)
{
    SDL_Surface* picture = pattern_picture(320, 240, 3);
    game.text_backdrop = picture;
    // Uneven steps sample 15 rows and 25 columns, 375 points over the whole picture.
    for (int y = 0; y < 240; y += 17)
        for (int x = 0; x < 320; x += 13)
            ASSERT_EQ(backdrop_colour_at(x, y), pattern_colour(x, y));
    game.text_backdrop = nullptr;
    SDL_FreeSurface(picture);
}

TEST_F(Text, PositionsOutsideASmallBackdropReadAsBlack)
{
    SDL_Surface* picture = pattern_picture(8, 8, 3);
    game.text_backdrop = picture;
    EXPECT_EQ(backdrop_colour_at(7, 7), pattern_colour(7, 7));
    EXPECT_EQ(backdrop_colour_at(8, 0), 0u);
    EXPECT_EQ(backdrop_colour_at(0, 8), 0u);
    fill_screen(0xFFFF);
    // The cell covers x 4 to 9 and y 4 to 13, and a space has no set pixels, so each pixel shows
    // the backdrop's colour or, off the 8 by 8 picture, black.
    draw_text_on_backdrop(4, 4, " ", 0xFFFF);   // half on the picture, half off
    EXPECT_EQ(*pixel_at(7, 7), pattern_colour(7, 7));
    EXPECT_EQ(*pixel_at(8, 8), 0);
    game.text_backdrop = nullptr;
    SDL_FreeSurface(picture);
}

TEST_F(Text, WithoutABackdropCellsAreBlack)
{
    // Starts from white, so a black pixel in a cell must have been written.
    fill_screen(0xFFFF);
    const uint32_t colour = map_rgb(0, 255, 255);
    draw_text_on_backdrop(40, 40, "Mg", colour);
    for (int y = 40; y < 50; ++y)
        for (int x = 40; x < 52; ++x) {
            const int code = x < 46 ? 'M' : 'g';
            const bool set = glyph(code)[y - 40] & (0x20 >> ((x - 40) % 6));
            ASSERT_EQ(*pixel_at(x, y), set ? colour : 0u) << x << "," << y;
        }
    // The two cells end at x = 51 and y = 49; the first pixel to the right and the first below
    // must still be white.
    EXPECT_EQ(*pixel_at(52, 40), 0xFFFF);
    EXPECT_EQ(*pixel_at(40, 50), 0xFFFF);
}

// ---- Margins: nothing is ever written outside the screen ----------------------------

// A screen surface with guard bands of spare memory before and after it.
class GuardedScreen {
public:
    // Counted in pixels: 320 * 16 = 5120, or sixteen screen rows on either side, more than the
    // height of one text line.
    static constexpr size_t GUARD = SCREEN_WIDTH * 16;
    // Neither 0 nor 0xFFFF, the values drawn in the guarded tests, so a stray write shows.
    static constexpr uint16_t SENTINEL = 0x5A5A;

    GuardedScreen() : memory_(GUARD * 2 + SCREEN_WIDTH * SCREEN_HEIGHT, SENTINEL)
    {
        const SDL_PixelFormat* f = game.screen->format;
        // The surface only borrows the vector's memory, so the vector must outlive it and must not
        // be resized. The channel masks come from the real screen, so colours mean the same on
        // both.
        surface_ = SDL_CreateRGBSurfaceFrom(&memory_[GUARD], SCREEN_WIDTH, SCREEN_HEIGHT, 16,
                                            SCREEN_WIDTH * 2, f->Rmask, f->Gmask, f->Bmask, 0);
        saved_ = game.screen;
        game.screen = surface_;
        fill_screen(0);
    }
    ~GuardedScreen()
    {
        // The real screen is put back before the guarded surface is freed. memory_ goes last,
        // after this body.
        game.screen = saved_;
        SDL_FreeSurface(surface_);
    }
    bool guards_intact() const
    {
        // One index checks both bands, the front one forwards and the back one from the end.
        for (size_t i = 0; i < GUARD; ++i)
            if (memory_[i] != SENTINEL || memory_[memory_.size() - 1 - i] != SENTINEL)
                return false;
        return true;
    }

private:
    std::vector<uint16_t> memory_;
    SDL_Surface* surface_;
    SDL_Surface* saved_;
};

// Draws the text both ways and gives the pixels changed by the plain drawing.
int draw_both_ways(int x, int y, const char* text)
{
    fill_screen(0);
    // This drawing matters only for the guard bands: the screen is cleared again before the count
    // starts.
    draw_text_on_backdrop(x, y, text, 0xFFFF);
    fill_screen(0);
    const std::vector<uint16_t> before = snapshot();
    draw_text(x, y, text, 0xFFFF);
    return changed_pixels(before);
}

TEST_F(Text, CellsThatWouldLeaveTheScreenAreNotDrawn)
{
    // A full screen holds 53 * 24 = 1272 characters, so 3000 run well past the bottom wherever
    // they start.
    const std::string long_text(3000, 'W');
    struct Case {
        int x, y;
        const char* text;
        bool draws;
    } cases[] = {
        {0, 230, "W", true},    // the last row that fits
        {0, 231, "W", false},   // a row lower would reach row 240
        {0, 234, "W", false},
        {0, 239, "WWW", false},
        {314, 0, "W", true},    // the last column that fits
        {315, 0, "WWW", false},
        {400, 100, "WWW", false},
        {-3, 5, "W", false},
        {0, -4, "W", false},
        {-1000, -1000, "WWWW", false},
        // Wherever an int lets the text start: no bound overflows.
        {INT_MAX, 0, "WW", false},
        {INT_MAX - 3, 100, "WWW", false},
        {0, INT_MAX - 5, "WW", false},
        {100, INT_MAX, long_text.c_str(), false},
        {INT_MIN, INT_MIN, "WWWW", false},
        {INT_MIN + 1, 0, long_text.c_str(), false},
        {0, 0, long_text.c_str(), true},
        {200, 200, long_text.c_str(), true},
    };
    for (const Case& c : cases) {
        // New for each case, so damage from one case cannot be blamed on the next.
        GuardedScreen guarded;
        const int changed = draw_both_ways(c.x, c.y, c.text);
        EXPECT_TRUE(guarded.guards_intact()) << c.x << "," << c.y;
        EXPECT_EQ(changed > 0, c.draws) << c.x << "," << c.y;
    }
}

TEST_F(Text, LongStringsWrapToTheNextTextLine)
{
    // 53 characters fit from x = 0; 51 from x = 10. The next one starts a
    // line lower at the starting x.
    std::string line(53, 'A');
    // 53 cells end at pixel 318, and a 54th would need 324 of the 320. The 'B' must therefore land
    // at (0, 10), where the second drawing puts it in a call of its own.
    fill_screen(0);
    draw_text(0, 0, (line + "B").c_str(), 0xFFFF);
    std::vector<uint16_t> wrapped = snapshot();
    fill_screen(0);
    draw_text(0, 0, line.c_str(), 0xFFFF);
    draw_text(0, 10, "B", 0xFFFF);
    EXPECT_TRUE(snapshot() == wrapped);

    // From x = 10, 51 cells end at 316 and one more would end at 322. The wrapped character goes
    // back to x = 10, not to the screen's edge.
    line.assign(51, 'A');
    fill_screen(0);
    draw_text(10, 20, (line + "B").c_str(), 0xFFFF);
    wrapped = snapshot();
    fill_screen(0);
    draw_text(10, 20, line.c_str(), 0xFFFF);
    draw_text(10, 30, "B", 0xFFFF);
    EXPECT_TRUE(snapshot() == wrapped);
}

TEST_F(Text, HelpRowsOfFiftyThreeCharactersFillTheScreen)
{
    GuardedScreen guarded;
    const std::string row(53, '#');
    // 24 rows of ten pixels are exactly the 240 of the screen, so the last one starts at y = 230.
    for (int r = 0; r < 24; ++r)
        draw_text_on_backdrop(0, 10 * r, row.c_str(), 0xFFFF);
    EXPECT_TRUE(guarded.guards_intact());
    // The last cell of the last row is drawn at x 312..317, y 230..239.
    EXPECT_EQ(*pixel_at(312, 233), 0xFFFF);   // '#' has its left column set in row 3
    // Columns 318 and 319 belong to no cell and keep the black the guarded screen started with.
    EXPECT_EQ(*pixel_at(318, 233), 0x0000);
}

}  // namespace
