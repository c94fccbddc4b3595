// Placeholder until screenshots land.
#include "display/display.h"

void save_screenshot() {}
