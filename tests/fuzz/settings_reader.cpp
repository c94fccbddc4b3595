// Fuzz target: the settings reader. Whatever the file holds, every setting
// comes out within its range, and a setting whose key no line but a comment
// names keeps the value it had.
#include "app/app.h"
#include "core/core.h"

#include "reader_target.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <string>

namespace {
struct Setting {
    const char* key;
    int32_t* field;
    int lo, hi, before;
};

// Whether the text names the key anywhere, without regard to case.
bool names(const std::string& text, const char* key)
{
    const std::string k = key;
    for (size_t i = 0; i + k.size() <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, k.c_str(), k.size()) == 0)
            return true;
    return false;
}

// The lines of the text but its comments (those that start with '#', the
// first one after a byte-order mark), each ended by a line feed; LF, CR LF
// and CR alone each end a line, whatever its length.
std::string without_comments(const std::string& text)
{
    std::string kept, line;
    const auto end_line = [&] {
        if (line.empty() || line[0] != '#')
            kept += line + "\n";
        line.clear();
    };
    for (size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            end_line();
        } else {
            line += text[i];
        }
    }
    end_line();
    return kept;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_own_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setting settings[] = {
        {"mancala_game_mode", &game.game_mode, GAME_MODE_MIN, GAME_MODE_MAX, 2},
        {"mancala_game_rules", &game.game_rules, GAME_RULES_MIN, GAME_RULES_MAX, 1},
        {"mancala_level", &game.level, LEVEL_MIN, LEVEL_MAX, 7},
        {"mancala_init_stones", &game.init_stones, INIT_STONES_MIN, INIT_STONES_MAX, 6},
        {"mancala_player_aids", &player_aids, PLAYER_AIDS_MIN, PLAYER_AIDS_MAX, 1},
    };
    for (Setting& s : settings)
        *s.field = s.before;
    write_input("mancala.cfg", data, size);
    load_config();
    const std::string text = without_comments(std::string(reinterpret_cast<const char*>(data), size));
    for (const Setting& s : settings) {
        if (*s.field < s.lo || *s.field > s.hi)
            abort();   // an out-of-range value reached the game
        if (!names(text, s.key) && *s.field != s.before)
            abort();   // a setting changed by a file that names it in no line but a comment
    }
    return 0;
}
