// One position searched as the game searches it, REPEAT times, for counting
// the instructions of the Wiz build under qemu-arm (tools/bench/wiz-search):
// the difference between REPEAT 2 and REPEAT 1 is one search, its set-up
// and its table's probes included. Nothing timed, nothing printed but the
// column, so that it builds against the Wiz's own old libraries.
//
//   mancala_one_search RULES LEVEL TO_MOVE P0 ... P11 [REPEAT]
//
// RULES 0..3 (Awari, Mancala, Oware, Kalah), LEVEL 1..13 (13 is Max),
// TO_MOVE 0 South or 1 North, the twelve pits, REPEAT (1) searches. The
// stores hold the rest of 48 stones, or none when there are more (the
// search reads only their difference). The endgame tables are read from the
// working folder first, as the game reads them at start-up.
#include "ai/ai.h"
#include "core/core.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 16) {
        fprintf(stderr, "mancala_one_search RULES LEVEL TO_MOVE P0 ... P11 [REPEAT]\n");
        return 2;
    }
    const int repeat = argc > 16 ? atoi(argv[16]) : 1;
    load_endgame_tables();
    game = GameContext{};
    game.game_rules = atoi(argv[1]);
    game.level = atoi(argv[2]);
    game.init_stones = 4;
    new_game();
    game.to_move = atoi(argv[3]);
    int stones = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        stones += game.pits[p] = atoi(argv[4 + p]);
    const int rest = stones < 48 ? 48 - stones : 0;
    game.store[SOUTH] = rest / 2;
    game.store[NORTH] = rest - rest / 2;
    forget_positions();
    int column = 0;
    for (int r = 0; r < repeat; r++)
        column = computer_column();
    printf("%d\n", column);
    return 0;
}
