// Draws every picture the game ships: the title screen, the board, the menu
// and help backdrops, the eleven pit pictures, the two cursor arrows and the
// icon, the desktop's larger icon and the web page's two. Everything is
// painted from code, deterministically.
//
//     mancala_art ROOT          (writes ROOT/assets/*.png, ROOT/assets/images/*.png,
//                                ROOT/desktop/icon-128.png and ROOT/web/icon-*.png;
//                                ROOT is the source tree)
//     mancala_art --check ROOT  (compares the pictures there with what it paints)
#include "paint.h"
#include "png/png_files.h"

#include <cstdio>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace paint;

namespace {

constexpr float PI = 3.14159265f;

// Light comes from the top left, a little in front.
constexpr float LIGHT_X = -0.48f, LIGHT_Y = -0.62f, LIGHT_Z = 0.62f;

float shade(float nx, float ny, float nz)
{
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    return std::max(0.0f, (nx * LIGHT_X + ny * LIGHT_Y + nz * LIGHT_Z) / len);
}

// Brightness of a flat surface under the light, to normalise shading by.
const float FLAT = shade(0, 0, 1);

// ---- Wood ------------------------------------------------------------------------------

struct WoodTone {
    Colour light, dark, line;
};

const WoodTone BOARD_WOOD = {rgb(184, 118, 64), rgb(140, 84, 42), rgb(104, 58, 28)};
const WoodTone PANEL_WOOD = {rgb(168, 104, 54), rgb(128, 74, 36), rgb(96, 52, 24)};
const WoodTone DARK_WOOD = {rgb(50, 34, 23), rgb(40, 27, 18), rgb(32, 21, 14)};

// Long grain running along x: growth lines that wander gently, long fibres
// and broad patches. With a period (a multiple of 25 pixels) the grain
// repeats along x.
Colour wood(float x, float y, const WoodTone& tone, int seed, int period = 0)
{
    const float cell = period ? 25.0f : 70.0f;   // lattice of the broad wander
    const int p1 = period ? period / 25 : 0;
    const float wander = 1.3f * fbm(x / cell, y / 30.0f, seed, 3, p1);
    const float t = y * 0.21f + wander + 0.25f * fbm(x / (cell / 2), y / 6.0f, seed + 3, 2, p1 * 2);
    const float ring = t - std::floor(t);
    const float line = smoothstep(0.78f, 0.93f, ring) * (1 - smoothstep(0.93f, 1.0f, ring));
    const float fibre = fbm(x / (cell / 4), y * 0.8f, seed + 7, 2, p1 * 4);
    const float fine = noise(x / 2.5f, y * 1.5f, seed + 9, period ? period * 2 / 5 : 0);
    const float patch = fbm(x / cell, y / 40.0f, seed + 13, 2, p1);
    Colour c = mix(tone.light, tone.dark,
                   clamp01(0.35f + 0.55f * (fibre - 0.5f) + 0.7f * (patch - 0.5f) + 0.15f * (fine - 0.5f)));
    return mix(c, tone.line, 0.62f * line);
}

// ---- Pits and stones ----------------------------------------------------------------------

constexpr float PIT_RADIUS = 21.5f;
constexpr float STONE_RADIUS = 5.3f;
constexpr float STONE_SPACING = 11.1f;

// The carved bowl of a pit centred at (cx, cy), or no colour (alpha 0)
// outside it. `floor` is the wood it is cut from.
Colour bowl(float x, float y, float cx, float cy, float radius, Colour floor_wood, Colour flat_wood)
{
    const float dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    const float depth = radius * 0.55f;
    // The rim: a slight darkening just outside the cut, a bright lip where
    // the light catches the far edge.
    if (d >= radius) {
        const float ring = 1 - smoothstep(0.0f, 2.2f, d - radius);
        const float facing = -(dx * LIGHT_X + dy * LIGHT_Y) / d;   // 1 at the lit far side
        Colour c = scale(flat_wood, 1 - 0.22f * ring * (0.6f - 0.4f * facing));
        return with_alpha(c, ring > 0 ? 1.0f : 0.0f);
    }
    // A shallow paraboloid: its slope decides the light.
    const float k = 2 * depth / (radius * radius);
    float light = shade(-k * dx, -k * dy, 1) / FLAT;
    // The rim's shadow falls on the side nearest the light.
    const float sx = dx - LIGHT_X * 9.0f / LIGHT_Z * 0.55f, sy = dy - LIGHT_Y * 9.0f / LIGHT_Z * 0.55f;
    const float shadow = smoothstep(radius - 3.0f, radius + 3.0f, std::hypot(sx, sy));
    light *= 1 - 0.42f * shadow;
    // Deeper is darker.
    light *= 0.78f + 0.22f * (d / radius);
    Colour c = scale(floor_wood, 0.72f * light);
    // A soft highlight on the lit wall near the far rim.
    const float facing = (dx * -LIGHT_X + dy * -LIGHT_Y) / (d + 1e-3f);
    c = mix(c, rgb(230, 170, 110), 0.18f * smoothstep(0.65f, 1.0f, d / radius) * clamp01(facing));
    c.a = 1;
    return c;
}

// The tile under every pit picture: one 50 x 50 cell of the board's playing
// panel with its carved pit. The grain repeats every 50 pixels so that the
// cells join without a seam; a groove runs along the top and bottom edges.
Colour pit_cell(float x, float y)
{
    Colour flat = wood(x, y + 300, PANEL_WOOD, 11, 50);
    // Groove: lit lower wall at the top edge, shaded upper wall at the bottom edge.
    if (y < 1.0f)
        flat = mix(flat, rgb(214, 150, 92), 0.55f);
    else if (y > 49.0f)
        flat = scale(flat, 0.55f);
    else if (y > 48.0f)
        flat = scale(flat, 0.85f);
    const Colour floor_wood = wood(x * 1.3f, y * 0.7f + 120, PANEL_WOOD, 23, 0);
    const Colour b = bowl(x, y, 25, 25, PIT_RADIUS, floor_wood, flat);
    return b.a > 0 ? b : flat;
}

struct Stone {
    float x, y;           // centre
    float rx, ry, angle;  // a slightly oval pebble
    Colour colour;
};

const Colour STONE_COLOURS[] = {
    rgb(238, 228, 206),  // ivory
    rgb(140, 196, 160),  // jade
    rgb(146, 178, 222),  // sky
    rgb(232, 176, 96),   // amber
    rgb(222, 148, 146),  // rose
    rgb(198, 200, 210),  // pearl
};

// Where k stones lie in a pit, in stone spacings from its centre: patterns
// that read at a glance, like the pips of dice and dominoes.
std::vector<std::pair<float, float>> layout(int k)
{
    const float h = 0.8660254f;  // rows of a hexagonal packing
    switch (k) {
    case 1: return {{0, 0}};
    case 2: return {{-0.55f, -0.2f}, {0.55f, 0.2f}};
    case 3: return {{0, -0.58f}, {-0.5f, 0.29f}, {0.5f, 0.29f}};
    case 4: return {{-0.52f, -0.52f}, {0.52f, -0.52f}, {-0.52f, 0.52f}, {0.52f, 0.52f}};
    case 5: return {{-0.72f, -0.72f}, {0.72f, -0.72f}, {0, 0}, {-0.72f, 0.72f}, {0.72f, 0.72f}};
    case 6: return {{-1.05f, -0.53f}, {0, -0.53f}, {1.05f, -0.53f}, {-1.05f, 0.53f}, {0, 0.53f}, {1.05f, 0.53f}};
    case 7: {
        std::vector<std::pair<float, float>> v = {{0, 0}};
        for (int i = 0; i < 6; ++i)
            v.push_back({1.06f * std::cos(i * PI / 3), 1.06f * std::sin(i * PI / 3)});
        return v;
    }
    case 8: return {{-1.04f, -0.98f}, {0, -0.98f}, {1.04f, -0.98f}, {-0.56f, 0}, {0.56f, 0},
                    {-1.04f, 0.98f}, {0, 0.98f}, {1.04f, 0.98f}};
    case 9: {
        std::vector<std::pair<float, float>> v;
        for (int r = -1; r <= 1; ++r)
            for (int c = -1; c <= 1; ++c)
                v.push_back({1.03f * c, 1.0f * r});
        return v;
    }
    case 10: {
        std::vector<std::pair<float, float>> v;
        for (int c = -1; c <= 1; ++c)
            v.push_back({1.0f * c, -h});
        for (int c = 0; c < 4; ++c)
            v.push_back({-1.5f + c, 0});
        for (int c = -1; c <= 1; ++c)
            v.push_back({1.0f * c, h});
        return v;
    }
    default: return {};
    }
}

// The stones of a pit holding k, centred at (cx, cy), `size` pixels a stone
// spacing. Colours and the small irregularities come from the seed.
std::vector<Stone> place_stones(int k, float cx, float cy, float size, int seed)
{
    std::vector<Stone> stones;
    const auto spots = layout(k);
    const float turn = (hash(k, 1, seed) - 0.5f) * 0.16f;
    const float ct = std::cos(turn), st = std::sin(turn);
    int i = 0;
    for (auto [u, v] : spots) {
        const float jx = (hash(k, 10 + i, seed) - 0.5f) * 0.06f;
        const float jy = (hash(k, 30 + i, seed) - 0.5f) * 0.06f;
        const float px = (u + jx) * ct - (v + jy) * st, py = (u + jx) * st + (v + jy) * ct;
        const float r = size * STONE_RADIUS / STONE_SPACING;
        const float squash = 0.92f + 0.1f * hash(k, 50 + i, seed);
        const int colour = static_cast<int>(hash(k + 7 * i, 70, seed) * 6) % 6;
        stones.push_back({cx + px * size, cy + py * size, r, r * squash,
                          hash(k, 90 + i, seed) * PI, STONE_COLOURS[(colour + i) % 6]});
        ++i;
    }
    std::sort(stones.begin(), stones.end(), [](const Stone& a, const Stone& b) { return a.y < b.y; });
    return stones;
}

// A polished pebble: shaded as a flattened sphere, with a glint.
Colour stone_colour(const Stone& s, float x, float y)
{
    const float dx = x - s.x, dy = y - s.y;
    const float c = std::cos(s.angle), sn = std::sin(s.angle);
    const float u = (dx * c + dy * sn) / s.rx, v = (-dx * sn + dy * c) / s.ry;
    const float rho2 = u * u + v * v;
    if (rho2 >= 1)
        return {};
    const float nz = std::sqrt(1 - rho2) * 0.9f;
    // back to picture axes for the light
    const float nx = u * c - v * sn, ny = u * sn + v * c;
    const float diffuse = shade(nx, ny, nz);
    Colour col = scale(s.colour, 0.30f + 0.85f * diffuse);
    // glint: where the surface mirrors the light towards the viewer
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float hx = LIGHT_X, hy = LIGHT_Y, hz = LIGHT_Z + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / (len * hl)), 40.0f);
    col = mix(col, rgb(255, 255, 250), 0.85f * specular);
    // light through the glass glows on the side away from the light
    const float back = clamp01((nx * -LIGHT_X + ny * -LIGHT_Y) / len) * smoothstep(0.3f, 0.9f, rho2);
    col = mix(col, scale(s.colour, 1.15f), 0.35f * back);
    col.a = 1;
    return col;
}

