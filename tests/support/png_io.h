// PNG files for the tests and the tools: pictures read and written through
// libpng's simplified interface, how a file stores its picture (read from
// its chunks), and files put together chunk by chunk.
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

// ---- PNG files built chunk by chunk (png_chunks.cpp) ------------------------------
// For files that no encoder writes: cut short, with wrong CRCs, or far larger
// once decoded than on disk.
std::string png_signature();
// A chunk: its length, type, data and CRC.
std::string png_chunk(const std::string& type, const std::string& data);
std::string png_ihdr(uint32_t width, uint32_t height, int bit_depth = 8, int colour_type = 6);
// A zlib stream of that many zero bytes, made in a moment whatever its length
// (one compressed block of zeros repeated).
std::string zlib_zeros(uint64_t bytes);
// A whole PNG of width x height pixels, every sample 0 (8 bits a sample, no
// filter), with `before_idat` chunks between the IHDR and the IDAT.
std::string zero_png(uint32_t width, uint32_t height, int colour_type = 6,
                     const std::string& before_idat = "");
