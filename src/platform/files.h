// The game's files: regular files opened for reading without waiting, and
// files replaced whole through a temporary name.
//
// Results: finish_replacing and remove_file give 0 once done and 1
// otherwise; a file that cannot be had is null.
#pragma once
#include <cstdio>
#include <sys/types.h>

// ---- Files ------------------------------------------------------------------
// Opens path for reading only when it is a regular file (or a link to one),
// without the open ever waiting; null otherwise, as for a missing file.
FILE* open_regular_file(const char* path, const char* mode);
// A file written whole before it takes its name: it is written under a
// temporary name of its own in the same folder, made exclusively (never
// through a link, never over another's file, so two copies of the game
// saving at once each write their own), and renamed over the final name only
// once it is complete and on disk; then the folder is synced.
struct ReplacingFile {
    FILE* file;              // where to write; null when no temporary file could be made
    const char* path;        // the final name
    char temporary[256];     // "PATH.PID-N.tmp"
};
// Makes the temporary file for path and gives its stream ("wb"), or null.
// The file gets the old file's permissions when the old one is a regular file
// owned by the player (a link in its place is looked at itself, never
// followed); otherwise permissions under the umask (0644 for the game's
// files), never writable by the group or others.
FILE* start_replacing(ReplacingFile* replacing, const char* path, mode_t permissions);
// Flushes, syncs and closes the temporary file and, when written says the
// caller's writing succeeded and every step does too, renames it over the
// final name (0: the file has landed), syncs the folder and tells the back
// end (platform_file_saved). Otherwise the temporary file is removed and the
// final name left as it was: 1.
int finish_replacing(ReplacingFile* replacing, bool written);
// Removes the regular file (or link) path, syncs its folder and tells the
// back end (platform_file_removed); 0 when it is gone or was never there.
int remove_file(const char* path);
