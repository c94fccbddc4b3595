// A small painting kit for the art generator: float colours, supersampled
// pictures, noise, distance fields and PNG output (reading is the shared
// PNG pieces', png/png_files.h).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace paint {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;   // 0..1, alpha not premultiplied
};

inline Colour rgb(int r, int g, int b, float a = 1.0f)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

inline Colour mix(Colour a, Colour b, float t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
inline Colour scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Colour with_alpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

// Paints `top` over `base` (both straight alpha).
inline Colour over(Colour base, Colour top)
{
    const float a = top.a + base.a * (1 - top.a);
    if (a <= 0)
        return {};
    auto ch = [&](float t, float b) { return (t * top.a + b * base.a * (1 - top.a)) / a; };
    return {ch(top.r, base.r), ch(top.g, base.g), ch(top.b, base.b), a};
}

// ---- Noise -------------------------------------------------------------------------------
inline float hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0f;
}

// Value noise in 0..1; with period > 0 it repeats every `period` lattice cells in x.
inline float noise(float x, float y, int seed, int period = 0)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    auto at = [&](int cx, int cy) {
        if (period > 0)
            cx = ((cx % period) + period) % period;
        return hash(cx, cy, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return mix(mix(at(ix, iy), at(ix + 1, iy), sx), mix(at(ix, iy + 1), at(ix + 1, iy + 1), sx), sy);
}

// Fractal noise in about 0..1; `period` as for noise, at the first octave.
inline float fbm(float x, float y, int seed, int octaves, int period = 0)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, seed + 31 * o, period);
        norm += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// ---- Distance fields (negative inside) ---------------------------------------------------
inline float circle_distance(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

inline float rounded_box_distance(float x, float y, float x0, float y0, float x1, float y1, float r)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float segment_distance(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t);
}

// ---- Pictures ------------------------------------------------------------------------------
struct Picture {
    int w = 0, h = 0;
    std::vector<Colour> pixels;
    Picture(int width, int height) : w(width), h(height), pixels(width * height) {}
    Colour& at(int x, int y) { return pixels[y * w + x]; }
    const Colour& at(int x, int y) const { return pixels[y * w + x]; }
};

// Each pixel is the average of n x n samples of the shader, taken at pixel
// coordinates (pixel x covers x .. x + 1).
using Shader = std::function<Colour(float x, float y)>;
Picture render(int w, int h, int n, const Shader& shader);

// Paints `top` over `base` with its top-left at (x, y).
void stamp(Picture& base, const Picture& top, int x, int y);

// Writes 8-bit RGB (alpha dropped, dithered to the screen's 5-6-5 levels when
// asked) or 8-bit RGBA. Exits with a message on failure.
void write_rgb(const Picture& picture, const std::string& path, bool dither_565);
void write_rgba(const Picture& picture, const std::string& path);

// The bytes that writing would store: 3 (RGB) or 4 (RGBA) a pixel.
std::vector<uint8_t> encode(const Picture& picture, bool alpha, bool dither_565);

// The 6x10 font of the game, drawn into a picture: set pixels in `colour`.
void draw_small_text(Picture& picture, int x, int y, const char* text, Colour colour);
// Width in pixels of a text in the 6x10 font.
inline int small_text_width(const char* text) { return 6 * static_cast<int>(std::string(text).size()); }

}  // namespace paint
