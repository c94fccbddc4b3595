// Stands in for the console's launcher: writes down how it was started (its
// arguments, working directory and which standard streams were open) into
// the file that MANCALA_LAUNCHER_REPORT names, then ends with status 42.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Before anything is opened, which could take a closed stream's number.
    const bool out_open = fcntl(1, F_GETFD) != -1;
    const bool err_open = fcntl(2, F_GETFD) != -1;
    char cwd[4096] = "";
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';
    const char* path = getenv("MANCALA_LAUNCHER_REPORT");
    FILE* report = path ? fopen(path, "w") : nullptr;
    if (!report)
        return 41;
    fprintf(report, "argc=%d\nargv0=%s\ncwd=%s\nstdout=%s\nstderr=%s\n", argc, argv[0], cwd,
            out_open ? "open" : "closed", err_open ? "open" : "closed");
    fclose(report);
    return 42;
}