// Stones with their shadows on a transparent ground.
Colour stones_colour(const std::vector<Stone>& stones, float x, float y)
{
    float shadow = 0;
    for (const Stone& s : stones) {
        const float d = std::hypot(x - s.x - s.rx * 0.32f, y - s.y - s.rx * 0.42f) - s.rx * 0.95f;
        shadow = std::max(shadow, 0.62f * (1 - smoothstep(-s.rx * 0.35f, s.rx * 0.45f, d)));
    }
    Colour out = {0.07f, 0.04f, 0.02f, shadow};
    for (const Stone& s : stones) {
        const Colour c = stone_colour(s, x, y);
        if (c.a > 0)
            out = over(out, c);
    }
    return out;
}

// ---- Arrows ---------------------------------------------------------------------------------

float triangle_distance(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    const float d = std::min({segment_distance(x, y, ax, ay, bx, by), segment_distance(x, y, bx, by, cx, cy),
                              segment_distance(x, y, cx, cy, ax, ay)});
    auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    const float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

// A gold arrow head with a dark edge; `down` points it at the row below.
Colour arrow_colour(float x, float y, bool down)
{
    const float yy = down ? y : 12 - y;   // draw the down arrow, mirror for up
    const float d = triangle_distance(x, yy, 0.9f, 1.6f, 11.1f, 1.6f, 6.0f, 10.6f) - 0.55f;
    if (d > 1.4f)
        return {};
    if (d > 0.0f)
        return {0.12f, 0.06f, 0.02f, 0.85f * (1 - smoothstep(0.0f, 1.4f, d))};
    const float t = clamp01((yy - 1.0f) / 9.0f);
    Colour c = mix(rgb(255, 236, 150), rgb(222, 142, 24), t);
    if (d > -1.0f)   // bevel: bright on the upper left edges
        c = mix(c, x < 6 ? rgb(255, 250, 220) : rgb(150, 80, 10), 0.35f * (1 + d));
    return c;
}

// ---- Lettering -------------------------------------------------------------------------------

// Capitals drawn as strokes, in units of the letter height (y down).
struct Stroke {
    std::vector<std::pair<float, float>> points;
};

struct Letter {
    float width;
    std::vector<Stroke> strokes;
};

Letter letter(char c)
{
    switch (c) {
    case 'M': return {0.98f, {{{{0, 1}, {0, 0}, {0.49f, 0.64f}, {0.98f, 0}, {0.98f, 1}}}}};
    case 'A': return {0.9f, {{{{0, 1}, {0.45f, 0}, {0.9f, 1}}}, {{{0.2f, 0.66f}, {0.7f, 0.66f}}}}};
    case 'N': return {0.8f, {{{{0, 1}, {0, 0}, {0.8f, 1}, {0.8f, 0}}}}};
    case 'L': return {0.62f, {{{{0, 0}, {0, 1}, {0.62f, 1}}}}};
    case 'C': {
        Stroke arc;
        for (int i = 0; i <= 28; ++i) {
            const float a = (0.24f + 1.52f * i / 28) * PI;
            arc.points.push_back({0.46f + 0.46f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        return {0.86f, {arc}};
    }
    default: return {0.5f, {}};
    }
}

struct Segment {
    float ax, ay, bx, by;
};

// A word laid out in pixels: its strokes as segments, and its box.
struct Word {
    std::vector<Segment> segments;
    float x0, y0, x1, y1, half_width;
};

Word lay_out(const char* text, float x, float y, float height, float spacing)
{
    Word w{{}, x, y, x, y + height, height * 0.095f};
    for (const char* p = text; *p; ++p) {
        const Letter l = letter(*p);
        for (const Stroke& s : l.strokes)
            for (size_t i = 1; i < s.points.size(); ++i)
                w.segments.push_back({x + s.points[i - 1].first * height, y + s.points[i - 1].second * height,
                                      x + s.points[i].first * height, y + s.points[i].second * height});
        x += (l.width + spacing) * height;
    }
    w.x1 = x - spacing * height;
    return w;
}

// Where a word of this height and spacing starts so that it is centred on cx.
float centred(const char* text, float cx, float height, float spacing)
{
    const Word w = lay_out(text, 0, 0, height, spacing);
    return cx - w.x1 / 2;
}

float word_distance(const Word& w, float x, float y)
{
    float d = 1e9f;
    for (const Segment& s : w.segments)
        d = std::min(d, segment_distance(x, y, s.ax, s.ay, s.bx, s.by));
    return d - w.half_width;
}

// Gilded, bevelled letters with a dark edge and a drop shadow, over `base`.
Colour gilded(const Word& w, float x, float y, Colour base, float shadow_offset)
{
    const float margin = w.half_width + shadow_offset + 4;
    if (x < w.x0 - margin || x > w.x1 + margin || y < w.y0 - margin || y > w.y1 + margin)
        return base;
    const float d = word_distance(w, x, y);
    const float ds = word_distance(w, x - shadow_offset * 0.7f, y - shadow_offset);
    Colour c = over(base, {0.02f, 0.01f, 0.0f, 0.6f * (1 - smoothstep(-1.0f, shadow_offset, ds))});
    const float edge = std::max(1.0f, w.half_width * 0.22f);
    if (d > edge)
        return c;
    if (d > 0)
        return over(c, rgb(46, 22, 6, 1 - smoothstep(edge - 0.6f, edge, d)));
    // bevel from the slope of the distance field
    const float e = 0.35f;
    const float gx = (word_distance(w, x + e, y) - word_distance(w, x - e, y)) / (2 * e);
    const float gy = (word_distance(w, x, y + e) - word_distance(w, x, y - e)) / (2 * e);
    const float bevel = 1 - smoothstep(0.0f, w.half_width * 0.8f, -d);
    const float light = shade(gx * bevel * 1.6f, gy * bevel * 1.6f, 1) / FLAT;
    const float t = clamp01((y - w.y0) / (w.y1 - w.y0));
    Colour gold = mix(rgb(255, 228, 140), rgb(196, 126, 30), t);
    gold = scale(gold, 0.55f + 0.5f * light);
    gold = mix(gold, rgb(255, 250, 225), 0.5f * smoothstep(1.15f, 1.45f, light));
    gold.a = 1;
    return gold;
}

// ---- The pictures ------------------------------------------------------------------------

Colour felt(float x, float y)
{
    const float grain = fbm(x / 1.3f, y / 1.3f, 5, 2) - 0.5f;
    const float cloud = fbm(x / 45.0f, y / 45.0f, 9, 3) - 0.5f;
    Colour c = rgb(26, 64, 50);
    c = scale(c, 1 + 0.16f * grain + 0.22f * cloud);
    const float vx = (x - 160) / 190, vy = (y - 120) / 150;
    return scale(c, 1 - 0.5f * (vx * vx + vy * vy));
}

// The wooden board slab of the game screen, with a soft shadow on the table.
Colour board_slab(float x, float y, Colour table)
{
    const float x0 = 3, y0 = 41, x1 = 317, y1 = 172, r = 9;
    const float d = rounded_box_distance(x, y, x0, y0, x1, y1, r);
    const float ds = rounded_box_distance(x - 2, y - 4, x0, y0, x1, y1, r);
    Colour c = over(table, {0, 0, 0, 0.7f * (1 - smoothstep(-4.0f, 7.0f, ds))});
    if (d > 0)
        return c;
    Colour w = wood(x, y, BOARD_WOOD, 3);
    // bevelled edge
    const float edge = 3.5f;
    if (-d < edge) {
        const float e = 0.3f;
        const float gx = (rounded_box_distance(x + e, y, x0, y0, x1, y1, r) -
                          rounded_box_distance(x - e, y, x0, y0, x1, y1, r)) / (2 * e);
        const float gy = (rounded_box_distance(x, y + e, x0, y0, x1, y1, r) -
                          rounded_box_distance(x, y - e, x0, y0, x1, y1, r)) / (2 * e);
        const float slope = 1.1f * (1 - -d / edge);
        w = scale(w, shade(gx * slope, gy * slope, 1) / FLAT);
    }
    // varnish: a broad soft sheen across the upper rim
    w = mix(w, rgb(255, 214, 160), 0.10f * std::exp(-std::pow((y - 47) / 5.0f, 2.0f)));
    w = mix(w, rgb(255, 214, 160), 0.05f * std::exp(-std::pow((y - 162) / 5.0f, 2.0f)));
    w.a = 1 - smoothstep(-0.5f, 0.5f, d);
    return over(c, w);
}

// The playing panel of the board: the pit cells, and the step down to them.
Colour panel(float x, float y, Colour board)
{
    if (x >= 10 && x < 310 && y >= 56 && y < 156) {
        const float cx = std::fmod(x - 10, 50.0f), cy = std::fmod(y - 56, 50.0f);
        return pit_cell(cx, cy);
    }
    // the outline (drawn by the game in black) and a lit edge below and right of it
    if (x >= 9.5f && x < 311 && y >= 54.5f && y < 157) {
        return rgb(20, 10, 4);
    }
    if (x >= 9 && x < 312 && y >= 54 && y < 158 && (x >= 311 || y >= 157))
        return mix(board, rgb(236, 180, 118), 0.45f);
    if (x >= 8 && x < 311 && y >= 53 && y < 157 && (x < 9.5f || y < 54.5f))
        return scale(board, 0.72f);
    return board;
}

Colour plaque(float x, float y, Colour base, float x0, float y0, float x1, float y1)
{
    const float d = rounded_box_distance(x, y, x0, y0, x1, y1, 4);
    const float ds = rounded_box_distance(x - 1, y - 2, x0, y0, x1, y1, 4);
    Colour c = over(base, {0, 0, 0, 0.55f * (1 - smoothstep(-2.0f, 4.0f, ds))});
    if (d > 0.5f)
        return c;
    Colour fill = mix(rgb(24, 17, 12), rgb(14, 10, 7), clamp01((y - y0) / (y1 - y0)));
    if (d > -1.6f)
        fill = (y < (y0 + y1) / 2) ? rgb(186, 136, 70) : rgb(110, 70, 30);
    fill.a = 1 - smoothstep(-0.5f, 0.5f, d);
    return over(c, fill);
}

Picture board_picture()
{
    const Word title = lay_out("MANCALA", 0, 0, 15, 0.2f);
    const Word placed = lay_out("MANCALA", 309 - title.x1, 15, 15, 0.2f);
    return render(320, 240, 4, [&](float x, float y) {
        Colour c = felt(x, y);
        c = board_slab(x, y, c);
        c = panel(x, y, c);
        c = plaque(x, y, c, 4, 175, 118, 194);
        c = gilded(placed, x, y, c, 1.5f);
        return c;
    });
}

Colour dark_panel_wood(float x, float y)
{
    Colour c = wood(x, y * 1.6f, DARK_WOOD, 41);
    const float vx = (x - 160) / 200, vy = (y - 120) / 160;
    return scale(c, 1 - 0.45f * (vx * vx + vy * vy));
}

// A thin gilt line around the picture, `inset` pixels in.
Colour gilt_frame(float x, float y, Colour base, float inset)
{
    const float d = std::fabs(rounded_box_distance(x, y, inset, inset, 320 - inset, 240 - inset, 6));
    const float a = 1 - smoothstep(0.4f, 1.0f, d);
    const Colour gilt = y < 120 ? rgb(200, 150, 74) : rgb(150, 100, 44);
    return over(base, with_alpha(gilt, 0.85f * a));
}

Picture background_picture()
{
    const Word title = lay_out("MANCALA", 0, 0, 24, 0.2f);
    const Word placed = lay_out("MANCALA", 302 - title.x1, 198, 24, 0.2f);
    // three small pits carved below the items, holding a few stones
    const float pit_x[3] = {30, 66, 102}, pit_y = 199, pit_r = 14.5f;
    const int pit_counts[3] = {3, 1, 4};
    std::vector<Stone> stones;
    for (int i = 0; i < 3; ++i) {
        auto s = place_stones(pit_counts[i], pit_x[i], pit_y, 8.0f, 200 + i);
        stones.insert(stones.end(), s.begin(), s.end());
    }
    return render(320, 240, 4, [&](float x, float y) {
        Colour c = dark_panel_wood(x, y);
        if (y > pit_y - 20 && y < pit_y + 20 && x < pit_x[2] + 20) {
            const Colour floor_wood = scale(wood(x * 1.3f, y * 0.7f, DARK_WOOD, 43), 1.7f);
            for (float px : pit_x) {
                const Colour b = bowl(x, y, px, pit_y, pit_r, floor_wood, c);
                if (b.a > 0)
                    c = b;
            }
            c = over(c, stones_colour(stones, x, y));
        }
        c = gilt_frame(x, y, c, 3.5f);
        c = gilded(placed, x, y, c, 2.0f);
        return c;
    });
}

Picture help_picture()
{
    return render(320, 240, 2, [](float x, float y) {
        const float grain = fbm(x / 2.0f, y / 2.0f, 61, 2) - 0.5f;
        const float cloud = fbm(x / 60.0f, y / 60.0f, 67, 3) - 0.5f;
        Colour c = scale(rgb(28, 36, 44), 1 + 0.10f * grain + 0.25f * cloud);
        const float vx = (x - 160) / 200, vy = (y - 120) / 160;
        return scale(c, 1 - 0.4f * (vx * vx + vy * vy));
    });
}

// The title screen: the name in gilt letters over a small board in play.
Picture splash_picture()
{
    const float height = 36, spacing = 0.2f;
    const Word title = lay_out("MANCALA", centred("MANCALA", 160, height, spacing), 22, height, spacing);

    // The small board: six pits a row between two long stores.
    const float bx0 = 14, by0 = 92, bx1 = 306, by1 = 190;
    const float cell = 38, px0 = 160 - 3 * cell;
    const int counts[2][6] = {{3, 5, 0, 6, 2, 4}, {1, 4, 7, 10, 3, 5}};
    std::vector<Stone> stones;
    struct Pit {
        float x, y;
    };
    std::vector<Pit> pits;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 6; ++c) {
            const float x = px0 + cell * (c + 0.5f), y = row ? 163.5f : 118.5f;
            pits.push_back({x, y});
            auto s = place_stones(counts[row][c], x, y, 8.6f, 100 + row * 6 + c);
            stones.insert(stones.end(), s.begin(), s.end());
        }
    // loose piles in the stores, two abreast
    const float store_x[2] = {36, 284};
    for (int side = 0; side < 2; ++side) {
        const int n = side ? 9 : 6;
        for (int i = 0; i < n; ++i) {
            const float jx = (hash(i, side, 5) - 0.5f) * 2.0f, jy = (hash(i, side, 6) - 0.5f) * 2.0f;
            const float r = 3.9f;
            const float x = store_x[side] + ((i % 2) ? 4.2f : -4.2f) + jx;
            const float y = 141 + (i / 2 - (n - 1) / 4.0f) * 8.2f + ((i % 2) ? 4.0f : 0.0f) + jy;
            stones.push_back({x, y, r, r * 0.94f, hash(i, side, 7) * PI, STONE_COLOURS[(i * 5 + side) % 6]});
        }
    }
    std::sort(stones.begin(), stones.end(), [](const Stone& a, const Stone& b) { return a.y < b.y; });

    return render(320, 240, 4, [&](float x, float y) {
        // warm light from above the board
        const float gx = (x - 160) / 210, gy = (y - 110) / 170;
        const float glow = std::exp(-(gx * gx + gy * gy) * 2.2f);
        Colour c = mix(rgb(12, 8, 6), rgb(92, 56, 30), glow);
        c = scale(c, 1 + 0.08f * (fbm(x / 1.5f, y / 1.5f, 71, 2) - 0.5f));
        // board slab with shadow
        const float d = rounded_box_distance(x, y, bx0, by0, bx1, by1, 14);
        const float ds = rounded_box_distance(x - 3, y - 5, bx0, by0, bx1, by1, 14);
        c = over(c, {0, 0, 0, 0.75f * (1 - smoothstep(-5.0f, 9.0f, ds))});
        if (d < 0.5f) {
            Colour w = wood(x, y, BOARD_WOOD, 17);
            if (-d < 4) {
                const float e = 0.3f;
                const float ggx = (rounded_box_distance(x + e, y, bx0, by0, bx1, by1, 14) -
                                   rounded_box_distance(x - e, y, bx0, by0, bx1, by1, 14)) / (2 * e);
                const float ggy = (rounded_box_distance(x, y + e, bx0, by0, bx1, by1, 14) -
                                   rounded_box_distance(x, y - e, bx0, by0, bx1, by1, 14)) / (2 * e);
                const float slope = 1.1f * (1 + d / 4);
                w = scale(w, shade(ggx * slope, ggy * slope, 1) / FLAT);
            }
            const Colour floor_wood = wood(x * 1.3f, y * 0.7f, PANEL_WOOD, 29);
            for (const Pit& p : pits) {
                if (std::fabs(x - p.x) < 19 && std::fabs(y - p.y) < 19) {
                    const Colour b = bowl(x, y, p.x, p.y, 16.2f, floor_wood, w);
                    if (b.a > 0)
                        w = b;
                }
            }
            // the stores: long bowls at both ends
            for (float sx : store_x) {
                const float ex = (x - sx) / 15.0f, ey = (y - 141) / 40.0f;
                const float e = std::sqrt(ex * ex + ey * ey);
                if (e < 1.1f) {
                    // treat the oval as a stretched round pit
                    const Colour b = bowl(sx + ex * 16, 141 + ey * 16, sx, 141, 16, floor_wood, w);
                    if (b.a > 0)
                        w = b;
                }
            }
            w.a = 1 - smoothstep(-0.5f, 0.5f, d);
            c = over(c, w);
            if (y > by0 && y < by1)
                c = over(c, stones_colour(stones, x, y));
        }
        c = gilded(title, x, y, c, 3.0f);
        return c;
    });
}

Picture pit_picture(int k)
{
    if (k == 0)
        return render(50, 50, 4, [](float x, float y) { return pit_cell(x, y); });
    const auto stones = place_stones(k, 25, 25, STONE_SPACING, 1);
    return render(50, 50, 4, [&](float x, float y) { return stones_colour(stones, x, y); });
}

// The icon: a wooden tile with one carved pit holding four stones. It is
// drawn in the units of the 32 x 32 icon at every size; only the tile's
// outer edge stays one pixel soft, so a larger icon is as crisp.
Picture icon_picture(int size)
{
    const float k = size / 32.0f;
    const auto stones = place_stones(4, 16, 16, 8.6f, 3);
    return render(size, size, 4, [&](float px, float py) {
        const float x = px / k, y = py / k;
        const float d = rounded_box_distance(x, y, 0.5f, 0.5f, 31.5f, 31.5f, 6);
        if (d * k > 0.5f)
            return Colour{};
        Colour w = wood(x * 1.5f, y * 1.5f, BOARD_WOOD, 7);
        if (-d < 2.5f) {
            const float e = 0.3f;
            const float gx = (rounded_box_distance(x + e, y, 0.5f, 0.5f, 31.5f, 31.5f, 6) -
                              rounded_box_distance(x - e, y, 0.5f, 0.5f, 31.5f, 31.5f, 6)) / (2 * e);
            const float gy = (rounded_box_distance(x, y + e, 0.5f, 0.5f, 31.5f, 31.5f, 6) -
                              rounded_box_distance(x, y - e, 0.5f, 0.5f, 31.5f, 31.5f, 6)) / (2 * e);
            w = scale(w, shade(gx * 1.2f, gy * 1.2f, 1) / FLAT);
        }
        const Colour floor_wood = wood(x * 2, y, PANEL_WOOD, 9);
        const Colour b = bowl(x, y, 16, 16, 13.5f, floor_wood, w);
        if (b.a > 0)
            w = b;
        w.a = 1 - smoothstep(-0.5f, 0.5f, d * k);
        return over(w, stones_colour(stones, x, y));
    });
}

void add_small_text_centred(Picture& p, int y, const char* text, Colour colour)
{
    const int x = (p.w - small_text_width(text)) / 2;
    draw_small_text(p, x + 1, y + 1, text, rgb(0, 0, 0, 0.7f));
    draw_small_text(p, x, y, text, colour);
}

struct Output {
    std::string file;   // under the source tree
    Picture picture;
    bool alpha;
};

std::vector<Output> paint_everything()
{
    std::vector<Output> out;
    Picture splash = splash_picture();
    add_small_text_centred(splash, 70, "the sowing game", rgb(236, 204, 140));
    add_small_text_centred(splash, 214, "press X to begin", rgb(196, 170, 128));
    out.push_back({"assets/splash.png", splash, false});
    out.push_back({"assets/board.png", board_picture(), false});
    out.push_back({"assets/background.png", background_picture(), false});
    out.push_back({"assets/help.png", help_picture(), false});
    for (int k = 0; k <= 10; ++k) {
        char name[64];
        snprintf(name, sizeof name, "assets/images/stone%02d-50x50.png", k);
        out.push_back({name, pit_picture(k), k > 0});   // the empty pit is solid
    }
    out.push_back({"assets/images/down-12x12.png",
                   render(12, 12, 6, [](float x, float y) { return arrow_colour(x, y, true); }), true});
    out.push_back({"assets/images/up-12x12.png",
                   render(12, 12, 6, [](float x, float y) { return arrow_colour(x, y, false); }), true});
    out.push_back({"assets/icon.png", icon_picture(32), true});
    out.push_back({"desktop/icon-128.png", icon_picture(128), true});
    // The web page's icons for a phone's home screen.
    out.push_back({"web/icon-192.png", icon_picture(192), true});
    out.push_back({"web/icon-512.png", icon_picture(512), true});
    return out;
}

// Compares the committed pictures with freshly painted ones. Colours may
// differ by one step of the screen's 5-6-5 levels (floating point on another
// machine may tip a dithered pixel), alpha by 2.
int check(const std::string& dir)
{
    int faults = 0;
    for (const Output& o : paint_everything()) {
        const std::string path = dir + "/" + o.file;
        const int want = o.alpha ? 4 : 3;
        PngFormat format;
        const Image committed = read_png(path);
        if (!read_png_format(path, format) || format.bit_depth != 8 ||
            format.colour_type != (o.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB) ||
            committed.width != o.picture.w || committed.height != o.picture.h || committed.channels != want) {
            fprintf(stderr, "%s: missing, or not a %dx%d %s picture\n", path.c_str(), o.picture.w,
                    o.picture.h, o.alpha ? "RGBA" : "RGB");
            ++faults;
            continue;
        }
        const std::vector<uint8_t> painted = encode(o.picture, o.alpha, !o.alpha);
        int differing = 0;
        for (size_t i = 0; i < painted.size(); ++i) {
            const int limit = (o.alpha && i % 4 == 3) ? 2 : 8;
            differing += std::abs(painted[i] - committed.pixels[i]) > limit;
        }
        if (differing) {
            fprintf(stderr, "%s: %d values differ from what the generator paints\n", path.c_str(), differing);
            ++faults;
        }
    }
    return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--check")
        return check(argv[2]);
    if (argc != 2) {
        fprintf(stderr, "usage: %s ROOT\n       %s --check ROOT\n", argv[0], argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    for (const char* folder : {"", "/assets", "/assets/images", "/desktop", "/web"})
        mkdir((out + folder).c_str(), 0777);
    for (const Output& o : paint_everything()) {
        if (o.alpha)
            write_rgba(o.picture, out + "/" + o.file);
        else
            write_rgb(o.picture, out + "/" + o.file, true);
    }
    return 0;
}
