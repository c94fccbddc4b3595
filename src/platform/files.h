// The game's files: regular files opened for reading without waiting, files
// replaced whole through a temporary name, and what a replacement cut short
// left behind.
//
// Results: finish_replacing and remove_file give 0 once done and 1
// otherwise; a file that cannot be had is null; remove_leftovers gives how
// many files it removed.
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

// ---- Leftovers --------------------------------------------------------------
// At start-up, before the game has written anything: removes what replacing
// writes of path left behind when their process was cut short (killed, the
// power gone), the temporary files of the player's own under the names
// start_replacing gives them, "PATH.PID-N.tmp", whose process no longer
// runs. One of this process's number counts as left behind too, since it
// has written none yet: a console started afresh gives the game the same
// number again. Anything else in the folder stays: a name of another shape,
// a link, a folder, someone else's file, or the temporary file of a process
// that runs (another copy of the game saving at that moment) or cannot be
// asked.
int remove_leftovers(const char* path);
