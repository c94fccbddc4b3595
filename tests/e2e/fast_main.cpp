// The game with time sped up, for end-to-end tests of whole games: every
// pause of the game (splash, sowing steps, the computer's thinking, the menu's
// message) is skipped, and the clock moves on by the pause's length instead.
// The rest of a waiting loop is real, as in the game: skipped, it would make
// the clock race while a button is held. With MANCALA_FAST_SLEEPS naming a
// file, each pause skipped is added to it as a line of microseconds, so that
// a test can tell the pauses the game asked for.
#include "app/app.h"
#include "platform/clock.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {
uint32_t skipped_ms = 0;

uint32_t fast_ticks()
{
    return SDL_GetTicks() + skipped_ms;
}

const char* sleeps_file = nullptr;

void fast_sleep(uint32_t us)
{
    skipped_ms += us / 1000;
    if (FILE* log = sleeps_file ? fopen(sleeps_file, "a") : nullptr) {
        fprintf(log, "%u\n", unsigned(us));
        fclose(log);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    atexit(return_to_launcher);
    sleeps_file = getenv("MANCALA_FAST_SLEEPS");
    const ClockHooks hooks = {fast_ticks, fast_sleep, nullptr, nullptr};
    set_clock_hooks(&hooks);
    run_startup(argc, argv);
}
