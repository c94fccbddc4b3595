// Screenshots: the screen saved as a 320x240 8-bit RGB PNG in "./scr",
// numbered round the ring of SCREENSHOT_COUNT.
#include "display/display.h"

#include "core/core.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <SDL.h>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <sys/stat.h>

void save_screenshot()
{
    char path[128];
    snprintf(path, sizeof path, SCREENSHOT_PATH, game.screenshot_number);
    if (++game.screenshot_number >= SCREENSHOT_COUNT)
        game.screenshot_number = 0;
    write_screen_png(path);
}

// The number after the newest screenshot of ./scr, so that a new run goes on
// round the ring instead of writing over the shots of the last one. Only the
// game's own names count, as regular files; the newest is the one with the
// latest modification time. Times can tie (a FAT card keeps them to two
// seconds): of the tied numbers, the one at the end of their run round the
// ring is the newest. No screenshot: 0.
//
// A time later than now (a clock that was ahead, a file touched) says
// nothing of when a shot was written, so such a shot is never the newest;
// should the number land on one, it goes on past those that follow to a
// number with no shot, when there is one before a shot of a time gone by:
// they may be the later shots of a run whose clock was ahead. Otherwise the
// first of those shots is written over, as the oldest.
void continue_screenshot_numbers()
{
    const int64_t now = clock_date_seconds();
    int64_t newest_seconds = 0;
    long newest_nanoseconds = 0;
    unsigned tied = 0;    // a bit for each number of the newest time
    unsigned shots = 0;   // a bit for each number that holds a shot
    unsigned later = 0;   // a bit for each shot of a time later than now
    static_assert(SCREENSHOT_COUNT <= 32, "one bit of each mask for each number");
    for (int n = 0; n < SCREENSHOT_COUNT; ++n) {
        char path[64];
        snprintf(path, sizeof path, SCREENSHOT_PATH, n);
        struct stat st;
        if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        shots |= 1u << n;
        const int64_t seconds = st.st_mtim.tv_sec;
        const long nanoseconds = st.st_mtim.tv_nsec;
        if (seconds > now) {
            later |= 1u << n;
            continue;
        }
        if (tied == 0 || seconds > newest_seconds ||
            (seconds == newest_seconds && nanoseconds > newest_nanoseconds)) {
            newest_seconds = seconds;
            newest_nanoseconds = nanoseconds;
            tied = 0;
        }
        if (seconds == newest_seconds && nanoseconds == newest_nanoseconds)
            tied |= 1u << n;
    }
    int next = 0;
    for (int n = SCREENSHOT_COUNT - 1; n >= 0; --n) {
        const int after = (n + 1) % SCREENSHOT_COUNT;
        if ((tied >> n & 1) && !(tied >> after & 1)) {
            next = after;
            break;
        }
    }
    int beyond = next;
    for (int steps = 0; steps < SCREENSHOT_COUNT && (later >> beyond & 1); ++steps)
        beyond = (beyond + 1) % SCREENSHOT_COUNT;
    game.screenshot_number = (shots >> beyond & 1) ? next : beyond;
}

namespace {
// A failed screenshot is dropped without a word, as the game never writes a
// log: libpng's own handlers would print its errors and warnings on standard
// error. The error handler must not return to libpng, so it jumps back to the
// setjmp of write_png_to through png_jmpbuf, which every libpng from 1.2
// on offers (png_longjmp came later, and the handheld carries 1.2).
void png_error_quietly(png_structp png, png_const_charp)
{
    longjmp(png_jmpbuf(png), 1);
}

void png_warning_quietly(png_structp, png_const_charp)
{
}

// Writes the screen as a PNG into the open file; false when libpng failed.
// libpng reports an error by a longjmp back to the setjmp below: both library
// structures are set up before it and not changed after it, so they hold
// their values there, and are released either way.
bool write_png_to(FILE* file)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_quietly,
                                              png_warning_quietly);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    const SDL_PixelFormat* format = game.screen->format;
    static uint8_t row[SCREEN_WIDTH * 3];
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint16_t* pixel = pixel_at(0, y);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint32_t p = pixel[x];
            row[3 * x] = static_cast<uint8_t>(((p & format->Rmask) >> format->Rshift) << 3);
            row[3 * x + 1] = static_cast<uint8_t>(((p & format->Gmask) >> format->Gshift) << 2);
            row[3 * x + 2] = static_cast<uint8_t>(((p & format->Bmask) >> format->Bshift) << 3);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

// The picture is written under a temporary name of its own beside the final
// one and renamed into place only once libpng, the flush, the sync and the
// close have all succeeded, so a full card or any other failure leaves no
// broken file: the partial one is removed and an earlier picture of that name
// stays as it was. Nothing tells the caller either way.
void write_screen_png(const char* path)
{
    ReplacingFile replacing;
    if (FILE* file = start_replacing(&replacing, path, 0644))
        finish_replacing(&replacing, write_png_to(file));
}
