// Boards set up by hand (see board.h).
#include "support/board.h"

// Puts the global game record into a chosen position, reads the pits and the stone total back from
// it, and counts redraw callbacks through one file-wide pointer.
void set_position(const Position& at)
{
    SDL_Surface* const screen = game.screen;
    const uint8_t* const font = game.font;
    game = GameContext{};
    game.screen = screen;
    game.font = font;
    game.init_stones = 4;
    // Runs before the position is copied in, so the values from `at` are the ones that stay.
    new_game();
    game.game_rules = at.rules;
    game.to_move = at.to_move;
    game.game_over = at.game_over;
    for (int p = 0; p < PIT_COUNT; ++p)
        game.pits[p] = at.pits[p];
    game.store[SOUTH] = at.store[SOUTH];
    game.store[NORTH] = at.store[NORTH];
    forget_positions();   // under Oware the record starts here
    redraw_needed = 0;
}

Pits pits_now()
{
    return Pits(game.pits, game.pits + PIT_COUNT);
}

int stones_in_play()
{
    int total = game.store[SOUTH] + game.store[NORTH];
    for (int n : game.pits)
        total += n;
    return total;
}

namespace {
// The callbacks take no argument, so they find their object here, one counter at a time.
ShownCounter* counter = nullptr;
void count_step() { ++counter->steps; }
void count_finish() { ++counter->finishes; }
}  // namespace

ShownCounter::ShownCounter()
{
    counter = this;
    set_animation_step(count_step);
    set_finish_redraw(count_finish);
}

ShownCounter::~ShownCounter()
{
    // Callbacks go before the pointer is cleared, because they dereference it unchecked.
    set_animation_step(nullptr);
    set_finish_redraw(nullptr);
    counter = nullptr;
}
