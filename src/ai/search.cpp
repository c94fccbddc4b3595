// Placeholder until the computer player lands.
#include "ai/ai.h"

int computer_turn() { return 0; }
int choose_column() { return 0; }
