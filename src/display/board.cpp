// Placeholder until the board view lands.
#include "display/display.h"

void draw_game() {}
void draw_splash() {}
void draw_background() {}
void draw_help_backdrop() {}
