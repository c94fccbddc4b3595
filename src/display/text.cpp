// Placeholder until the font lands.
#include "display/display.h"

void select_font_6x10() {}
void draw_text_on_backdrop(int, int, const char*, uint32_t) {}
void draw_text(int, int, const char*, uint32_t) {}
