// The rules written once, over any board's storage: the game's 32-bit record,
// shown step by step, and the search's byte-wide Board, shown never. Core's
// own header: the game's operations and the Board operations both use it.
#pragma once
#include "core/core.h"

namespace rules {

// The pit after p in the sowing direction (11 is followed by 0).
constexpr int next_pit(int p)
{
    return p == PIT_COUNT - 1 ? 0 : p + 1;
}

template <typename T>
int row_sum(const T* pits, int side)
{
    int sum = 0;
    for (int p = row_start(side); p < row_start(side) + COLUMNS; ++p)
        sum += pits[p];
    return sum;
}

// A non-empty pit is legal while the opponent has stones (Kalah: always).
// Once the opponent's row is empty the pit must feed it. Awari and Mancala
// test only where a plain one-per-pit sowing would end, (p + n) mod 12: it
// ignores the pit that Awari skips on a lap, the store that Mancala passes,
// and any stones that reach the opponent before the last one. Oware asks
// whether any stone gets there: more stones than the mover's pits after p.
// Gives PIT_PLAYABLE, or why the pit is refused (PIT_EMPTY, PIT_MUST_FEED).
template <typename T>
int pit_refusal(const T* pits, int rules, int mover, int p)
{
    if (p < 0 || p >= PIT_COUNT)
        return PIT_EMPTY;
    const int n = pits[p];
    if (n <= 0)
        return PIT_EMPTY;
    if (rules == RULES_KALAH)
        return PIT_PLAYABLE;
    const int opponent = mover ^ 1;
    for (int q = row_start(opponent); q < row_start(opponent) + COLUMNS; ++q)
        if (pits[q] != 0)
            return PIT_PLAYABLE;
    if (rules == RULES_OWARE)
        return n > row_start(mover) + COLUMNS - 1 - p ? PIT_PLAYABLE : PIT_MUST_FEED;
    return pit_in_row(opponent, (p + n) % PIT_COUNT) ? PIT_PLAYABLE : PIT_MUST_FEED;
}

template <typename T>
int legal_pit(const T* pits, int rules, int mover, int p)
{
    return pit_refusal(pits, rules, mover, p) == PIT_PLAYABLE;
}

// Awari and Oware: the stores lie outside the path and the origin pit is
// skipped on a lap. A last stone that makes 2 or 3 in the opponent's row
// captures that pit and, walking back, every pit before it that holds 2 or 3.
// Awari lets that take the whole row; Oware then captures nothing (the grand
// slam), and sets grand_slam to 1 when it is given. Gives 1 when stones were
// captured.
template <typename T, typename Step>
int sow_awari(T* pits, T* store, int rules, int mover, int origin, int hand, Step step, int* grand_slam)
{
    int next = next_pit(origin);
    int last = next;
    while (hand > 0) {
        ++pits[next];
        --hand;
        step(GAME_EVENT_STONE);
        if (hand == 0) {
            last = next;
            break;
        }
        next = next_pit(next);
        if (next == origin)
            next = next_pit(origin);
    }
    // The walk never wraps from pit 0 to pit 11: both rows start at their
    // lowest pit, so leaving the row below it ends the walk.
    const auto takes = [&](int p) { return pit_in_row(mover ^ 1, p) && (pits[p] == 2 || pits[p] == 3); };
    if (rules == RULES_OWARE) {
        int taken = 0;
        for (int p = last; takes(p); --p)
            taken += pits[p];
        if (taken > 0 && taken == row_sum(pits, mover ^ 1)) {
            if (grand_slam)
                *grand_slam = 1;
            return 0;
        }
    }
    int captured = 0;
    for (; takes(last); --last) {
        store[mover] += pits[last];
        pits[last] = 0;
        captured = 1;
        step(GAME_EVENT_CAPTURE);
    }
    return captured;
}

// Mancala and Kalah: the mover's store lies just before the opponent's row
// (before pit 6 for South, before pit 0 for North); the opponent's store is
// never passed and the origin pit is not skipped. A stone dropped into the
// store is shown with the next step, so a move that ends there has no step of
// its own for it. Gives 1 when it captured, and sets again when the move
// ended in the store.
template <typename T, typename Step>
int sow_mancala(T* pits, T* store, int mover, int origin, int hand, bool& again, Step step)
{
    const int after_store = mover == SOUTH ? COLUMNS : 0;
    int next = next_pit(origin);
    int last = -1;   // stays -1 when the last stone falls into the store
    again = false;
    while (hand > 0) {
        if (next == after_store) {
            ++store[mover];
            if (--hand == 0)
                break;
        }
        ++pits[next];
        --hand;
        step(GAME_EVENT_STONE);
        if (hand == 0) {
            last = next;
            break;
        }
        next = next_pit(next);
    }
    if (last < 0) {
        again = true;   // ended in the store: the same side moves again
        return 0;
    }
    const int opposite = facing_pit(last);
    const int k = pits[opposite];
    if (pit_in_row(mover, last) && pits[last] == 1 && k > 0) {
        pits[last] = 0;
        store[mover] += 1;
        step(GAME_EVENT_CAPTURE);
        pits[opposite] = 0;
        store[mover] += k;
        step(GAME_EVENT_CAPTURE);
        return 1;
    }
    return 0;
}

// Plays legal pit p for mover and gives the side to move next; captured is
// set to 1 when the move took stones, and *grand_slam (when given) to 1 when
// Oware's grand slam kept it from taking them. step(kind) follows every
// stone dropped (GAME_EVENT_STONE) and every capture (GAME_EVENT_CAPTURE).
template <typename T, typename Step>
int play_pit(T* pits, T* store, int rules, int mover, int p, int& captured, Step step, int* grand_slam = nullptr)
{
    const int hand = pits[p];
    pits[p] = 0;
    if (rules == RULES_AWARI || rules == RULES_OWARE) {
        captured = sow_awari(pits, store, rules, mover, p, hand, step, grand_slam);
        return mover ^ 1;
    }
    bool again = false;
    captured = sow_mancala(pits, store, mover, p, hand, again, step);
    return again ? mover : mover ^ 1;
}

// The ends the position itself shows: the side to move has no legal pit,
// under Oware a store holds more than half of all stones, under Kalah either
// row is empty. (Oware's third repetition needs the game's record.) While
// both rows hold stones every non-empty pit is legal, so only an empty row
// needs the pits looked at one by one. Gives END_NONE or which end it is
// (END_NO_MOVE, END_MORE_THAN_HALF, END_EMPTY_ROW).
template <typename T>
int position_end(const T* pits, const T* store, int rules, int mover)
{
    const int own = row_sum(pits, mover), other = row_sum(pits, mover ^ 1);
    if (rules == RULES_KALAH)
        return own == 0 || other == 0 ? END_EMPTY_ROW : END_NONE;
    if (rules == RULES_OWARE) {
        const int all = own + other + store[SOUTH] + store[NORTH];
        if (2 * store[SOUTH] > all || 2 * store[NORTH] > all)
            return END_MORE_THAN_HALF;
    }
    if (own == 0)
        return END_NO_MOVE;
    if (other != 0)
        return END_NONE;
    for (int p = row_start(mover); p < row_start(mover) + COLUMNS; ++p)
        if (legal_pit(pits, rules, mover, p))
            return END_NONE;
    return END_NO_MOVE;
}

template <typename T>
int position_ended(const T* pits, const T* store, int rules, int mover)
{
    return position_end(pits, store, rules, mover) != END_NONE;
}

}  // namespace rules
