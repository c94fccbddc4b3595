// The painting kit: supersampled rendering, compositing and PNG output.
#include "paint.h"

#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>

namespace paint {

// Turns a shader function into pixels, composites pictures and text onto them, and stores the
// result as PNG. A Picture holds straight alpha throughout, so render averages colours weighted by
// alpha and divides the weight out again, while stamp and draw_small_text blend through over. Both
// public writers go through write_png, which takes its bytes from encode, so a caller of encode
// gets the same bytes as the file's pixels.
Picture render(int w, int h, int n, const Shader& shader)
{
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // Samples sit at the centres of an n x n grid: n = 2 gives offsets 0.25 and
                    // 0.75.
                    const Colour c = shader(x + (i + 0.5f) / n, y + (j + 0.5f) / n);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            Colour& out = picture.at(x, y);
            out.a = a / (n * n);
            // A fully transparent pixel keeps its zero colour, which avoids dividing by zero.
            if (a > 0) {
                out.r = r / a;
                out.g = g / a;
                out.b = b / a;
            }
        }
    return picture;
}

void stamp(Picture& base, const Picture& top, int x, int y)
{
    for (int j = 0; j < top.h; ++j)
        for (int i = 0; i < top.w; ++i) {
            // x and y may be negative or run past the edge; whatever falls outside base is
            // clipped.
            const int bx = x + i, by = y + j;
            if (bx >= 0 && by >= 0 && bx < base.w && by < base.h)
                base.at(bx, by) = over(base.at(bx, by), top.at(i, j));
        }
}

namespace {

// 4 x 4 ordered dither thresholds.
const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t level(float v, int step, int x, int y, bool dither)
{
    float value = clamp01(v) * 255.0f;
    if (!dither)
        return static_cast<uint8_t>(std::lround(value));
    // The threshold runs from 1/32 to 31/32, so it decides which neighbours round up. With step 8,
    // v = 0.5 (127.5) becomes 120 at (0, 0) and 128 at (1, 0).
    const float threshold = (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
    int q = static_cast<int>(std::floor(value / step + threshold)) * step;
    // Full white can round up to 256, which would wrap to 0 as a byte; the cap is 248 for step 8
    // and 252 for step 4.
    const int top = 255 - 255 % step;
    return static_cast<uint8_t>(std::min(q, top));
}

void write_png(const Picture& picture, const std::string& path, bool alpha, bool dither)
{
    const std::vector<uint8_t> bytes = encode(picture, alpha, dither);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must come before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        exit(1);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.w, picture.h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < picture.h; ++y)
        png_write_row(png, const_cast<png_bytep>(&bytes[y * picture.w * channels]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

}  // namespace

std::vector<uint8_t> encode(const Picture& picture, bool alpha, bool dither)
{
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> bytes(picture.w * picture.h * channels);
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            Colour c = picture.at(x, y);
            // RGB stores no alpha, so the colour is blended over black: white at alpha 0.5 becomes
            // mid grey.
            if (!alpha)
                c = over(Colour{0, 0, 0, 1}, c);
            uint8_t* out = &bytes[(y * picture.w + x) * channels];
            // Steps of 8, 4 and 8 leave 32, 64 and 32 levels; without dither they have no effect.
            out[0] = level(c.r, 8, x, y, dither);
            out[1] = level(c.g, 4, x, y, dither);
            out[2] = level(c.b, 8, x, y, dither);
            if (alpha)
                out[3] = static_cast<uint8_t>(std::lround(clamp01(c.a) * 255.0f));
        }
    return bytes;
}

void write_rgb(const Picture& picture, const std::string& path, bool dither_565)
{
    write_png(picture, path, false, dither_565);
}

void write_rgba(const Picture& picture, const std::string& path)
{
    write_png(picture, path, true, false);
}

void draw_small_text(Picture& picture, int x, int y, const char* text, Colour colour)
{
    // Unsigned bytes keep character codes above 127 from giving a negative font index. Each glyph
    // takes ten row bytes, with 0x20 as the leftmost column.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, x += 6)
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k)
                if (font_6x10[*p * 10 + r] & (0x20 >> k)) {
                    const int px = x + k, py = y + r;
                    if (px >= 0 && py >= 0 && px < picture.w && py < picture.h)
                        picture.at(px, py) = over(picture.at(px, py), colour);
                }
}

}  // namespace paint
