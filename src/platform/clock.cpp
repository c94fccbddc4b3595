// The clock and sleep seam, and the program's one way out.
#include "platform/clock.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdlib>
#include <sys/time.h>

namespace {
ClockHooks hooks = {nullptr, nullptr, nullptr, nullptr};
}

void set_clock_hooks(const ClockHooks* replacement)
{
    if (replacement)
        hooks = *replacement;
    else
        hooks = ClockHooks{nullptr, nullptr, nullptr, nullptr};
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

uint32_t clock_now_us()
{
    // The tick counter's own wrap leaves no jump here, since 2^32 ms times 1000 is again a
    // multiple of 2^32.
    return clock_ticks_ms() * 1000u;
}

int64_t clock_date_seconds()
{
    if (hooks.date_seconds)
        return hooks.date_seconds();
    // The fine clock: a file stamped a moment ago never reads as later than
    // now, as it could against a coarse one that lags the stamps.
    struct timeval now;
    gettimeofday(&now, nullptr);
    return int64_t(now.tv_sec);
}

void clock_sleep_rest(uint32_t since_us, uint32_t pause_us)
{
    // Unsigned, so right across the wrap: since 4294967000, now 704 gives 1000, and a pause of
    // 5000 sleeps 4000.
    const uint32_t passed = clock_now_us() - since_us;
    if (passed < pause_us)
        clock_sleep_us(pause_us - passed);
}

void clock_idle()
{
    if (hooks.idle_us)
        hooks.idle_us(IDLE_SLICE_US);
    else
        platform_rest_us(IDLE_SLICE_US);
}

void end_program(int status)
{
    SDL_Quit();
    exit(status);
}
