// The pictures: four full-screen backdrops, the eleven pit pictures and the two
// cursor arrows, each loaded on first use and kept for the whole run.
#include "display/display.h"

#include "core/core.h"
#include "platform/clock.h"
#include "platform/pictures.h"

#include <SDL.h>
#include <cstdio>

// Tried once each, not while the surface is null: a missing backdrop is not
// looked for again at every frame.
int splash_load_pending = 1;
int board_load_pending = 1;
int help_load_pending = 1;
int background_load_pending = 1;
int stones_load_pending = 1;
int arrows_load_pending = 1;

namespace {

// Loads the picture once, then copies it over the whole screen, or fills the
// screen black when it could not be loaded. The picture is used as loaded; one
// smaller than the screen shows on black, as a missing one would around it,
// and never over what the screen held before.
SDL_Surface* draw_backdrop(const char* file, SDL_Surface** field, int* pending)
{
    if (*pending == 1 && !*field) {
        *field = load_picture(file);
        *pending = 0;
    }
    SDL_Surface* picture = *field;
    if (!picture || picture->w < game.screen->w || picture->h < game.screen->h)
        fill_screen(map_rgb(colour::BLACK));
    if (picture)
        SDL_UpperBlit(picture, nullptr, game.screen, nullptr);
    return picture;
}

// The rectangles are 4-byte aligned, as the console's SDL, built by the old
// GCC that aligns every struct so, may assume; clang aligns SDL_Rect to 2.
void blit_part(SDL_Surface* picture, int x, int y, int size)
{
    alignas(4) SDL_Rect source = {0, 0, static_cast<Uint16>(size), static_cast<Uint16>(size)};
    alignas(4) SDL_Rect target = {static_cast<Sint16>(x), static_cast<Sint16>(y),
                                  static_cast<Uint16>(size), static_cast<Uint16>(size)};
    SDL_UpperBlit(picture, &source, game.screen, &target);
}

}  // namespace

void draw_splash()
{
    draw_backdrop("./splash.png", &game.splash_image, &splash_load_pending);
}

void draw_board_backdrop()
{
    draw_backdrop("./board.png", &game.board_image, &board_load_pending);
}

void draw_help_backdrop()
{
    game.text_backdrop = draw_backdrop("./help.png", &game.help_image, &help_load_pending);
}

void draw_background()
{
    game.text_backdrop =
        draw_backdrop("./background.png", &game.background_image, &background_load_pending);
}

void load_stones()
{
    for (int k = 0; k <= 10; ++k) {
        char file[64];
        snprintf(file, sizeof file, "./images/stone%02d-50x50.png", k);
        game.stone_images[k] = load_picture(file);
        if (!game.stone_images[k]) {
            fprintf(stderr, "unable to load %s\n", file);
            end_program(1);
        }
    }
}

void load_arrows()
{
    game.arrow_images[ARROW_DOWN] = load_picture("./images/down-12x12.png");
    game.arrow_images[ARROW_UP] = load_picture("./images/up-12x12.png");
    if (!game.arrow_images[ARROW_DOWN] || !game.arrow_images[ARROW_UP]) {
        fputs("unable to load up/down arrows png\n", stderr);
        end_program(1);
    }
}

// More than ten stones show as a pile of ten-stone pictures, each one pixel
// further right and down, with the remainder's picture on top.
void draw_stones(int x, int y, int count)
{
    if (stones_load_pending == 1 && !game.stone_images[0]) {
        load_stones();
        stones_load_pending = 0;
    }
    while (count > 10) {
        blit_part(game.stone_images[10], x, y, 50);
        ++x;
        ++y;
        count -= 10;
    }
    blit_part(game.stone_images[count], x, y, 50);
}

// x is the arrow's horizontal centre; the down arrow ends just above row y,
// the up arrow starts at row y.
void draw_arrow(int x, int y, int kind)
{
    if (arrows_load_pending == 1 && !game.arrow_images[ARROW_DOWN]) {
        load_arrows();
        arrows_load_pending = 0;
    }
    blit_part(game.arrow_images[kind], x - 6, kind == ARROW_DOWN ? y - 12 : y, 12);
}
