// What the targets of the two file readers share: a working folder of their
// own, and the fuzzer's bytes written as the file the reader then opens.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Under TMPDIR (where the runner gives each target a folder it removes), or
// /tmp.
inline void enter_own_folder()
{
    const char* top = getenv("TMPDIR");
    std::string folder = std::string(top && *top ? top : "/tmp") + "/mancala-fuzz-XXXXXX";
    if (!mkdtemp(&folder[0]) || chdir(folder.c_str()) != 0)
        abort();
}

inline void write_input(const char* name, const uint8_t* data, size_t size)
{
    FILE* file = fopen(name, "wb");
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();
}
