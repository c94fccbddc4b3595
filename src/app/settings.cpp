// Placeholder until the settings file lands.
#include "app/app.h"

#include "core/core.h"

void set_defaults()
{
    game.init_stones = 4;
    game.level = 1;
    new_game();
}
int load_config() { return 0; }
int save_config() { return 1; }
