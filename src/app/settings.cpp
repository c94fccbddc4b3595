// The default settings and the settings file "./mancala.cfg": one
// "key=value" line per setting, read once at start-up, written by the menu.
#include "app/app.h"

#include "setting_keys.h"
#include "text_lines.h"
#include "core/core.h"
#include "display/display.h"
#include "platform/files.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int LINE_BUFFER = 512;

// Whether a file or folder may be changed. Besides the permission check, a
// file or folder without any write bit counts as read-only even for root,
// who passes every permission check (the handheld runs its games as root):
// a player who made the settings read-only expects them to stay. A link is
// looked at itself: the save replaces it and never writes through it, so
// only what it leads to, when that is there, can make it read-only.
bool writable(const char* path)
{
    struct stat st;
    if (lstat(path, &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode) && stat(path, &st) != 0)
        return true;   // a link that leads nowhere
    return access(path, W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Where the number that strtol reads at text ends, or would end: past the
// spaces, the sign and the digits.
const char* past_number(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    while (isdigit(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}
}  // namespace

void load_settings_and_new_game()
{
    game.white = map_rgb(colour::WHITE);
    game.init_stones = INIT_STONES_DEFAULT;
    game.level = LEVEL_DEFAULT;
    game.frame_colour = map_rgb(colour::BLACK);
    game.game_mode = GAME_MODE_DEFAULT;
    game.game_rules = GAME_RULES_DEFAULT;
    game.screenshot_requested = 0;
    player_aids = PLAYER_AIDS_DEFAULT;
    sound_setting = SOUND_DEFAULT;
    pace_setting = PACE_DEFAULT;
    first_setting = FIRST_DEFAULT;
    vary_setting = VARY_DEFAULT;
    load_config();
    new_game();
}

// Reads the settings file over the current settings, key by key; a missing
// file changes nothing. A line whose key matches but whose value lies outside
// that setting's range (including the 0 of a value without digits, where 0
// is out of range) sets the setting's default: the line still counts, so it
// overrides an earlier line of the same key, and no out-of-range value ever
// reaches the game. A line is one line whatever its length: a comment is
// passed over whole, and of a longer line the buffer's first 511 bytes are
// read, a value whose number runs on past them counting as out of range.
// A UTF-8 byte-order mark before the first line is passed over. Gives 0
// always: a file that is not there or cannot be read is no failure, only the
// settings left as they were.
int load_config()
{
    // Anything but a regular file (a FIFO, a device) counts as no file.
    FILE* file = open_regular_file(SETTINGS_FILE, "r");
    if (!file)
        return 0;
    skip_byte_order_mark(file);
    char line[LINE_BUFFER];
    bool cut = false;
    while (read_whole_line(file, line, sizeof line, &cut)) {
        if (line[0] == '#')
            continue;
        char* equals = strchr(line, '=');
        if (!equals)
            continue;
        *equals = '\0';   // the key, exactly as written: spaces count
        long value = strtol(equals + 1, nullptr, 10);
        int narrowed = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
        const bool whole = !cut || past_number(equals + 1) != line + sizeof line - 1;
        for (const SettingKey& s : SETTING_KEYS) {
            if (strcasecmp(line, s.key) == 0) {
                *s.field = whole ? setting_in_range(narrowed, s.min, s.max, s.fallback) : s.fallback;
                break;
            }
        }
    }
    fclose(file);
    return 0;
}

// Writes the settings. The old file is replaced only when the new one
// has been written, flushed, synced and closed without error under a
// temporary name of its own; on any failure the result is 1, the temporary
// file is removed and the old file is left as it was. A read-only settings
// file or a folder that cannot be written gives 1 and changes nothing.
int save_config()
{
    struct stat old;
    const bool have_old = lstat(SETTINGS_FILE, &old) == 0;
    if ((have_old && !writable(SETTINGS_FILE)) || !writable("."))
        return 1;

    ReplacingFile replacing;
    FILE* file = start_replacing(&replacing, SETTINGS_FILE, 0644);
    if (!file)
        return 1;
    bool ok = true;
    for (const SettingKey& s : SETTING_KEYS)
        ok = ok && fprintf(file, "%s=%d\n", s.key, int(*s.field)) > 0;
    return finish_replacing(&replacing, ok);
}
