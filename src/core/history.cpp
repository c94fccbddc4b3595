// The moves of the game: the last one, and a fixed ring of whole positions,
// one before each move (with the repetition record's marks), from which
// moves are taken back and, until a new move is played, put back again.
#include "core/core.h"

LastMove last_move = {-1, 0};

namespace {
// The ring holds the positions before each remembered move, then the
// position the game stands at, then the ones after it that redo can put
// back. It has room for one more than the moves it remembers: the game's
// own position.
constexpr int SLOTS = HISTORY_MOVES + 1;
GamePosition history[SLOTS];
int oldest = 0;       // the slot of the oldest position
int remembered = 0;   // positions before remembered moves; the game's own comes next
int stored = 0;       // positions kept from the oldest: remembered, or more after a take back

GamePosition& at(int index)
{
    return history[(oldest + index) % SLOTS];
}

// The one list of a position's fields, in their order: f(the position's
// number, where the game keeps it) for each in turn. Copying a position from
// or into the game and writing it as numbers or reading it back walk it alike.
static_assert(sizeof(GamePosition) == POSITION_NUMBERS * sizeof(int32_t), "every number of a position listed");
template <typename Position, typename F>
void each_field(Position& r, F f)
{
    for (int p = 0; p < PIT_COUNT; ++p)
        f(r.pits[p], game.pits[p]);
    for (int s = 0; s < 2; ++s)
        f(r.store[s], game.store[s]);
    for (int s = 0; s < 2; ++s)
        f(r.cursor[s], game.cursor[s]);
    f(r.to_move, game.to_move);
    f(r.game_over, game.game_over);
    f(r.last.pit, last_move.pit);
    f(r.last.extra_turn, last_move.extra_turn);
    f(r.positions_first, repetitions.first);
    f(r.positions_end, repetitions.end);
}

// Copies what a position keeps into it from the game, or back into the game.
void copy_position(GamePosition& r, bool into_game)
{
    each_field(r, [into_game](int32_t& kept, int32_t& live) {
        if (into_game)
            live = kept;
        else
            kept = live;
    });
}

// Puts the game at the kept position index.
void go_to(int index)
{
    if (stored == remembered) {
        // The first step back: the position the game stands at is kept, for redo.
        copy_position(at(remembered), false);
        stored = remembered + 1;
    }
    remembered = index;
    copy_position(at(index), true);
    keep_marks_in_record();
    redraw_needed = 1;
}
}  // namespace

void forget_moves()
{
    oldest = 0;
    remembered = 0;
    stored = 0;
    last_move = {-1, 0};
}

void remember_move(int pit)
{
    if (remembered == HISTORY_MOVES) {
        oldest = (oldest + 1) % SLOTS;
        --remembered;
    }
    copy_position(at(remembered), false);
    ++remembered;
    stored = remembered;   // a new move: nothing to put back any more
    last_move = {pit, 0};
}

int moves_remembered()
{
    return remembered;
}

int moves_redoable()
{
    return stored > remembered ? stored - remembered - 1 : 0;
}

int take_back_move()
{
    if (remembered == 0)
        return 0;
    go_to(remembered - 1);
    return 1;
}

int take_back_turn(int side)
{
    for (int i = remembered - 1; i >= 0; --i) {
        if (at(i).to_move == side) {
            go_to(i);
            return 1;
        }
    }
    return 0;
}

int redo_move()
{
    if (moves_redoable() == 0)
        return 0;
    go_to(remembered + 1);
    return 1;
}

// The inverse of take_back_turn: forward to the next position where side is
// to move, or to the newest one.
int redo_turn(int side)
{
    if (moves_redoable() == 0)
        return 0;
    int i = remembered + 1;
    while (i < stored - 1 && at(i).to_move != side)
        ++i;
    go_to(i);
    return 1;
}

const GamePosition& position_before_move(int index)
{
    return at(index);
}

const GamePosition& position_to_redo(int index)
{
    return at(remembered + 1 + index);
}

void position_numbers(const GamePosition& position, int32_t numbers[POSITION_NUMBERS])
{
    int i = 0;
    each_field(position, [&](const int32_t& kept, int32_t&) { numbers[i++] = kept; });
}

void position_from_numbers(const int32_t numbers[POSITION_NUMBERS], GamePosition* position)
{
    int i = 0;
    each_field(*position, [&](int32_t& kept, int32_t&) { kept = numbers[i++]; });
}

void position_of_game(GamePosition* position)
{
    copy_position(*position, false);
}

void put_position(const GamePosition& position)
{
    GamePosition copy = position;
    copy_position(copy, true);
}

int restore_moves(const GamePosition* before, int count, const GamePosition* redo, int redo_count)
{
    if (count < 0 || redo_count < 0 || count > HISTORY_MOVES || count + redo_count > HISTORY_MOVES)
        return 0;
    oldest = 0;
    for (int i = 0; i < count; ++i)
        history[i] = before[i];
    remembered = count;
    stored = count;
    if (redo_count > 0) {
        copy_position(history[count], false);
        for (int i = 0; i < redo_count; ++i)
            history[count + 1 + i] = redo[i];
        stored = count + 1 + redo_count;
    }
    return 1;
}
