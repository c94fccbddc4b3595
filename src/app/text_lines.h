// Text lines as the settings reader and the help reader take them from
// fgets. Internal to the app folder.
#pragma once

// Cuts a line at its first line feed, then at its first carriage return, so
// that a file written on any system reads the same.
void cut_line_end(char* line);
