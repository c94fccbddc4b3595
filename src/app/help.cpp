// The help viewer: "./help.txt" read once, 24 rows of 53 characters over the
// help picture, scrolled by lines and pages with the buttons and the stylus.
#include "app/app.h"
#include "app/controls.h"

#include "text_lines.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>

const char* help_lines[HELP_MAX_LINES];
int help_line_count = -1;
int help_top = 0;

namespace {
constexpr const char* HELP_FILE = "./help.txt";
constexpr const char* NO_HELP_TEXT = "no help file found !";
constexpr int LINE_BUFFER = 512;

// Touch bands: above the top one and below the bottom one the stylus scrolls
// by lines; in between a swipe turns the page.
constexpr int TOP_BAND_END = 20;
constexpr int BOTTOM_BAND_START = 220;
constexpr uint16_t SWIPE_PAGE_BACK = SWIPE_UP | SWIPE_LEFT;
constexpr uint16_t SWIPE_PAGE_ON = SWIPE_DOWN | SWIPE_RIGHT;
}  // namespace

void pad_text(char* text, int width)
{
    int length = static_cast<int>(strlen(text));
    for (int i = length; i < width; ++i)
        text[i] = ' ';
    text[width] = '\0';
}

void read_help_file()
{
    help_top = 0;
    FILE* file = open_regular_file(HELP_FILE, "r");
    if (!file) {
        // The message is a constant, so it needs no memory of its own.
        help_lines[0] = NO_HELP_TEXT;
        help_line_count = 1;
        return;
    }
    help_line_count = 0;
    char buffer[LINE_BUFFER];
    while (help_line_count < HELP_MAX_LINES && read_text_line(file, buffer, sizeof buffer)) {
        char* copy = strdup(buffer);
        // Out of memory: keep the lines read so far and show those.
        if (!copy)
            break;
        help_lines[help_line_count++] = copy;
    }
    fclose(file);
}

void help_line_back()
{
    if (help_top > 0)
        --help_top;
}

void help_line_on()
{
    if (help_top + 1 < help_line_count)
        ++help_top;
}

void help_page_back()
{
    help_top = help_top > HELP_ROWS ? help_top - HELP_ROWS : 0;
}

void help_page_on()
{
    if (help_top + HELP_ROWS + 1 < help_line_count)
        help_top += HELP_ROWS;
}

void draw_help()
{
    draw_help_backdrop();
    const uint32_t text_colour = map_rgb(colour::CYAN);
    char row[LINE_BUFFER];
    for (int r = 0; r < HELP_ROWS; ++r) {
        // Rows past the end of the text are all spaces and show the backdrop.
        const int line = help_top + r;
        snprintf(row, sizeof row, "%s", line < help_line_count ? help_lines[line] : "");
        pad_text(row, HELP_COLUMNS);
        draw_text_on_backdrop(0, FONT_6X10_HEIGHT * r, row, text_colour);
    }
    flip();
}

namespace {
// The stylus held in the top or bottom band scrolls a line at once, then one
// every TOUCH_REPEAT_US while it stays there, at the same pace on every
// machine and however it moves.
bool band_held = false;
uint32_t band_scrolled_us = 0;

// The stylus: 1 when it acted (the buttons are then not looked at).
int help_touch(const InputEvent& event)
{
    const bool bottom = event.touch_y > BOTTOM_BAND_START;
    if (bottom || event.touch_y < TOP_BAND_END) {
        if (!(event.touch & TOUCH_PRESSED)) {
            band_held = false;
            return 0;
        }
        const uint32_t now = event_time_us(event);
        if (band_held && now - band_scrolled_us < TOUCH_REPEAT_US)
            return 1;
        band_held = true;
        band_scrolled_us = now;
        if (bottom)
            help_line_on();
        else
            help_line_back();
        return 1;
    }
    band_held = false;
    if (event.touch & SWIPE_PAGE_BACK) {
        help_page_back();
        return 1;
    }
    if (event.touch & SWIPE_PAGE_ON) {
        help_page_on();
        return 1;
    }
    return 0;
}
}  // namespace

// Gives 1, as it returns only once the player leaves with MENU; the menu goes
// on either way.
int show_help()
{
    drain_input();
    if (help_line_count <= 0)
        read_help_file();
    int32_t repeat_mask = 0;
    uint32_t repeat_time = 0;
    band_held = false;
    InputEvent event;
    // Drawn as it opens and then only when it scrolls.
    int shown_top = -1;
    for (;;) {
        if (help_top != shown_top) {
            draw_help();
            shown_top = help_top;
        }
        poll_with_repeat(&event, &repeat_mask, &repeat_time);
        if (help_touch(event))
            continue;
        if (control_asked(ACT_LEAVE_HELP, event.buttons)) {
            drain_input();
            return 1;
        }
        const int line = control_button(ACT_SCROLL_LINE, event.buttons);
        const int page = control_button(ACT_SCROLL_PAGE, event.buttons);
        if (line == PAIR_BACK)
            help_line_back();
        else if (line == PAIR_ON)
            help_line_on();
        else if (page == PAIR_BACK)
            help_page_back();
        else if (page == PAIR_ON)
            help_page_on();
    }
}
