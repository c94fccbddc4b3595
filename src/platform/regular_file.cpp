// The files the game reads: only regular files, opened so that the open
// itself never waits (a FIFO or a device named like one of the game's files
// counts as missing). A file of its own, needing nothing of the back end, so
// that what only reads (the computer's endgame tables, the tools) links no
// SDL.
#include "platform/files.h"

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
