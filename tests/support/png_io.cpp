// PNG files for tests (see png_io.h).
#include "support/png_io.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <zlib.h>

// Reads and writes PNG files through libpng, and builds others as byte strings without it. In
// read_png and write_png a libpng error jumps back to their setjmp, where the structs are freed,
// the file closed and false returned. The hand-built side works upwards: png_chunk frames data
// with length and CRC, and zero_png joins the signature, the chunks and a stream from zlib_zeros.
bool read_png(const std::string& path, PngImage& image)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null too, so one test covers both failures.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fclose(file);
        return false;
    }
    std::vector<png_bytep> rows;   // before the setjmp: a longjmp skips no destructor
    // Errors in any libpng call below land here, so `image` may be partly filled when the result
    // is false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bit_depth = png_get_bit_depth(png, info);
    image.colour_type = png_get_color_type(png, info);
    image.interlace = png_get_interlace_type(png, info);
    image.channels = png_get_channels(png, info);
    image.has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const size_t row_bytes = png_get_rowbytes(png, info);
    // Sized before the row pointers are taken, since a later reallocation would leave them
    // dangling.
    image.pixels.assign(row_bytes * image.height, 0);
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = &image.pixels[y * row_bytes];
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return true;
}

bool write_png(const std::string& path, int width, int height, bool alpha,
               const std::vector<uint8_t>& pixels)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        return false;
    }
    // The file is already created by now, so a failure can leave a partial one at the path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    // Rows are packed without padding: at width 3 in RGB, row 2 starts at byte 18.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels[y * width * channels]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return true;
}

bool write_solid_png(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(r);
        pixels.push_back(g);
        pixels.push_back(b);
    }
    return write_png(path, width, height, false, pixels);
}

// ---- PNG files built chunk by chunk ---------------------------------------------

namespace {
std::string big_endian(uint32_t v)
{
    // Most significant byte first, as PNG stores integers: 258 becomes 0, 0, 1, 2.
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
    // The CRC covers type and data but not the length, which counts the data alone: an empty chunk
    // has length 0 and takes 12 bytes.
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
    // Must hold the whole output of one call, because deflate_some does not loop; its input is at
    // most BLOCK bytes.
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
        // For 2.5 MiB this block is compressed once and appended twice, and the tail covers the
        // remaining 524288 bytes. For an exact multiple the tail has no input, but Z_FINISH still
        // writes the closing block.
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
    // Each row has one filter byte before its samples: 1024 x 1024 at colour type 6 gives (1 +
    // 4096) * 1024 = 4195328. The cast keeps the product in 64 bits.
    const uint64_t raw = (1 + uint64_t(width) * channels) * height;
    return png_signature() + png_ihdr(width, height, 8, colour_type) + before_idat +
           png_chunk("IDAT", zlib_zeros(raw)) + png_chunk("IEND", "");
}
