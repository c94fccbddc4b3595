// Fuzz target: the help reader. Whatever the file holds, it becomes at most
// 4096 lines of at most 511 characters with no line end left in them, one
// at least when the file is not empty, and none of them longer than the file.
#include "app/app.h"

#include "reader_target.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_own_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    write_input("help.txt", data, size);
    read_help_file();
    if (help_line_count < 0 || help_line_count > HELP_MAX_LINES)
        abort();
    if ((size == 0) != (help_line_count == 0))
        abort();   // an empty file has no line, any other at least one
    size_t characters = 0;
    for (int i = 0; i < help_line_count; ++i) {
        const size_t length = strlen(help_lines[i]);
        if (length > 511 || strchr(help_lines[i], '\n') || strchr(help_lines[i], '\r'))
            abort();
        characters += length;
    }
    if (characters > size)
        abort();
    // The reader keeps its copies for the whole run; here each run frees them.
    for (int i = 0; i < help_line_count; ++i)
        free(const_cast<char*>(help_lines[i]));
    help_line_count = -1;
    return 0;
}
