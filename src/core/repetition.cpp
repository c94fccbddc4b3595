// Oware's repetition record: every position of the game in order, and where
// the last capture left it.
#include "core/core.h"

#include <cstring>

RepetitionRecord repetitions;

namespace {

SeenPosition& at(int index)
{
    return repetitions.seen[index - repetitions.dropped];
}

// Adds the game's position; a full record first drops what lies before the
// last capture, and with nothing to drop the position goes unrecorded.
void add_position()
{
    RepetitionRecord& r = repetitions;
    if (r.end - r.dropped == REPETITION_POSITIONS) {
        const int keep = r.end - r.first;
        if (keep == REPETITION_POSITIONS)
            return;
        memmove(r.seen, &at(r.first), keep * sizeof(SeenPosition));
        r.dropped = r.first;
    }
    SeenPosition& s = at(r.end++);
    for (int p = 0; p < PIT_COUNT; ++p)
        s.pits[p] = static_cast<int8_t>(game.pits[p]);
    s.to_move = static_cast<int8_t>(game.to_move);
}

}  // namespace

void forget_positions()
{
    repetitions.dropped = repetitions.first = repetitions.end = 0;
    if (game.game_rules == RULES_OWARE)
        add_position();
}

void record_position(int after_capture)
{
    if (game.game_rules != RULES_OWARE)
        return;
    if (after_capture)
        repetitions.first = repetitions.end;
    add_position();
}

int times_seen(const int8_t pits[PIT_COUNT], int to_move)
{
    int times = 0;
    for (int i = repetitions.first; i < repetitions.end; ++i) {
        const SeenPosition& s = at(i);
        if (s.to_move == to_move && memcmp(s.pits, pits, PIT_COUNT) == 0)
            ++times;
    }
    return times;
}

int times_seen_now()
{
    const Board now = board_of_game();
    return times_seen(now.pits, now.to_move);
}

const SeenPosition* positions_since_capture(int* count)
{
    *count = repetitions.end - repetitions.first;
    return repetitions.seen + (repetitions.first - repetitions.dropped);   // may be one past the end
}

void keep_marks_in_record()
{
    if (repetitions.first < repetitions.dropped)
        repetitions.first = repetitions.dropped;
    if (repetitions.end < repetitions.first)
        repetitions.end = repetitions.first;
}
