/* Stands between the Wiz program and SDL under the emulator (LD_PRELOAD):
 * SDL_PollEvent hands the program the joystick button events that the test
 * appends to the file WIZ_RUN_INPUT, one a poll and only once SDL's own queue
 * is empty; SDL_Flip writes every frame that differs from the last one into
 * the folder WIZ_RUN_FRAMES as NNNN.raw (320x240 pixels of 16 bits, rows
 * top to bottom), under a temporary name renamed into place; the first one
 * is numbered WIZ_RUN_FIRST_FRAME (0 when unset).
 *
 * An input line is "down N" or "up N" for GP2X button N, or "touch X Y" or
 * "lift" for the touchscreen: from the poll that reads it on,
 * SDL_GetMouseState reports the stylus down at (X, Y), or lifted. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { WIDTH = 320, HEIGHT = 240 };

static int (*real_poll)(SDL_Event*);
static int (*real_flip)(SDL_Surface*);
static int input_fd = -1;
static char pending[256];   /* input read but not yet handed out */
static size_t pending_length;
static unsigned short last_frame[WIDTH * HEIGHT];
static int frames = -1;   /* the number of the next frame; WIZ_RUN_FIRST_FRAME at first */
static int stylus_down, stylus_x, stylus_y;

static void* real(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "input_probe: no %s in SDL\n", name);
        abort();
    }
    return f;
}

/* The next whole line of input, or 0 when none has arrived yet. */
static int next_line(char* line, size_t size)
{
    if (input_fd < 0) {
        const char* path = getenv("WIZ_RUN_INPUT");
        if (!path || (input_fd = open(path, O_RDONLY)) < 0)
            return 0;
    }
    for (;;) {
        char* end = memchr(pending, '\n', pending_length);
        if (end) {
            size_t n = (size_t)(end - pending);
            if (n >= size)
                n = size - 1;
            memcpy(line, pending, n);
            line[n] = 0;
            pending_length -= (size_t)(end + 1 - pending);
            memmove(pending, end + 1, pending_length);
            return 1;
        }
        if (pending_length == sizeof pending)
            pending_length = 0;   /* no line is that long: drop it */
        ssize_t got = read(input_fd, pending + pending_length, sizeof pending - pending_length);
        if (got <= 0)
            return 0;
        pending_length += (size_t)got;
    }
}

int SDL_PollEvent(SDL_Event* event)
{
    if (!real_poll)
        real_poll = (int (*)(SDL_Event*))real("SDL_PollEvent");
    if (real_poll(event))
        return 1;
    char line[64];
    int button;
    while (next_line(line, sizeof line)) {
        int x, y;
        if (sscanf(line, "touch %d %d", &x, &y) == 2) {
            stylus_down = 1;
            stylus_x = x;
            stylus_y = y;
            continue;
        }
        if (strcmp(line, "lift") == 0) {
            stylus_down = 0;
            continue;
        }
        const int down = sscanf(line, "down %d", &button) == 1;
        if (!down && sscanf(line, "up %d", &button) != 1)
            continue;
        if (!event)
            return 1;
        memset(event, 0, sizeof *event);
        event->type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event->jbutton.which = 0;
        event->jbutton.button = (Uint8)button;
        event->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return 1;
    }
    return 0;
}

Uint8 SDL_GetMouseState(int* x, int* y)
{
    if (x)
        *x = stylus_x;
    if (y)
        *y = stylus_y;
    return stylus_down ? SDL_BUTTON(1) : 0;
}

static void write_frame(const SDL_Surface* screen)
{
    const char* folder = getenv("WIZ_RUN_FRAMES");
    if (!folder || screen->w != WIDTH || screen->h != HEIGHT || screen->format->BytesPerPixel != 2)
        return;
    unsigned short frame[WIDTH * HEIGHT];
    for (int y = 0; y < HEIGHT; ++y)
        memcpy(frame + y * WIDTH, (const char*)screen->pixels + y * screen->pitch, WIDTH * 2);
    static int first_frame;
    if (frames < 0) {
        const char* first = getenv("WIZ_RUN_FIRST_FRAME");
        frames = first_frame = first ? atoi(first) : 0;
    }
    if (frames > first_frame && memcmp(frame, last_frame, sizeof frame) == 0)
        return;
    memcpy(last_frame, frame, sizeof frame);
    char path[4096], temporary[4096];
    snprintf(path, sizeof path, "%s/%04d.raw", folder, frames);
    snprintf(temporary, sizeof temporary, "%s/.%04d.raw", folder, frames);
    ++frames;
    FILE* file = fopen(temporary, "wb");
    if (!file)
        return;
    const int whole = fwrite(frame, sizeof frame, 1, file) == 1;
    if (fclose(file) == 0 && whole)
        rename(temporary, path);
}

int SDL_Flip(SDL_Surface* screen)
{
    if (!real_flip)
        real_flip = (int (*)(SDL_Surface*))real("SDL_Flip");
    const int result = real_flip(screen);
    if (screen && SDL_LockSurface(screen) == 0) {
        write_frame(screen);
        SDL_UnlockSurface(screen);
    }
    return result;
}
