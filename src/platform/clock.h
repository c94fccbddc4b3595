// The game's clock: every sleep and every reading of the time, over the back
// end's real sleep and rest, with hooks through which tests play without
// waiting; and the program's one way out.
#pragma once
#include <cstdint>

// ---- Time -----------------------------------------------------------------
// Every sleep and every clock reading of the game goes through these,
// so that a test can play without really waiting and count the pauses.
uint32_t clock_ticks_ms();          // SDL_GetTicks()
void clock_sleep_us(uint32_t us);   // the back end's sleep: sowing steps, the computer's pause
void clock_delay_ms(uint32_t ms);   // SDL_Delay(): splash polls, the menu's message
// The time in microseconds, clock_ticks_ms() * 1000 wrapping at 2^32, as the
// input poll stamps its reports.
uint32_t clock_now_us();
// The date, in seconds since 1970, as the file system stamps the files'
// times: real under the hooks too, as the files' times are, unless a hook
// gives it.
int64_t clock_date_seconds();
// Sleeps what is left of pause_us since the clock_now_us() time since_us,
// nothing once that much has passed: work done in the meantime (the
// computer's search) is part of the pause, not added to it.
void clock_sleep_rest(uint32_t since_us, uint32_t pause_us);
// One idle slice (IDLE_SLICE_US): the rest a waiting loop takes when its poll
// found nothing, before it polls again, so that waiting leaves the processor
// alone while a press still shows within a slice.
void clock_idle();

struct ClockHooks {
    uint32_t (*ticks_ms)();          // null: the real clock
    void (*sleep_us)(uint32_t us);   // null: really sleep (clock_delay_ms passes ms * 1000)
    // null: really rest, also where sleep_us skips the game's pauses, since
    // skipping the rest would only make waiting busy again
    void (*idle_us)(uint32_t us);
    int64_t (*date_seconds)();       // null: the real date
};
// Installs replacements for the clock; null restores the real one.
void set_clock_hooks(const ClockHooks* hooks);

// ---- The way out ------------------------------------------------------------
// Ends the program: SDL_Quit, then exit(status), which runs the exit handlers.
// Status 0 for the player's confirmed "Exit" or the window closed, 1 for a
// start-up or a picture that failed.
[[noreturn]] void end_program(int status);
