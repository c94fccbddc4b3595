// Text lines as the settings reader and the help reader take them. Internal
// to the app folder.
#pragma once
#include <cstdio>

// Passes over the UTF-8 byte-order mark that some editors write at the start
// of a file, when the file starts with one; otherwise reads nothing.
void skip_byte_order_mark(FILE* file);
// Reads the next line of file into line (size bytes, at least 2), without its
// end: a line feed, a carriage return and a line feed, or a carriage return
// alone all end a line, so that a file written on any system reads the same.
// A line longer than size - 1 characters comes in pieces of size - 1, each
// taken as a line of its own; an end right after a full piece ends that
// piece. False at the end of the file, when nothing was left to read.
bool read_text_line(FILE* file, char* line, int size);
// The same, but a line is one line whatever its length: of a longer line,
// line holds the first size - 1 characters, the rest is read and dropped,
// and *cut says so (false when the whole line is there).
bool read_whole_line(FILE* file, char* line, int size, bool* cut);
