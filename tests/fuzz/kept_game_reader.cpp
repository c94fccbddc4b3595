// Fuzz target: the kept game's reader, in memory. Whatever the bytes, a
// refused file leaves the game as it was; a taken one is a game the rules
// can play: every count in its range, every stone accounted for, and every
// position that take back and redo reach as sound as the first.
#include "app/app.h"
#include "core/core.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// The record's 27 ints, the last move and the history's length.
struct Snapshot {
    int32_t ints[27];
    LastMove last;
    int remembered, redoable;
};
Snapshot snapshot()
{
    Snapshot s;
    memcpy(s.ints, &game, sizeof s.ints);
    s.last = last_move;
    s.remembered = moves_remembered();
    s.redoable = moves_redoable();
    return s;
}

bool in(int value, int lo, int hi)
{
    return value >= lo && value <= hi;
}

// The game as it stands, checked as the rules will read it.
void check_position()
{
    const int total = PIT_COUNT * game.init_stones;
    int sum = game.store[SOUTH] + game.store[NORTH];
    int stores = sum;
    for (int p = 0; p < PIT_COUNT; ++p) {
        if (!in(game.pits[p], 0, total))
            abort();
        sum += game.pits[p];
    }
    if (game.game_over == GAME_OVER ? stores != total : sum != total)
        abort();   // stones made or lost
    if (!in(game.to_move, SOUTH, NORTH) || !in(game.cursor[SOUTH], 0, COLUMNS - 1) ||
        !in(game.cursor[NORTH], 0, COLUMNS - 1) || !in(last_move.pit, -1, PIT_COUNT - 1))
        abort();
    // The rules over it: legality and the repetition record's reads.
    for (int p = 0; p < PIT_COUNT; ++p)
        (void)is_legal_pit(p);
    (void)no_legal_move();
    (void)times_seen_now();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.game_rules = RULES_MANCALA;
    game.level = 7;
    game.init_stones = 6;
    new_game();
    const Snapshot before = snapshot();
    if (read_kept_game(reinterpret_cast<const char*>(data), size) == 0) {
        const Snapshot after = snapshot();
        if (memcmp(&before, &after, sizeof before) != 0)
            abort();   // a refused file changed the game
        return 0;
    }
    if (!in(game.game_mode, GAME_MODE_MIN, GAME_MODE_MAX) || !in(game.game_rules, GAME_RULES_MIN, GAME_RULES_MAX) ||
        !in(game.level, LEVEL_MIN, LEVEL_MAX) || !in(game.init_stones, INIT_STONES_MIN, INIT_STONES_MAX) ||
        !in(game.cpu_side, SOUTH, NORTH))
        abort();
    check_position();
    const int redoable = moves_redoable();
    while (redo_move())
        check_position();
    while (take_back_move())
        check_position();
    if (moves_redoable() < redoable)
        abort();   // walking back and forth lost a move
    return 0;
}
