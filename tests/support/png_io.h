// PNG files for tests, through libpng: read any 8-bit PNG back as it is
// stored, write small RGB or RGBA pictures; and PNG files put together by
// hand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    int channels = 0;
    bool has_trns = false;
    std::vector<uint8_t> pixels;   // rows top to bottom, `channels` bytes a pixel
    const uint8_t* at(int x, int y) const { return &pixels[(y * width + x) * channels]; }
};

// False when the file is missing or not a PNG that libpng can read.
bool read_png(const std::string& path, PngImage& image);

// `pixels` holds width * height * 3 (RGB) or * 4 (RGBA) bytes. False on failure.
bool write_png(const std::string& path, int width, int height, bool alpha,
               const std::vector<uint8_t>& pixels);
// A picture of one colour.
bool write_solid_png(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);

// ---- PNG files built chunk by chunk ---------------------------------------------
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
