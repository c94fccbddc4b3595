// PNG files built chunk by chunk, for files that no encoder writes: cut
// short, with wrong CRCs, far larger once decoded than on disk, or with
// pixels that index past their palette.
#pragma once
#include <cstdint>
#include <string>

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
// A whole 8-bit palette PNG of width x height pixels (no filter): `plte`
// the palette's colours, 3 bytes each, and `indices` the pixels' indices,
// row by row, which may reach past the palette.
std::string palette_png(uint32_t width, uint32_t height, const std::string& plte, const std::string& indices);
