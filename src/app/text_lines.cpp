// Text lines as the game's readers take them (see text_lines.h).
#include "text_lines.h"

#include <cstring>

void cut_line_end(char* line)
{
    if (char* end = strchr(line, '\n'))
        *end = '\0';
    if (char* end = strchr(line, '\r'))
        *end = '\0';
}
