// Placeholder until the rules land.
#include "core/core.h"

int is_legal_pit(int) { return 0; }
int no_legal_move() { return 1; }
void finish_game() {}
void request_resign() {}
int play_cursor_move() { return 0; }
void request_move() {}
