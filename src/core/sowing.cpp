// Playing one move on the real board: sowing and capture under the Awari and
// the Mancala rules, each stone and each capture an animation step.
#include "core/core.h"

namespace {

GameHook current_step = nullptr;

void step()
{
    if (current_step)
        current_step();
}

// Awari: the stores lie outside the path and the origin pit is skipped on a
// lap. A last stone that makes 2 or 3 in the opponent's row captures that pit
// and, walking back, every pit before it that holds 2 or 3, up to the whole row.
void sow_awari(int origin, int hand)
{
    const int mover = game.to_move;
    int next = (origin + 1) % PIT_COUNT;
    int last = next;
    while (hand > 0) {
        ++game.pits[next];
        --hand;
        step();
        if (hand == 0) {
            last = next;
            break;
        }
        next = (next + 1) % PIT_COUNT;
        if (next == origin)
            next = (origin + 1) % PIT_COUNT;
    }
    // The walk never wraps from pit 0 to pit 11: both rows start at their
    // lowest pit, so leaving the row below it ends the walk.
    while (pit_in_row(mover ^ 1, last) && (game.pits[last] == 2 || game.pits[last] == 3)) {
        game.store[mover] += game.pits[last];
        game.pits[last] = 0;
        step();
        --last;
    }
    game.to_move = mover ^ 1;
}

// Mancala: the mover's store lies just before the opponent's row (before pit 6
// for South, before pit 0 for North); the opponent's store is never passed and
// the origin pit is not skipped. A stone dropped into the store is shown with
// the next step, so a move that ends there has no step of its own for it.
void sow_mancala(int origin, int hand)
{
    const int mover = game.to_move;
    const int after_store = mover == SOUTH ? COLUMNS : 0;
    int next = (origin + 1) % PIT_COUNT;
    int last = -1;   // stays -1 when the last stone falls into the store
    while (hand > 0) {
        if (next == after_store) {
            ++game.store[mover];
            if (--hand == 0)
                break;
        }
        ++game.pits[next];
        --hand;
        step();
        if (hand == 0) {
            last = next;
            break;
        }
        next = (next + 1) % PIT_COUNT;
    }
    if (last < 0)
        return;   // ended in the store: the same side moves again
    const int opposite = facing_pit(last);
    const int k = game.pits[opposite];
    if (pit_in_row(mover, last) && game.pits[last] == 1 && k > 0) {
        game.pits[last] = 0;
        game.store[mover] += 1;
        step();
        game.pits[opposite] = 0;
        game.store[mover] += k;
        step();
    }
    game.to_move = mover ^ 1;
}

}  // namespace

void set_animation_step(GameHook replacement)
{
    current_step = replacement;
}

// Plays the pit under the cursor of the side to move. It does not look at
// game_over: its callers decide whether a move may be played.
int play_cursor_move()
{
    const int p = column_to_pit(game.cursor[game.to_move]);
    if (!is_legal_pit(p))
        return 0;
    remember_move(p);
    const int mover = game.to_move;
    const int hand = game.pits[p];
    game.pits[p] = 0;
    if (game.game_rules == RULES_AWARI)
        sow_awari(p, hand);
    else
        sow_mancala(p, hand);
    last_move.extra_turn = game.to_move == mover;
    return 1;
}

void request_move()
{
    if (game.game_over != 0)
        return;
    if (!no_legal_move())
        play_cursor_move();
    redraw_needed = 1;
}
