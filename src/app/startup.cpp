// Start-up and shutdown: SDL, the joystick and the screen, the splash, the
// hand-over to the game loop, and the way back to the console's launcher.
#include "app/app.h"
#include "app/controls.h"

#include "ai/ai.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/sound.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" {
// Exported for the console's SDL build; nothing in the game reads or writes it.
__attribute__((visibility("default"))) int SDL_videofd = 0;
}

namespace {
constexpr const char* LAUNCHER_DIR = "/usr/gp2x";
constexpr const char* LAUNCHER_PATH = "/usr/gp2x/gp2xmenu";

constexpr int SPLASH_POLLS = 50;
constexpr uint32_t SPLASH_POLL_DELAY_MS = 100;

// The start-up step that failed, for the one line that explains it.
const char* video_failure = "";
char video_failure_reason[256];

int video_failed(const char* step)
{
    video_failure = step;
    snprintf(video_failure_reason, sizeof video_failure_reason, "%s", SDL_GetError());
    return 0;
}
}  // namespace

int init_video()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return video_failed("SDL_Init");
    SDL_JoystickEventState(SDL_ENABLE);
    // The console's built-in buttons; without a joystick there are simply none.
    SDL_JoystickOpen(0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        return video_failed("SDL_InitSubSystem");
    select_font_6x10();
    game.screen = platform_open_screen();
    if (!game.screen)
        return video_failed("opening the screen");
    SDL_ShowCursor(platform_pointer_visible() ? SDL_ENABLE : SDL_DISABLE);
    // The touchscreen is read through the mouse state at every poll, so its
    // motions need not queue: a stylus stroke would otherwise fill SDL's
    // queue while nothing polls (the computer's pause, the sowing) and push
    // out the button events behind it.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    show_splash();
    return 1;
}

void show_splash()
{
    draw_and_flip_twice(draw_splash);
    InputEvent event;
    for (int i = 0; i < SPLASH_POLLS; ++i) {
        poll_input(&event);
        // X or Select, or a tap of the stylus (a finger on the web page, a
        // click on the desktop), as a title screen on a touchscreen leaves.
        if (control_asked(ACT_SKIP_TITLE, event.buttons) || (event.touch & TOUCH_TAP))
            return;
        clock_delay_ms(SPLASH_POLL_DELAY_MS);
    }
}

namespace {
// At the instant pace no step is shown: the game loop draws the board once
// the move is done.
void show_animation_step()
{
    if (pace_setting == PACE_INSTANT)
        return;
    draw_game();
    flip();
    clock_sleep_us(pace_setting == PACE_FAST ? FAST_SOW_DELAY_US : SOW_DELAY_US);
}

// The sound each of the game's events makes, in the events' order.
constexpr int EVENT_SOUNDS[GAME_EVENT_COUNT] = {SOUND_STONE, SOUND_CAPTURE, SOUND_EXTRA_TURN, SOUND_REFUSED,
                                                SOUND_GAME_END};

// The device follows the setting here too, so that a setting turned on (or
// off) since start-up is heard (or not) from the next event on.
void hear_game_event(int event)
{
    if (follow_sound_setting(sound_setting) && event >= 0 && event < GAME_EVENT_COUNT)
        play_sound(EVENT_SOUNDS[event]);
}
}  // namespace

void install_game_view()
{
    set_animation_step(show_animation_step);
    set_finish_redraw(draw_game);
    set_game_event(hear_game_event);
}

void seed_variety()
{
    if (vary_setting)
        srand(static_cast<unsigned>(clock_date_seconds()) * 1000u + clock_ticks_ms());
}

void read_arrived_tables()
{
    if (platform_data_arrived())
        load_endgame_tables();
}

void remove_save_leftovers()
{
    remove_leftovers(SETTINGS_FILE);
    remove_leftovers(KEPT_GAME_FILE);
    for (int n = 0; n < SCREENSHOT_COUNT; ++n) {
        char path[64];
        snprintf(path, sizeof path, SCREENSHOT_PATH, n);
        remove_leftovers(path);
    }
}

void return_to_launcher()
{
    fclose(stdout);
    fclose(stderr);
    // Where there is no launcher (a desktop) both calls fail, and the process
    // then ends with the status given to exit.
    [[maybe_unused]] const int in_launcher_dir = chdir(LAUNCHER_DIR);
    execl(LAUNCHER_PATH, LAUNCHER_PATH, static_cast<char*>(nullptr));
}

void run_startup(int, char**)
{
    // Nothing can be shown without the screen, so a failed start-up ends here
    // with one line saying what failed.
    if (!init_video()) {
        fprintf(stderr, "unable to start the video (%s: %s)\n", video_failure, video_failure_reason);
        end_program(1);
    }
    install_game_view();
    remove_save_leftovers();
    load_settings_and_new_game();
    seed_variety();
    read_arrived_tables();
    follow_sound_setting(sound_setting);
    // The game put down last time, when it was kept, with the aids on.
    resume_kept_game();
    mark_game_kept();
    continue_screenshot_numbers();
    run_game_loop();
}
