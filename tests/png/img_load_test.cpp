// The roots' PNG loader (src/png/img_load.c, built here as our_IMG_Load,
// our_IMG_Load_RW and our_IMG_LoadPNG_RW) against SDL_image's own IMG_Load: the same surface, bit
// for bit, for every shipped picture and for PNGs of every kind the loader
// treats apart; nothing, and no crash, for files that are not good PNGs.
#include "png/png_files.h"
#include "support/png_chunks.h"
#include "support/test_env.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string ASSETS = MANCALA_ASSETS_DIR;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void expect_same_surface(const SDL_Surface* ours, const SDL_Surface* theirs)
{
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(ours->w, theirs->w);
    ASSERT_EQ(ours->h, theirs->h);
    const SDL_PixelFormat* a = ours->format;
    const SDL_PixelFormat* b = theirs->format;
    ASSERT_EQ(a->BitsPerPixel, b->BitsPerPixel);
    EXPECT_EQ(a->Rmask, b->Rmask);
    EXPECT_EQ(a->Gmask, b->Gmask);
    EXPECT_EQ(a->Bmask, b->Bmask);
    EXPECT_EQ(a->Amask, b->Amask);
    const Uint32 kinds = SDL_SRCCOLORKEY | SDL_SRCALPHA;
    EXPECT_EQ(ours->flags & kinds, theirs->flags & kinds);
    if (theirs->flags & SDL_SRCCOLORKEY) {
        EXPECT_EQ(a->colorkey, b->colorkey);
    }
    ASSERT_EQ(a->palette != nullptr, b->palette != nullptr);
    if (b->palette) {
        // Ours holds all 256 colours: SDL_image's, then black.
        ASSERT_EQ(a->palette->ncolors, 256);
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& x = a->palette->colors[i];
            const SDL_Color y = i < b->palette->ncolors ? b->palette->colors[i] : SDL_Color{0, 0, 0, 0};
            EXPECT_TRUE(x.r == y.r && x.g == y.g && x.b == y.b) << "palette entry " << i;
        }
    }
    const int row_bytes = theirs->w * b->BytesPerPixel;
    for (int y = 0; y < theirs->h; ++y) {
        const Uint8* p = static_cast<const Uint8*>(ours->pixels) + y * ours->pitch;
        const Uint8* q = static_cast<const Uint8*>(theirs->pixels) + y * theirs->pitch;
        ASSERT_EQ(memcmp(p, q, row_bytes), 0) << "row " << y;
    }
}

void expect_same_as_sdl_image(const std::string& file)
{
    SCOPED_TRACE(file);
    Surface ours(our_IMG_Load(file.c_str()));
    Surface theirs(IMG_Load(file.c_str()));
    expect_same_surface(ours.get(), theirs.get());
    // The game's own way in: an open file handed over as an SDL source.
    FILE* open_file = fopen(file.c_str(), "rb");
    ASSERT_NE(open_file, nullptr);
    Surface ours_rw(our_IMG_Load_RW(SDL_RWFromFP(open_file, 1), 1));
    expect_same_surface(ours_rw.get(), theirs.get());
    // And the PNG loader by name, which the game asks for, from memory.
    const std::string bytes = read_file(file);
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Surface ours_png(our_IMG_LoadPNG_RW(memory));
    SDL_RWclose(memory);
    expect_same_surface(ours_png.get(), theirs.get());
}

class OurImgLoad : public ::testing::Test {
protected:
    void SetUp() override { open_test_screen(); }
    TempDir dir;
};

TEST_F(OurImgLoad, GivesSdlImagesSurfaceForEveryShippedPicture)
{
    std::vector<std::string> files = {"splash.png", "board.png", "background.png", "help.png",
                                      "icon.png", "images/down-12x12.png", "images/up-12x12.png"};
    for (int k = 0; k <= 10; ++k) {
        char name[64];
        snprintf(name, sizeof name, "images/stone%02d-50x50.png", k);
        files.push_back(name);
    }
    for (const std::string& f : files)
        expect_same_as_sdl_image(ASSETS + "/" + f);
}

// A PNG of any kind, 13x7 (odd sizes leave partly used bytes at low depths),
// its samples a pattern that reaches every value of the depth.
struct Kind {
    const char* name;
    int colour_type, bit_depth;
    bool interlaced = false;
    std::vector<png_byte> palette_alpha = {};   // tRNS of a palette picture
    bool trns_colour = false;                   // tRNS of a grey or RGB picture
};

