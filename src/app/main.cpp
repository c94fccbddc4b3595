// The program's entry: the launcher is started at every exit.
#include "app/app.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    atexit(return_to_launcher);
    run_startup(argc, argv);
}
