// The display: the screen surface and its primitives, the built-in font and
// text, the pictures and the game screen built from them, screenshots.
//
// Results: flip gives the library's result (0 when the frame was presented),
// which callers ignore; map_rgb and backdrop_colour_at give a pixel value;
// board_pit_hit gives a pit, or -1 for none.
// Nothing else reports: a backdrop that cannot be loaded shows black, a stone
// or arrow picture that cannot be loaded ends the program with status 1, and
// a screenshot that fails is dropped.
#pragma once
#include "platform/platform.h"

#include <cstdint>

// ---- The palette ---------------------------------------------------------------------
// Every colour the game draws, as the RGB triple that map_rgb turns into the
// screen's pixel value.
struct Rgb {
    uint8_t r, g, b;
};
namespace colour {
constexpr Rgb BLACK = {0, 0, 0};            // a missing backdrop, the board outline, leaving the menu, the counts' box
constexpr Rgb WHITE = {255, 255, 255};      // "CPU Thinking", "North to play", the score line, the counts, North's win
constexpr Rgb YELLOW = {255, 255, 0};       // the mode line, "GAME OVER !", "File saved !", "Extra turn", a draw, the reasons
constexpr Rgb SOUTH_TURN = {0, 240, 240};   // "South to play", South's win
constexpr Rgb CYAN = {0, 255, 255};         // the highlighted menu item, the help text, the last move's outline
constexpr Rgb GREY = {192, 192, 192};       // the other menu items
constexpr Rgb GREEN = {0, 255, 0};          // "Help"
constexpr Rgb RED = {255, 0, 0};            // "Exit", "Can't save file !", "press X to confirm !"
}  // namespace colour

// ---- Screen surface and drawing primitives -----------------------------------------
// Address of pixel (x, y): rows lie SCREEN_WIDTH pixels apart. Nothing is clipped.
uint16_t* pixel_at(int x, int y);
void fill_screen(uint32_t colour);
// The border of the box from (x, y) to (x + w, y + h), both corners included.
void draw_rect(int x, int y, int w, int h, uint32_t colour);
// The w x h pixels from (x, y), filled.
void fill_rect(int x, int y, int w, int h, uint32_t colour);
// The screen's pixel value of an RGB triple, each component cut to 8 bits.
uint32_t map_rgb(int r, int g, int b);
inline uint32_t map_rgb(Rgb c)
{
    return map_rgb(c.r, c.g, c.b);
}
// Presents the finished frame.
int flip();
// Draws the frame with draw and presents it, twice over, where one picture
// must stand whatever was shown before it: the splash, the black the menu
// leaves behind, the game view a screenshot saves. On a display that keeps
// two buffers and flips between them, the surface drawn into after one flip
// is the other buffer, still holding the frame before; after two both hold
// this picture, and the screenshot read from the surface next is what the
// player saw. Elsewhere the second time changes nothing that is shown.
void draw_and_flip_twice(void (*draw)());

// ---- Fonts and text --------------------------------------------------------------------
// The built-in font's cell: each glyph is this many pixels wide and high, a
// byte of its table per row.
constexpr int FONT_6X10_WIDTH = 6;
constexpr int FONT_6X10_HEIGHT = 10;
extern const uint8_t font_6x10[256 * FONT_6X10_HEIGHT];
extern int glyph_width;
extern int glyph_height;

void select_font_6x10();
void draw_glyph(int x, int y, uint32_t fg, uint32_t bg, uint8_t code, int draw_fg, int draw_bg);
void draw_text(int x, int y, const char* text, uint32_t colour);
uint8_t utf8_to_latin1(uint8_t lead, uint8_t next);
uint32_t backdrop_colour_at(int x, int y);
void draw_glyph_on_backdrop(int x, int y, uint32_t colour, uint8_t code);
void draw_text_on_backdrop(int x, int y, const char* text, uint32_t colour);

// ---- The board on screen ---------------------------------------------------------------
// Pit cells: PIT_SIZE x PIT_SIZE, screen column c at x = BOARD_X + PIT_SIZE c,
// North's row at y = NORTH_ROW_Y above South's at SOUTH_ROW_Y. Column c shows
// pit c in South's row and pit 11 - c in North's.
constexpr int PIT_SIZE = 50;
constexpr int BOARD_X = 10;
constexpr int NORTH_ROW_Y = 56;
constexpr int SOUTH_ROW_Y = 106;
// The pit whose cell holds the screen point (x, y), or -1 off the pits.
int board_pit_hit(int x, int y);

// ---- Pictures, board view and status lines ------------------------------------------------
constexpr int ARROW_DOWN = 0;
constexpr int ARROW_UP = 1;

// 1 until the picture's load has been tried once: a backdrop that could not be
// loaded stays null, and its flag keeps it from being looked for at every
// frame (the stones' and the arrows' end the program instead, but keep the
// same form). The tests set them back to 1 to load a folder's pictures anew.
extern int splash_load_pending;
extern int board_load_pending;
extern int help_load_pending;
extern int background_load_pending;
extern int stones_load_pending;
extern int arrows_load_pending;

void draw_splash();
void draw_board_backdrop();
void draw_help_backdrop();
void draw_background();
void load_stones();
void load_arrows();
void draw_stones(int x, int y, int count);
void draw_arrow(int x, int y, int kind);
void draw_board();
void draw_status();
void draw_game();
// 1 while the hint searches: the state line then reads "Thinking".
extern int hint_thinking;

// ---- Screenshot -------------------------------------------------------------------------
// The screenshot ring: the next number goes round 0 to SCREENSHOT_COUNT - 1,
// each shot the file SCREENSHOT_PATH names with its number.
constexpr int SCREENSHOT_COUNT = 10;
constexpr char SCREENSHOT_PATH[] = "./scr/screenshot_%d.png";
void save_screenshot();
void write_screen_png(const char* path);
// At start-up: the next number goes on after the newest screenshot saved.
void continue_screenshot_numbers();
