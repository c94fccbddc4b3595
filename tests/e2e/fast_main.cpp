// The game with time sped up, for end-to-end tests of whole games: every
// pause of the game (splash, sowing steps, the computer's thinking, the menu's
// message) is skipped, and the clock moves on by the pause's length instead.
// The rest of a waiting loop is real, as in the game: skipped, it would make
// the clock race while a button is held.
#include "app/app.h"
#include "platform/clock.h"

#include <SDL.h>
#include <cstdlib>

namespace {
uint32_t skipped_ms = 0;

uint32_t fast_ticks()
{
    return SDL_GetTicks() + skipped_ms;
}

void fast_sleep(uint32_t us)
{
    skipped_ms += us / 1000;
}
}  // namespace

int main(int argc, char** argv)
{
    atexit(return_to_launcher);
    const ClockHooks hooks = {fast_ticks, fast_sleep, nullptr, nullptr};
    set_clock_hooks(&hooks);
    run_startup(argc, argv);
}
