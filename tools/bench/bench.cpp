// Search benchmark: play calls, time per search and play calls per second for
// both rule sets, 4 and 8 stones per pit and levels 1 to 10, from the start
// and from a fixed set of mid-game positions. Prints a Markdown table.
//
//   mancala_bench [--max-level N] [--budget PLAYS]
//
// A row whose search would take more than the budget of play calls (judged
// from the row before it) is left out and marked so; the default budget
// keeps the whole run to a few minutes on a desktop machine.
#include "ai/ai.h"
#include "core/core.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct BenchPosition {
    int rules;
    int stones;     // stones per pit of the game it comes from
    int to_move;
    int pits[PIT_COUNT];
    const char* name;
};

// The mid-game positions were reached by the computer playing itself at
// level 4 from a new game (stores left out: the search does not read them).
const BenchPosition positions[] = {
    {RULES_AWARI, 4, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, "start"},
    {RULES_AWARI, 4, SOUTH, {0, 0, 1, 2, 8, 7, 0, 11, 8, 0, 6, 5}, "move 10"},
    {RULES_AWARI, 4, SOUTH, {0, 1, 1, 6, 11, 9, 0, 12, 0, 0, 0, 8}, "move 20"},
    {RULES_AWARI, 4, SOUTH, {1, 1, 1, 12, 14, 11, 1, 2, 1, 1, 3, 0}, "move 30"},
    {RULES_AWARI, 8, SOUTH, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, "start"},
    {RULES_AWARI, 8, SOUTH, {0, 13, 2, 15, 4, 14, 0, 5, 14, 13, 1, 15}, "move 10"},
    {RULES_AWARI, 8, SOUTH, {0, 4, 8, 23, 5, 19, 0, 2, 1, 21, 8, 3}, "move 20"},
    {RULES_AWARI, 8, SOUTH, {0, 4, 9, 7, 16, 5, 10, 0, 13, 1, 18, 11}, "move 30"},
    {RULES_MANCALA, 4, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, "start"},
    {RULES_MANCALA, 4, SOUTH, {5, 0, 6, 6, 0, 0, 1, 2, 7, 6, 6, 0}, "move 10"},
    {RULES_MANCALA, 4, SOUTH, {1, 2, 0, 2, 0, 6, 0, 1, 10, 8, 0, 2}, "move 20"},
    {RULES_MANCALA, 4, NORTH, {0, 4, 3, 3, 0, 0, 0, 2, 1, 10, 1, 2}, "move 30"},
    {RULES_MANCALA, 8, SOUTH, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, "start"},
    {RULES_MANCALA, 8, NORTH, {5, 0, 0, 0, 4, 15, 4, 16, 0, 2, 0, 14}, "move 10"},
    {RULES_MANCALA, 8, NORTH, {3, 4, 4, 4, 1, 0, 3, 1, 7, 8, 5, 2}, "move 20"},
    {RULES_MANCALA, 8, SOUTH, {5, 0, 2, 2, 0, 1, 1, 0, 11, 1, 7, 4}, "move 30"},
};

// The real operations, with play counted.
long long play_calls;
int (*real_play)(int, int*);

int counted_play(int side, int* move)
{
    play_calls++;
    return real_play(side, move);
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One search from the position; gives the play calls of one search and the
// mean time of one, repeating short searches for at least a tenth of a second.
long long measure(const BenchPosition& p, int level, double* seconds)
{
    for (int k = 0; k < PIT_COUNT; k++)
        game.pits[k] = p.pits[k];
    game.game_rules = p.rules;
    real_play = p.rules == RULES_AWARI ? search_play_awari : search_play_mancala;
    const SearchCallbacks callbacks = {search_push,  search_pop,    search_generate,
                                       counted_play, search_unplay, search_evaluate};
    int runs = 0;
    long long plays = 0;
    const auto start = std::chrono::steady_clock::now();
    do {
        setup_search_board();
        play_calls = 0;
        search_best_move(&callbacks, p.to_move, level);
        plays = play_calls;
        runs++;
    } while (seconds_since(start) < 0.1);
    *seconds = seconds_since(start) / runs;
    return plays;
}

}  // namespace

int main(int argc, char** argv)
{
    int max_level = LEVEL_MAX;
    long long budget = 400000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--max-level"))
            max_level = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--budget"))
            budget = atoll(argv[i + 1]);
    }
    printf("| rules | stones | position | level | play calls | time per search | play calls per second |\n");
    printf("|---|---|---|---|--:|--:|--:|\n");
    double total_seconds = 0;
    long long total_plays = 0;
    for (const BenchPosition& p : positions) {
        long long previous = 0, before_previous = 0;
        for (int level = 1; level <= max_level; level++) {
            const char* rules = p.rules == RULES_AWARI ? "Awari" : "Mancala";
            // The next row grows by about the ratio of the last two.
            if (before_previous > 0 && previous * previous / before_previous > budget) {
                printf("| %s | %d | %s | %d | left out | | |\n", rules, p.stones, p.name, level);
                continue;
            }
            double seconds = 0;
            const long long plays = measure(p, level, &seconds);
            total_seconds += seconds;
            total_plays += plays;
            if (seconds < 0.001)
                printf("| %s | %d | %s | %d | %lld | %.1f µs | %.1f M |\n", rules, p.stones,
                       p.name, level, plays, seconds * 1e6, plays / seconds / 1e6);
            else
                printf("| %s | %d | %s | %d | %lld | %.1f ms | %.1f M |\n", rules, p.stones,
                       p.name, level, plays, seconds * 1e3, plays / seconds / 1e6);
            fflush(stdout);
            before_previous = previous;
            previous = plays;
        }
    }
    printf("\nAll searches: %lld play calls in %.1f s (one run each), %.1f M per second.\n",
           total_plays, total_seconds, total_plays / total_seconds / 1e6);
    return 0;
}
