// Fuzz target: the settings' write-then-read round trip. Whatever settings
// file the game started from, saving succeeds, reading the saved file back
// gives every setting as it was saved, and saving again writes the same
// bytes; no temporary file is left.
#include "app/app.h"
#include "core/core.h"

#include "reader_target.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>

namespace {
int32_t* const FIELDS[] = {&game.game_mode, &game.game_rules, &game.level, &game.init_stones, &player_aids};
constexpr int FIELD_COUNT = int(sizeof FIELDS / sizeof FIELDS[0]);

std::string contents(const char* name)
{
    std::string text;
    if (FILE* file = fopen(name, "rb")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Whether anything but the settings file is in the folder.
bool anything_else()
{
    DIR* folder = opendir(".");
    bool found = false;
    while (dirent* e = readdir(folder)) {
        const std::string name = e->d_name;
        found = found || (name != "." && name != ".." && name != "mancala.cfg");
    }
    closedir(folder);
    return found;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_own_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The settings as the game holds them after reading any file.
    for (int32_t* field : FIELDS)
        *field = 0;
    game.level = LEVEL_DEFAULT;
    game.init_stones = INIT_STONES_DEFAULT;
    write_input("mancala.cfg", data, size);
    load_config();
    int32_t saved[FIELD_COUNT];
    for (int i = 0; i < FIELD_COUNT; ++i)
        saved[i] = *FIELDS[i];
    if (save_config() != 0)
        abort();
    const std::string first = contents("mancala.cfg");
    for (int32_t* field : FIELDS)
        *field = -1;
    load_config();
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (*FIELDS[i] != saved[i])
            abort();   // a setting came back other than it was saved
    if (save_config() != 0 || contents("mancala.cfg") != first)
        abort();   // the same settings saved as other bytes
    if (anything_else())
        abort();   // a temporary file left behind
    return 0;
}
