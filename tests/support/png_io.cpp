// PNG files for tests (see png_io.h).
#include "support/png_io.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

bool read_png(const std::string& path, PngImage& image)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fclose(file);
        return false;
    }
    std::vector<png_bytep> rows;   // before the setjmp: a longjmp skips no destructor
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
    image.pixels.assign(row_bytes * image.height, 0);
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = &image.pixels[y * row_bytes];
    png_read_image(png, rows.data());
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
