// Text lines as the game's readers take them (see text_lines.h).
#include "text_lines.h"

namespace {
// Takes a line end that starts with c, a CR's LF included; false when c
// starts none.
bool took_line_end(FILE* file, int c)
{
    if (c == '\r') {
        const int next = getc(file);
        if (next != '\n' && next != EOF)
            ungetc(next, file);
        return true;
    }
    return c == '\n';
}
}  // namespace

bool read_text_line(FILE* file, char* line, int size)
{
    int length = 0;
    int c = getc(file);
    if (c == EOF)
        return false;
    for (; c != EOF; c = getc(file)) {
        if (took_line_end(file, c))
            break;
        line[length++] = static_cast<char>(c);
        if (length == size - 1) {
            // A full piece: an end that follows at once is its own.
            c = getc(file);
            if (c != EOF && !took_line_end(file, c))
                ungetc(c, file);
            break;
        }
    }
    line[length] = '\0';
    return true;
}
