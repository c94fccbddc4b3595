// Start-up and shutdown. (A placeholder screen until the game loop lands.)
#include "app/app.h"

#include "core/core.h"
#include "display/display.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>

extern "C" {
int SDL_videofd = 0;
}

int init_video()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return 0;
    game.screen = platform_open_screen();
    if (!game.screen)
        return 0;
    SDL_ShowCursor(platform_pointer_visible() ? SDL_ENABLE : SDL_DISABLE);
    return 1;
}

void return_to_launcher()
{
}

void run_startup(int, char**)
{
    if (!init_video()) {
        fprintf(stderr, "mancala: cannot open the screen: %s\n", SDL_GetError());
        fatal_exit(1);
    }
    fill_screen(map_rgb(0, 0, 64));
    draw_rect(10, 55, 300, 101, map_rgb(255, 255, 255));
    flip();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN)
                fatal_exit(0);
        }
        clock_delay_ms(20);
    }
}
