// The computer's board model: a stack of byte-wide frames, one per ply of the
// line being searched, with its own copy of both rule sets and its own
// end-of-game sweep. No must-feed rule: every non-empty pit is a move here.
#include "ai/ai.h"

#include "core/core.h"

SearchFrame search_frames[SEARCH_FRAMES];
int search_top;
int move_slots[SEARCH_FRAMES][6];
int* move_lists[SEARCH_FRAMES][6];

int search_board_fits()
{
    int total = 0;
    for (int p = 0; p < PIT_COUNT; p++) {
        if (game.pits[p] < 0 || game.pits[p] > SEARCH_STONES_MAX)
            return 0;
        total += game.pits[p];
    }
    return total <= SEARCH_STONES_MAX;
}

// Copies the game's pits into frame 0 (the game's stores are not copied: the
// model's stores count only what the searched line gains) and links the move
// lists to their slots.
void setup_search_board()
{
    for (int l = 0; l < SEARCH_FRAMES; l++)
        for (int k = 0; k < 6; k++)
            move_lists[l][k] = &move_slots[l][k];
    search_top = 0;
    SearchFrame& f = search_frames[0];
    for (int k = 0; k < 6; k++) {
        f.row[SOUTH][k] = static_cast<int8_t>(game.pits[5 - k]);
        f.row[NORTH][k] = static_cast<int8_t>(game.pits[11 - k]);
    }
    f.store[SOUTH] = 0;
    f.store[NORTH] = 0;
}

void search_push()
{
    search_frames[search_top + 1] = search_frames[search_top];
    search_top++;
}

void search_pop()
{
    search_top--;
}

int** search_generate(int side, int& count)
{
    const int8_t* row = search_frames[search_top].row[side];
    int* slots = move_slots[search_top];
    int n = 0;
    for (int k = 0; k < 6; k++)
        if (row[k] != 0)
            slots[n++] = k;
    count = n;
    return n > 0 ? move_lists[search_top] : nullptr;
}

// Awari: the stores are off the path, the emptied origin is passed by on a
// lap, and a last stone making 2 or 3 in the opponent's row captures, walking
// back towards index 5 while the pits hold 2 or 3.
int search_play_awari(int side, int* move)
{
    SearchFrame& f = search_frames[search_top];
    const int m = *move;
    int hand = f.row[side][m];
    f.row[side][m] = 0;
    int r = side, i = m;
    while (hand > 0) {
        if (i == 0) {
            r ^= 1;
            i = 5;
        } else {
            i--;
        }
        if (r == side && i == m)
            continue;
        f.row[r][i]++;
        hand--;
    }
    if (r != side) {
        while (i <= 5 && (f.row[r][i] == 2 || f.row[r][i] == 3)) {
            f.store[side] += f.row[r][i];
            f.row[r][i] = 0;
            i++;
        }
    }
    return side ^ 1;
}

// Mancala: the mover's store follows index 0 of its own row, the opponent's
// store is skipped, the origin is not. A last stone in the store gives another
// turn; one in an empty own pit captures the facing pit when that holds stones.
int search_play_mancala(int side, int* move)
{
    SearchFrame& f = search_frames[search_top];
    const int m = *move;
    int hand = f.row[side][m];
    f.row[side][m] = 0;
    int r = side, i = m;
    while (hand > 0) {
        if (i == 0) {
            if (r == side) {
                f.store[side]++;
                if (--hand == 0)
                    return side;
            }
            r ^= 1;
            i = 5;
        } else {
            i--;
        }
        f.row[r][i]++;
        hand--;
    }
    int8_t& facing = f.row[side ^ 1][5 - i];
    if (r == side && f.row[side][i] == 1 && facing != 0) {
        f.store[side] += facing + 1;
        facing = 0;
        f.row[side][i] = 0;
    }
    return side ^ 1;
}

// Nothing to undo: the search pops the frame that the move changed.
void search_unplay(int, int*) {}

// A position with an empty row is finished: each row goes to its own store.
void search_sweep()
{
    SearchFrame& f = search_frames[search_top];
    int sum[2] = {0, 0};
    for (int s = 0; s < 2; s++)
        for (int k = 0; k < 6; k++)
            sum[s] += f.row[s][k];
    if (sum[SOUTH] != 0 && sum[NORTH] != 0)
        return;
    for (int s = 0; s < 2; s++) {
        f.store[s] += sum[s];
        for (int k = 0; k < 6; k++)
            f.row[s][k] = 0;
    }
}

int search_evaluate(int side)
{
    search_sweep();
    const SearchFrame& f = search_frames[search_top];
    return int(f.store[side]) - int(f.store[side ^ 1]);
}
