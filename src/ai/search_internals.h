// The search stack's storage, shared by both models, and the roots that only
// the tests call: the ai folder's own header, which its tests include too.
#pragma once
#include "ai/ai.h"

// ---- The stack of frames -------------------------------------------------------------
extern SearchFrame search_frames[SEARCH_FRAMES];
extern int search_top;                          // the current frame; 0 is the root
extern int move_slots[SEARCH_FRAMES][6];        // pit indexes of the mover's row
extern int* move_lists[SEARCH_FRAMES][6];       // move_lists[l][k] is &move_slots[l][k]
// The exact model's frames, on the same stack pointer and move lists.
extern ExactFrame exact_frames[SEARCH_FRAMES];

// ---- The first-best roots --------------------------------------------------------------
// The root as search_best_move, but ties keep the first best move and rand()
// is never drawn (the hint's search before it played Max's column; only the
// tests call it now).
int* search_first_best_move(const SearchCallbacks* callbacks, int side, int depth);
// The same over the exact model's operations called directly: the same move
// as search_first_best_move given those operations, with fewer instructions.
int* exact_first_best_move(int side, int depth);
