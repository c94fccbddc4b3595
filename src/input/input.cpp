// Placeholder until the input poll lands.
#include "input/input.h"

int poll_input(InputEvent* event)
{
    *event = InputEvent{};
    return 0;
}
int wait_input(InputEvent* event) { return poll_input(event); }
void drain_input() {}
