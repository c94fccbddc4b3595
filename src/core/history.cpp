// The moves of the game: the last one, and a fixed ring of the positions
// before each move (with the repetition record's marks), from which moves
// are taken back.
#include "core/core.h"

LastMove last_move = {-1, 0};

namespace {
// The game as it stood before one move: what taking it back restores.
struct MoveRecord {
    int32_t pits[PIT_COUNT];
    int32_t store[2];
    int32_t cursor[2];
    int32_t to_move;   // the side that played the move
    int32_t game_over;
    LastMove last;
    int32_t positions_first;   // the repetition record's marks
    int32_t positions_end;
};

MoveRecord history[HISTORY_MOVES];
int remembered = 0;   // records in use, the newest just before `next`
int next = 0;         // the slot the next record goes into

int slot_back(int back)
{
    return (next - 1 - back + 2 * HISTORY_MOVES) % HISTORY_MOVES;
}

// Copies what a record keeps into it from the game, or back into the game.
void copy_record(MoveRecord& r, bool into_game)
{
    const auto copy = [into_game](int32_t& kept, int32_t& live) {
        if (into_game)
            live = kept;
        else
            kept = live;
    };
    for (int p = 0; p < PIT_COUNT; ++p)
        copy(r.pits[p], game.pits[p]);
    for (int s = 0; s < 2; ++s) {
        copy(r.store[s], game.store[s]);
        copy(r.cursor[s], game.cursor[s]);
    }
    copy(r.to_move, game.to_move);
    copy(r.game_over, game.game_over);
    copy(r.last.pit, last_move.pit);
    copy(r.last.extra_turn, last_move.extra_turn);
    copy(r.positions_first, repetitions.first);
    copy(r.positions_end, repetitions.end);
}

// Drops the newest `count` records and puts the game back as the oldest of
// them had it.
void restore(int count)
{
    next = slot_back(count - 1);
    remembered -= count;
    copy_record(history[next], true);
    // Positions the full record has dropped are gone: the record then keeps
    // what it still holds.
    if (repetitions.first < repetitions.dropped)
        repetitions.first = repetitions.dropped;
    if (repetitions.end < repetitions.first)
        repetitions.end = repetitions.first;
    redraw_needed = 1;
}
}  // namespace

void forget_moves()
{
    remembered = 0;
    next = 0;
    last_move = {-1, 0};
}

void remember_move(int pit)
{
    copy_record(history[next], false);
    next = (next + 1) % HISTORY_MOVES;
    if (remembered < HISTORY_MOVES)
        ++remembered;
    last_move = {pit, 0};
}

int moves_remembered()
{
    return remembered;
}

int take_back_move()
{
    if (remembered == 0)
        return 0;
    restore(1);
    return 1;
}

int take_back_turn(int side)
{
    for (int back = 0; back < remembered; ++back) {
        if (history[slot_back(back)].to_move == side) {
            restore(back + 1);
            return 1;
        }
    }
    return 0;
}
