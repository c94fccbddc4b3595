// PNG files built chunk by chunk, for the tests (see png_chunks.h): the
// only PNG pieces that need zlib.
#include "support/png_chunks.h"

#include <vector>
#include <zlib.h>

namespace {
std::string big_endian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
}  // namespace

std::string png_signature()
{
    return "\x89PNG\r\n\x1a\n";
}

std::string png_chunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return big_endian(uint32_t(data.size())) + body + big_endian(uint32_t(crc));
}

std::string png_ihdr(uint32_t width, uint32_t height, int bit_depth, int colour_type)
{
    return png_chunk("IHDR", big_endian(width) + big_endian(height) +
                                 std::string{char(bit_depth), char(colour_type), 0, 0, 0});
}

// After a full flush deflate starts afresh, so the block that compresses one
// mebibyte of zeros is the same every time: it is made once and repeated.
// The Adler-32 of n zero bytes is (n mod 65521) << 16 | 1.
std::string zlib_zeros(uint64_t bytes)
{
    constexpr uint64_t BLOCK = 1 << 20;
    const std::vector<uint8_t> zeros(BLOCK, 0);
    z_stream z = {};
    deflateInit(&z, 9);
    std::vector<uint8_t> out(2 * BLOCK);
    auto deflate_some = [&](uInt in_size, int flush) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = in_size;
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return std::string(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    };
    std::string stream = deflate_some(0, Z_FULL_FLUSH);   // the header
    if (bytes >= BLOCK) {
        const std::string block = deflate_some(uInt(BLOCK), Z_FULL_FLUSH);
        for (uint64_t n = 0; n < bytes / BLOCK; ++n)
            stream += block;
    }
    std::string tail = deflate_some(uInt(bytes % BLOCK), Z_FINISH);
    deflateEnd(&z);
    tail.resize(tail.size() - 4);   // its Adler-32 counts only the tail
    return stream + tail + big_endian(uint32_t(bytes % 65521) << 16 | 1);
}

std::string zero_png(uint32_t width, uint32_t height, int colour_type, const std::string& before_idat)
{
    const int channels = colour_type == 6 ? 4 : colour_type == 2 ? 3 : colour_type == 4 ? 2 : 1;
    const uint64_t raw = (1 + uint64_t(width) * channels) * height;
    return png_signature() + png_ihdr(width, height, 8, colour_type) + before_idat +
           png_chunk("IDAT", zlib_zeros(raw)) + png_chunk("IEND", "");
}

std::string palette_png(uint32_t width, uint32_t height, const std::string& plte, const std::string& indices)
{
    std::string rows;
    for (uint32_t y = 0; y < height; ++y)
        rows += '\0' + indices.substr(size_t(y) * width, width);   // no filter
    uLongf size = compressBound(uLong(rows.size()));
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    stream.resize(size);
    return png_signature() + png_ihdr(width, height, 8, 3) + png_chunk("PLTE", plte) + png_chunk("IDAT", stream) +
           png_chunk("IEND", "");
}
