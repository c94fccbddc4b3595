// The PNG pieces that the tools and the tests share: pictures read and
// written whole through libpng's simplified interface, how a file stores its
// picture (read from its chunks), and the roots' PNG loader under names of
// its own. The loader (img_load.c) is SDL_image's IMG_Load where there is no
// SDL_image: the Wiz root and the web root build it as their libSDL_image;
// this library builds it once more under the names below, so that the tests
// can hold it against SDL_image's own on this machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An 8-bit picture: RGB, 3 bytes a pixel, or RGBA, 4.
struct Image {
    int width = 0, height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;   // rows top to bottom
    bool empty() const { return width == 0; }
    const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
};

// The picture of a PNG file in 8-bit RGB, or RGBA when the file has
// transparency (an alpha channel or a tRNS chunk); empty when the file is
// missing or libpng cannot read it.
Image read_png(const std::string& path);
// Writes the picture as an 8-bit RGB or RGBA PNG, by its channels. False on failure.
bool write_png(const std::string& path, const Image& image);
// A picture of one colour.
bool write_solid_png(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);

// How a PNG file stores its picture: its IHDR's fields, and whether a tRNS
// chunk comes before the image data.
struct PngFormat {
    uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    bool has_trns = false;
};
// False when the file does not begin with the PNG signature and an IHDR.
bool read_png_format(const std::string& path, PngFormat& format);

// ---- The roots' PNG loader (img_load.c), as IMG_Load, IMG_Load_RW and IMG_LoadPNG_RW --
struct SDL_Surface;
struct SDL_RWops;
extern "C" SDL_Surface* our_IMG_Load(const char* file);
extern "C" SDL_Surface* our_IMG_Load_RW(SDL_RWops* source, int freesrc);
extern "C" SDL_Surface* our_IMG_LoadPNG_RW(SDL_RWops* source);
