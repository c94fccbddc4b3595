// Oware's repetition record: the newest positions of the game in order, and
// where the last capture left them.
#include "core/core.h"

#include <cstring>

// Numbers Oware positions from the start of the game, so marks stay valid when old entries are
// shifted out. Forgetting restarts the record with the current position, and each recorded move
// appends one. Counting looks only at entries since the last capture, which is how the third
// repetition is found.
RepetitionRecord repetitions;

namespace {

// With dropped at 2, index 5 is seen[3]; an index below dropped has no entry.
SeenPosition& at(int index)
{
    return repetitions.seen[index - repetitions.dropped];
}

// Adds the game's position; a full record first drops its oldest one.
void add_position()
{
    RepetitionRecord& r = repetitions;
    if (r.end - r.dropped == REPETITION_POSITIONS) {
        memmove(r.seen, r.seen + 1, (REPETITION_POSITIONS - 1) * sizeof(SeenPosition));
        ++r.dropped;
        // Without a recent capture, first may still name the entry just dropped.
        keep_marks_in_record();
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
    // Set before adding, so the position the capture left opens the new run.
    if (after_capture)
        repetitions.first = repetitions.end;
    add_position();
}

int times_among(const SeenPosition* seen, int count, const int8_t pits[PIT_COUNT], int to_move)
{
    int times = 0;
    for (int i = 0; i < count; ++i)
        if (seen[i].to_move == to_move && memcmp(seen[i].pits, pits, PIT_COUNT) == 0)
            ++times;
    return times;
}

int times_seen(const int8_t pits[PIT_COUNT], int to_move)
{
    int count = 0;
    const SeenPosition* since_capture = positions_since_capture(&count);
    return times_among(since_capture, count, pits, to_move);
}

// The recorded current position counts itself, so 3 means two earlier occurrences.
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

// With dropped 5, first 3 and end 4, both become 5: an empty run.
void keep_marks_within(int32_t dropped, int32_t* first, int32_t* end)
{
    if (*first < dropped)
        *first = dropped;
    if (*end < *first)
        *end = *first;
}

void keep_marks_in_record()
{
    keep_marks_within(repetitions.dropped, &repetitions.first, &repetitions.end);
}
