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

enum Piece {
    NO_LINE,     // the end of the file, nothing read
    WHOLE_LINE,  // the line up to its end (or the file's)
    FULL_PIECE,  // size - 1 characters, and more of the line follows
};

Piece read_piece(FILE* file, char* line, int size)
{
    int length = 0;
    int c = getc(file);
    if (c == EOF)
        return NO_LINE;
    Piece piece = WHOLE_LINE;
    for (; c != EOF; c = getc(file)) {
        if (took_line_end(file, c))
            break;
        line[length++] = static_cast<char>(c);
        if (length == size - 1) {
            // A full piece: an end that follows at once is its own.
            c = getc(file);
            if (c != EOF && !took_line_end(file, c)) {
                ungetc(c, file);
                piece = FULL_PIECE;
            }
            break;
        }
    }
    line[length] = '\0';
    return piece;
}
}  // namespace

void skip_byte_order_mark(FILE* file)
{
    // Only one byte can be put back for sure, so a start that is no mark is
    // looked at with the file's position and sought back to.
    const long start = ftell(file);
    if (start < 0)
        return;
    if (getc(file) == 0xEF && getc(file) == 0xBB && getc(file) == 0xBF)
        return;
    fseek(file, start, SEEK_SET);
}

bool read_text_line(FILE* file, char* line, int size)
{
    return read_piece(file, line, size) != NO_LINE;
}

bool read_whole_line(FILE* file, char* line, int size, bool* cut)
{
    const Piece piece = read_piece(file, line, size);
    *cut = piece == FULL_PIECE;
    if (piece == FULL_PIECE) {
        // The rest of the line, up to and with its end, dropped.
        int c;
        do
            c = getc(file);
        while (c != EOF && !took_line_end(file, c));
    }
    return piece != NO_LINE;
}
