// The game screen: the board picture, its outline, the twelve pits, both
// cursor arrows and the four status lines.
#include "display/display.h"

#include "core/core.h"

#include <cstdio>

void draw_board()
{
    draw_board_backdrop();
    draw_rect(10, 55, 300, 101, game.frame_colour);
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, NORTH_ROW_Y, 0);
        draw_stones(x, NORTH_ROW_Y, game.pits[11 - c]);
    }
    for (int c = 0; c < COLUMNS; ++c) {
        const int x = BOARD_X + PIT_SIZE * c;
        draw_stones(x, SOUTH_ROW_Y, 0);
        draw_stones(x, SOUTH_ROW_Y, game.pits[c]);
    }
    draw_arrow(50 * game.cursor[NORTH] + 25, 56, ARROW_DOWN);
    draw_arrow(50 * game.cursor[SOUTH] + 25, 156, ARROW_UP);
    draw_rect(10, 56, 0, 100, game.frame_colour);
}

void draw_status()
{
    char text[128];
    draw_text(10, 10, game_mode_name(game.game_mode), map_rgb(255, 255, 0));

    if (game.game_over != 0)
        draw_text(10, 20, "GAME OVER !", map_rgb(255, 255, 0));
    else if (is_cpu_turn())
        draw_text(10, 20, "CPU Thinking", map_rgb(255, 255, 255));

    if (game.to_move == NORTH)
        draw_text(10, 30, "North to play", map_rgb(255, 255, 255));
    else
        draw_text(10, 30, "South to play", map_rgb(0, 240, 240));

    snprintf(text, sizeof text, "North %02d South %02d", game.store[NORTH], game.store[SOUTH]);
    draw_text(10, 180, text, map_rgb(255, 255, 255));
}

void draw_game()
{
    draw_board();
    draw_status();
}
