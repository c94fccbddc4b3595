// The files the game reads and writes. It reads only regular files, opened so
// that the open itself never waits (a FIFO or a device named like one of the
// game's files counts as missing), and it writes a file whole under a name of
// its own before renaming it into place.
#include "platform/files.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstring>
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

namespace {
// The folder of path: what lies before its last '/', or ".".
void folder_of(const char* path, char* folder, size_t size)
{
    const char* slash = strrchr(path, '/');
    if (!slash) {
        snprintf(folder, size, ".");
        return;
    }
    const int length = slash == path ? 1 : int(slash - path);
    snprintf(folder, size, "%.*s", length, path);
}

// Syncs the folder of path, so that a rename in it is on disk.
void sync_folder(const char* path)
{
    char folder[256];
    folder_of(path, folder, sizeof folder);
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOCTTY);
    if (fd < 0)
        return;
    (void)fsync(fd);
    close(fd);
}

// How many names a save tries before it gives up: each taken one is
// another's (a file left by a copy of the game that was cut short, a link
// someone put there), and stays.
constexpr int TEMPORARY_NAME_TRIES = 100;

// The mode the new file takes: the old file's permissions when the old one
// is a regular file of the player's own (looked at itself: a link in its
// place is replaced, not followed, so it never lends the mode of whatever it
// leads to, a device's rw-rw-rw- say); otherwise the caller's, under the
// umask, and never one that lets others write.
bool keeps_old_mode(const char* path, mode_t* mode)
{
    struct stat old;
    if (lstat(path, &old) != 0 || !S_ISREG(old.st_mode) || old.st_uid != geteuid())
        return false;
    *mode = old.st_mode & 0777;
    return true;
}
}  // namespace

FILE* start_replacing(ReplacingFile* replacing, const char* path, mode_t permissions)
{
    replacing->file = nullptr;
    replacing->path = path;
    mode_t old_mode = 0;
    const bool keep_old = keeps_old_mode(path, &old_mode);
    const long pid = long(getpid());
    for (int n = 0; n < TEMPORARY_NAME_TRIES; ++n) {
        const int length = snprintf(replacing->temporary, sizeof replacing->temporary, "%s.%ld-%d.tmp",
                                    path, pid, n);
        if (length < 0 || length >= int(sizeof replacing->temporary))
            return nullptr;
        // O_EXCL: the name must be new, and a link under it is not followed.
        // A file that takes the old one's mode is made for the player
        // alone until it has it.
        const int fd = open(replacing->temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY,
                            keep_old ? S_IRUSR | S_IWUSR : permissions & ~(S_IWGRP | S_IWOTH));
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        // (A FAT card may refuse the mode, which does not spoil the save.)
        if (keep_old)
            (void)fchmod(fd, old_mode);
        replacing->file = fdopen(fd, "wb");
        if (!replacing->file) {
            close(fd);
            unlink(replacing->temporary);
        }
        return replacing->file;
    }
    return nullptr;
}

int remove_file(const char* path)
{
    if (unlink(path) != 0 && errno != ENOENT)
        return 1;
    sync_folder(path);
    platform_file_removed(path);
    return 0;
}

int finish_replacing(ReplacingFile* replacing, bool written)
{
    if (!replacing->file)
        return 1;
    bool ok = written && fflush(replacing->file) == 0 && fsync(fileno(replacing->file)) == 0;
    ok = fclose(replacing->file) == 0 && ok;
    replacing->file = nullptr;
    if (ok && rename(replacing->temporary, replacing->path) == 0) {
        // The file has its name now, whatever the folder's sync gives: a
        // failure there cannot take the rename back.
        sync_folder(replacing->path);
        platform_file_saved(replacing->path);
        return 0;
    }
    unlink(replacing->temporary);
    return 1;
}
