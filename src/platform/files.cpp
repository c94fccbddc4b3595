// The files the game writes: each written whole under a name of its own
// before it is renamed into place, the back end told once it has landed; at
// start-up the names that a write cut short left are removed. (Reading is
// regular_file.cpp, which needs no back end.)
#include "platform/files.h"
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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
// The temporary name of a file: its own name, the process's number and the
// try.
constexpr char TEMPORARY_NAME[] = "%s.%ld-%d.tmp";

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
        const int length = snprintf(replacing->temporary, sizeof replacing->temporary, TEMPORARY_NAME,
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

namespace {
// Takes the decimal number at *text as printf writes one (digits without a
// sign or a leading zero) when it is no greater than most, and moves *text
// past it; false otherwise.
bool take_number(const char** text, long most, long* number)
{
    const char* p = *text;
    if (*p < '0' || *p > '9' || (*p == '0' && p[1] >= '0' && p[1] <= '9'))
        return false;
    long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const int digit = *p - '0';
        if (n > (most - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    *number = n;
    *text = p;
    return true;
}

// The process number in name when name is one that start_replacing gives a
// temporary file of the file called base (TEMPORARY_NAME), or 0.
pid_t temporary_process(const char* name, const char* base)
{
    const size_t length = strlen(base);
    if (strncmp(name, base, length) != 0 || name[length] != '.')
        return 0;
    const char* p = name + length + 1;
    long pid = 0, n = 0;
    if (!take_number(&p, std::numeric_limits<pid_t>::max(), &pid) || *p++ != '-' ||
        !take_number(&p, TEMPORARY_NAME_TRIES - 1, &n) || strcmp(p, ".tmp") != 0)
        return 0;
    return pid_t(pid);
}

// Whether the process numbered pid has ended: only "no such process" says
// so, as a process of another user's answers that it may not be signalled.
bool process_ended(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}
}  // namespace

int remove_leftovers(const char* path)
{
    char folder[256];
    folder_of(path, folder, sizeof folder);
    const char* slash = strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    DIR* entries = opendir(folder);
    if (!entries)
        return 0;
    const pid_t own = getpid();
    int removed = 0;
    // readdir64: a 32-bit program's readdir gives up on a folder whose
    // entries' places pass 32 bits (ext4's hashes, as an ARM build under
    // qemu-user meets them on a 64-bit machine).
    while (const dirent64* entry = readdir64(entries)) {
        const pid_t pid = temporary_process(entry->d_name, base);
        if (pid <= 0 || (pid != own && !process_ended(pid)))
            continue;
        char leftover[512];
        const int length = snprintf(leftover, sizeof leftover, "%s/%s", folder, entry->d_name);
        struct stat st;
        if (length > 0 && length < int(sizeof leftover) && lstat(leftover, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid() && unlink(leftover) == 0)
            ++removed;
    }
    closedir(entries);
    if (removed > 0)
        sync_folder(path);
    return removed;
}
