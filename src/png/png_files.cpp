// PNG files read and written through libpng's simplified interface, and the
// format a file stores (see png_files.h).
#include "png/png_files.h"

#include <cstdio>
#include <cstring>
#include <png.h>

Image read_png(const std::string& path)
{
    png_image png;
    // libpng wants a zeroed control structure with its version set before the read begins;
    // leftover bytes in its opaque pointer would make the begin call fail.
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return Image{};
    Image image;
    image.channels = (png.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
    // The output format is set before the buffer is sized, because PNG_IMAGE_SIZE works from it:
    // 10 by 4 pixels in RGBA take 160 bytes.
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return Image{};
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

bool write_png(const std::string& path, const Image& image)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

bool write_solid_png(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    Image image;
    image.width = width;
    image.height = height;
    // Three bytes go in for a pixel, matching the default of 3 channels that image keeps.
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {r, g, b});
    return write_png(path, image);
}

namespace {
uint32_t big_endian(const uint8_t* p)
{
    // The bytes 0, 0, 1, 44 give 256 + 44 = 300. The casts come before the shifts so that a high
    // first byte is not shifted into an int's sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
}  // namespace

// The chunks are walked by their lengths up to the first IDAT; their CRCs
// are not checked (libpng checks them when the picture is read).
bool read_png_format(const std::string& path, PngFormat& format)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t start[8 + 8 + 13];
    // The full read is tested first, so the comparisons after it look at filled bytes; a shorter
    // file ends the test there.
    const bool png = fread(start, 1, sizeof start, file) == sizeof start &&
                     memcmp(start, "\x89PNG\r\n\x1a\n", 8) == 0 && big_endian(start + 8) == 13 &&
                     memcmp(start + 12, "IHDR", 4) == 0;
    if (png) {
        format.width = big_endian(start + 16);
        format.height = big_endian(start + 20);
        format.bit_depth = start[24];
        format.colour_type = start[25];
        format.interlace = start[28];
        format.has_trns = false;
        // Past the IHDR's CRC, chunk after chunk.
        uint8_t frame[8];
        // The first chunk after IHDR starts at 29 + 4 = 33. A step is 12 bytes of length, type and
        // CRC plus the data, so a chunk with 4 data bytes at 33 leads to 49. A failed seek or a
        // short read at the file's end stops the walk.
        for (long at = sizeof start + 4; fseek(file, at, SEEK_SET) == 0 && fread(frame, 1, 8, file) == 8;
             at += 12 + long(big_endian(frame))) {
            if (memcmp(frame + 4, "IDAT", 4) == 0)
                break;
            format.has_trns = format.has_trns || memcmp(frame + 4, "tRNS", 4) == 0;
        }
    }
    fclose(file);
    return png;
}
