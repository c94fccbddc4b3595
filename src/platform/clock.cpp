// The clock and sleep seam, and the program's one way out.
#include "platform/platform.h"

#include <SDL.h>
#include <cstdlib>

namespace {
ClockHooks hooks = {nullptr, nullptr, nullptr};
}

void set_clock_hooks(const ClockHooks* replacement)
{
    if (replacement)
        hooks = *replacement;
    else
        hooks = ClockHooks{nullptr, nullptr, nullptr};
}

uint32_t clock_ticks_ms()
{
    return hooks.ticks_ms ? hooks.ticks_ms() : SDL_GetTicks();
}

void clock_sleep_us(uint32_t us)
{
    if (hooks.sleep_us)
        hooks.sleep_us(us);
    else
        platform_sleep_us(us);
}

void clock_delay_ms(uint32_t ms)
{
    if (hooks.sleep_us)
        hooks.sleep_us(ms * 1000u);
    else
        SDL_Delay(ms);
}

void clock_idle()
{
    if (hooks.idle_us)
        hooks.idle_us(IDLE_SLICE_US);
    else
        platform_sleep_us(IDLE_SLICE_US);
}

void fatal_exit(int status)
{
    SDL_Quit();
    exit(status);
}