void write_kind(const std::string& path, const Kind& kind)
{
    constexpr int W = 13, H = 7;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, W, H, kind.bit_depth, kind.colour_type,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int max = (1 << kind.bit_depth) - 1;
    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> colours(max + 1);
        for (int i = 0; i <= max; ++i)
            colours[i] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5 + 3)};
        png_set_PLTE(png, info, colours.data(), max + 1);
        if (!kind.palette_alpha.empty())
            png_set_tRNS(png, info, kind.palette_alpha.data(), int(kind.palette_alpha.size()), nullptr);
    } else if (kind.trns_colour) {
        png_color_16 key = {};
        key.gray = png_uint_16(max / 3);
        key.red = png_uint_16(max / 3);
        key.green = png_uint_16(max / 5);
        key.blue = png_uint_16(max / 7);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (kind.bit_depth == 16)
        png_set_swap(png);   // the samples below are in this machine's order
    const int channels = png_get_channels(png, info);
    const int samples = W * channels;
    std::vector<png_byte> rows(H * png_get_rowbytes(png, info));
    std::vector<png_bytep> pointers(H);
    for (int y = 0; y < H; ++y) {
        png_bytep row = &rows[y * png_get_rowbytes(png, info)];
        pointers[y] = row;
        for (int i = 0; i < samples; ++i) {
            const int v = (i * 7 + y * 3) % (max + 1);
            if (kind.bit_depth == 16) {
                const png_uint_16 s = png_uint_16(v * 257 % 65536);
                memcpy(row + 2 * i, &s, 2);
            } else if (kind.bit_depth == 8) {
                row[i] = png_byte(v);
            } else {
                const int per_byte = 8 / kind.bit_depth;
                const int shift = 8 - kind.bit_depth * (i % per_byte + 1);
                row[i / per_byte] = png_byte(row[i / per_byte] | v << shift);
            }
        }
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

TEST_F(OurImgLoad, GivesSdlImagesSurfaceForEveryKindOfPng)
{
    const std::vector<Kind> kinds = {
        {"palette, 1 bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette, 8 bits", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette, one transparent entry", PNG_COLOR_TYPE_PALETTE, 4, false, {255, 255, 0, 255}},
        {"palette, two transparent entries", PNG_COLOR_TYPE_PALETTE, 4, false, {0, 255, 0}},
        {"palette, a translucent entry", PNG_COLOR_TYPE_PALETTE, 4, false, {255, 128}},
        {"palette, all entries opaque", PNG_COLOR_TYPE_PALETTE, 2, false, {255, 255, 255, 255}},
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8},
        {"grey, 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"grey with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, {}, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, {}, true},
        {"RGB, interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGBA, 16 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = dir.file("kind.png");
        write_kind(file, kind);
        expect_same_as_sdl_image(file);
    }
}

// A palette picture whose pixels index past its PLTE of two colours: all 256
// colours are there, those past the PLTE black, so that a blit reads only
// the colour map SDL made; on the screen the pixels past the PLTE are black.
TEST_F(OurImgLoad, APaletteShorterThanItsPixelsHoldsAll256Colours)
{
    std::string every_index;
    for (int i = 0; i < 256; ++i)
        every_index += char(i);
    const std::string file = dir.file("short-palette.png");
    write_file(file, palette_png(16, 16, std::string("\xff\0\0\0\xff\0", 6), every_index));
    expect_same_as_sdl_image(file);
    Surface ours(our_IMG_Load(file.c_str()));
    ASSERT_NE(ours, nullptr);
    Surface screen(SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 16, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(SDL_BlitSurface(ours.get(), nullptr, screen.get(), nullptr), 0);
    const auto pixel = [&](int i) { return static_cast<const Uint16*>(screen->pixels)[i / 16 * screen->pitch / 2 + i % 16]; };
    EXPECT_EQ(pixel(0), 0xF800);
    EXPECT_EQ(pixel(1), 0x07E0);
    for (int i = 2; i < 256; ++i)
        ASSERT_EQ(pixel(i), 0) << "index " << i;
}

TEST_F(OurImgLoad, GivesNothingForAFileThatIsNoGoodPng)
{
    // The first half of a real picture, a text file, an empty file, no file.
    const std::string whole = read_file(ASSETS + "/board.png");
    write_file(dir.file("cut.png"), whole.substr(0, whole.size() / 2));
    write_file(dir.file("text.png"), "not a picture\n");
    write_file(dir.file("empty.png"), "");
    for (const char* name : {"cut.png", "text.png", "empty.png", "missing.png"}) {
        SCOPED_TRACE(name);
        SDL_SetError("none");
        EXPECT_EQ(our_IMG_Load(dir.file(name).c_str()), nullptr);
        EXPECT_STRNE(SDL_GetError(), "none");
    }
}

}  // namespace
