// The files the game reads and writes. It reads only regular files, opened so
// that the open itself never waits (a FIFO or a device named like one of the
// game's files counts as missing), and it writes new files only under names
// it has just made sure are its own.
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* open_regular_file(const char* path, const char* mode)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. A link to a regular file is followed, as fopen does.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

FILE* create_new_file(const char* path, mode_t permissions)
{
    // Whatever stands under the name (a file left by a write that was cut
    // short, or a link someone put there) goes first; then the name must be
    // new, so a link made in between is not followed either.
    unlink(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, permissions);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(path);
    }
    return file;
}

int rename_into_place(const char* temporary, const char* path)
{
    if (rename(temporary, path) != 0)
        return -1;
    platform_file_saved(path);
    return 0;
}

SDL_Surface* load_picture(const char* path)
{
    FILE* file = open_regular_file(path, "rb");
    if (!file)
        return nullptr;
    SDL_RWops* source = SDL_RWFromFP(file, 1);   // closes the file when done
    if (!source) {
        fclose(file);
        return nullptr;
    }
    return IMG_Load_RW(source, 1);
}
