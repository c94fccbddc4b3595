// The settings file's keys, one table: the settings reader compares them,
// its writer writes them in their order, and the kept game names the
// settings it keeps by them. Internal to the app folder.
#pragma once
#include "core/core.h"

struct SettingKey {
    const char* key;
    int32_t* field;
    int min, max, fallback;
};
// The rows of SETTING_KEYS, in its order (the kept game names its settings
// by them).
enum SettingRow {
    SETTING_GAME_MODE, SETTING_GAME_RULES, SETTING_LEVEL, SETTING_INIT_STONES, SETTING_PLAYER_AIDS,
    SETTING_SOUND, SETTING_PACE, SETTING_FIRST, SETTING_VARY, SETTING_COUNT
};
// In the order in which keys are compared and lines are written.
inline constexpr SettingKey SETTING_KEYS[SETTING_COUNT] = {
    {"mancala_game_mode", &game.game_mode, GAME_MODE_MIN, GAME_MODE_MAX, GAME_MODE_DEFAULT},
    {"mancala_game_rules", &game.game_rules, GAME_RULES_MIN, GAME_RULES_MAX, GAME_RULES_DEFAULT},
    {"mancala_level", &game.level, LEVEL_MIN, LEVEL_MAX, LEVEL_DEFAULT},
    {"mancala_init_stones", &game.init_stones, INIT_STONES_MIN, INIT_STONES_MAX, INIT_STONES_DEFAULT},
    // Later keys last, so that a saved file begins with the lines an older
    // game writes (an older game skips the others, as any key it does not know).
    {"mancala_player_aids", &player_aids, PLAYER_AIDS_MIN, PLAYER_AIDS_MAX, PLAYER_AIDS_DEFAULT},
    {"mancala_sound", &sound_setting, SOUND_MIN, SOUND_MAX, SOUND_DEFAULT},
    {"mancala_pace", &pace_setting, PACE_MIN, PACE_MAX, PACE_DEFAULT},
    {"mancala_first", &first_setting, FIRST_MIN, FIRST_MAX, FIRST_DEFAULT},
    {"mancala_vary", &vary_setting, VARY_MIN, VARY_MAX, VARY_DEFAULT},
};
