// The computer player: a board model of its own and a generic negamax search
// over six operations, and the computer's turn.
#pragma once
#include <cstdint>

// Pause before the computer moves, in microseconds.
constexpr uint32_t CPU_PAUSE_US = 1500000;

int computer_turn();
int choose_column();
