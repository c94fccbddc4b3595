// Search benchmark: the full-width reference and the game's pruned search side
// by side, for Awari and Mancala, 4 and 8 stones per pit and levels 1 to 10,
// from the start and from a fixed set of mid-game positions, and from the
// 5-, 6- and 7-stone starts: play calls and time per search of each, their
// ratios, and the time each would take on the Wiz (estimated). Then the
// exact model's level-12 search from every position under its own rule set
// and under the traditional one beside it (Oware for Awari, Kalah for
// Mancala). Prints Markdown tables and a summary of the goals.
//
//   mancala_bench [--max-level N] [--budget PLAYS] [--play-games GAMES]
//   mancala_bench --one full|pruned|exact POSITION LEVEL REPEAT
//   mancala_bench --max-parts DEPTH
//   mancala_bench [--tables DIR] --max-slowest COUNT [--play-games GAMES]
//   mancala_bench --tables DIR --endgame-check POSITIONS
//
// A full-width row whose search would take more than the budget of play
// calls (judged from the rows before it) is left out and marked so; the
// default budget leaves nothing out.
//
// Last, the slowest search of every level (Max included) from positions
// reached in random games, GAMES (3) a rule set and number of stones; a
// negative GAMES runs that part alone.
//
// --max-slowest times Max's search (on this machine) from every position
// reached in play and prints the COUNT slowest with the command that counts
// each one's instructions on the Wiz build: Max's plays are capped, so what
// makes one slower than another is what a play costs there.
//
// --endgame-check searches POSITIONS positions reached in random Awari and
// Oware games within the endgame tables' reach as Max does and counts those
// where its column is not one the table rates best.
//
// --tables DIR reads the endgame tables from DIR first.
//
// --one runs one counted search from benchmark position POSITION (0..21, in
// the order below; 22..43 for the exact model under the traditional rule
// sets) and prints its play calls, then REPEAT more searches as the game
// runs them (the pruned ones over the model's operations called directly). Run under qemu-arm with its instructions counted,
// REPEAT 2 less REPEAT 1 gives the instructions of one search
// (tools/bench/arm-instructions).
#include "ai/ai.h"
#include "core/core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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
    // The starts between 4 and 8 stones, heavier than either.
    {RULES_AWARI, 5, SOUTH, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, "start"},
    {RULES_AWARI, 6, SOUTH, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, "start"},
    {RULES_AWARI, 7, SOUTH, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, "start"},
    {RULES_MANCALA, 5, SOUTH, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, "start"},
    {RULES_MANCALA, 6, SOUTH, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, "start"},
    {RULES_MANCALA, 7, SOUTH, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, "start"},
};
constexpr int POSITION_COUNT = int(sizeof positions / sizeof positions[0]);

// ARM instructions per play call: a whole search (push, play, generate,
// order, evaluate, pop and the search itself) divided by its play calls, as
// tools/bench/arm-instructions counts them on the armel build, the pruned
// searches as the game runs them (each model's operations called directly).
// Full width, from the four starts at level 7 and two mid-game positions at
// level 6: 158 to 191, and 167 to 211 measured before from every position,
// through the same code. Pruned, from every position (the mid-game ones at
// level 8, the starts at level 10): 207 to 295. The estimate takes the most,
// rounded up. The pruned search's plays cost more because it orders moves
// and has fewer leaves per inner node. The Wiz's ARM926EJ-S at 533 MHz
// takes about 1.5 cycles an instruction with its caches hitting.
constexpr double ARM_INSTRUCTIONS_PER_PLAY_FULL = 215;
constexpr double ARM_INSTRUCTIONS_PER_PLAY_PRUNED = 300;
// The exact model's pruned search, measured the same way from the heaviest
// starts and some mid-game positions: Awari, Mancala and Kalah 317 to 394
// (Awari 4 and 5 stones, Mancala and Kalah 7 stones and Kalah's move 20 at
// level 10, Awari and Mancala 8 stones at level 9), Oware 419 (5 stones,
// level 10) to 471 (8 stones, level 9), which also looks for repetitions.
// The estimate takes the most of each, rounded up. Its plays cost more
// than the first model's: it sows stone by stone, tests legality after
// every move and orders replies by trying them.
constexpr double ARM_INSTRUCTIONS_PER_PLAY_EXACT = 400;
constexpr double ARM_INSTRUCTIONS_PER_PLAY_EXACT_OWARE = 480;
// Max, counted by tools/bench/wiz-search on the Wiz build (clang), its
// table's probes included: 500 (Awari 3 stones) to 695 (an Oware mid-game
// of 89 stones) a play among its slowest searches (docs/performance.md),
// the most rounded up.
constexpr double ARM_INSTRUCTIONS_PER_PLAY_MAX = 700;
constexpr double WIZ_CYCLES_PER_INSTRUCTION = 1.5;
constexpr double WIZ_HZ = 533e6;

double wiz_seconds(long long plays, double instructions_per_play)
{
    return plays * instructions_per_play * WIZ_CYCLES_PER_INSTRUCTION / WIZ_HZ;
}

// play, counted or bare.
long long play_calls;
int (*real_play)(int, int*);

int counted_play(int side, int* move)
{
    play_calls++;
    return real_play(side, move);
}

// The game's operations for the position's rule set, with play counted
// when asked.
SearchCallbacks callbacks_for(const BenchPosition& p, bool counted)
{
    SearchCallbacks c = search_model_operations(p.rules);
    real_play = c.play;
    if (counted)
        c.play = counted_play;
    return c;
}

// The exact model's operations, with play counted when asked.
SearchCallbacks exact_callbacks(bool counted)
{
    SearchCallbacks c = exact_model_operations();
    real_play = c.play;
    if (counted)
        c.play = counted_play;
    return c;
}

using Root = int* (*)(const SearchCallbacks*, int, int);

// The position into the game, under rules, and into the model searched.
void load(const BenchPosition& p, int rules, bool exact)
{
    game = GameContext{};
    for (int k = 0; k < PIT_COUNT; k++)
        game.pits[k] = p.pits[k];
    game.game_rules = rules;
    game.to_move = p.to_move;
    forget_moves();
    forget_positions();
    if (exact)
        setup_exact_board();
    else
        setup_search_board();
}

// The traditional rule set beside a position's own.
int traditional(int rules)
{
    return rules == RULES_AWARI ? RULES_OWARE : RULES_KALAH;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Measure {
    long long plays;   // of one search
    double seconds;    // mean time of one search
};

// One search as the game runs it: the full width through the operations
// handed to it, the pruned searches over the model's operations called
// directly.
void search_as_game(Root root, const SearchCallbacks* bare, const BenchPosition& p, int rules, bool exact,
                    int level)
{
    load(p, rules, exact);
    if (exact)
        exact_best_move(p.to_move, level);
    else if (root == search_best_move)
        search_model_best_move(rules, p.to_move, level);
    else
        root(bare, p.to_move, level);
}

// The play calls of one search, counted through the operations, and its
// time as the game runs it, repeated for at least a tenth of a second. The
// exact model plays the position under rules; the first model under its
// own.
Measure measure(Root root, const BenchPosition& p, int level, bool exact = false, int rules = -1)
{
    if (!exact)
        rules = p.rules;
    const SearchCallbacks counted = exact ? exact_callbacks(true) : callbacks_for(p, true);
    load(p, rules, exact);
    play_calls = 0;
    root(&counted, p.to_move, level);
    Measure m{play_calls, 0};
    const SearchCallbacks bare = exact ? exact_callbacks(false) : callbacks_for(p, false);
    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    do {
        search_as_game(root, &bare, p, rules, exact, level);
        runs++;
    } while (seconds_since(start) < 0.1);
    m.seconds = seconds_since(start) / runs;
    return m;
}

void print_time(double seconds)
{
    if (seconds < 0.001)
        printf(" %.1f µs |", seconds * 1e6);
    else if (seconds < 1)
        printf(" %.1f ms |", seconds * 1e3);
    else
        printf(" %.2f s |", seconds);
}

int run_one(const char* search, int position, int level, int repeat)
{
    // Positions past the last name it under its traditional rule set, for
    // the exact model.
    const bool exact = !strcmp(search, "exact");
    if (position < 0 || position >= (exact ? 2 : 1) * POSITION_COUNT ||
        (strcmp(search, "full") && strcmp(search, "pruned") && !exact)) {
        fprintf(stderr, "--one full|pruned POSITION (0..%d) LEVEL REPEAT\n"
                        "--one exact POSITION (0..%d, from %d under Oware or Kalah) LEVEL REPEAT\n",
                POSITION_COUNT - 1, 2 * POSITION_COUNT - 1, POSITION_COUNT);
        return 2;
    }
    const Root root = strcmp(search, "full") ? search_best_move : full_width_best_move;
    const BenchPosition& p = positions[position % POSITION_COUNT];
    const int rules = position < POSITION_COUNT ? p.rules : traditional(p.rules);
    SearchCallbacks callbacks = exact ? exact_callbacks(true) : callbacks_for(p, true);
    load(p, rules, exact);
    play_calls = 0;
    root(&callbacks, p.to_move, level);
    printf("%lld\n", play_calls);
    callbacks = exact ? exact_callbacks(false) : callbacks_for(p, false);
    for (int r = 0; r < repeat; r++)
        search_as_game(root, &callbacks, p, rules, exact, level);
    return 0;
}

// ---- Positions reached in play ------------------------------------------------------
// Random games of every rule set from 3 to 8 stones a pit, a position kept
// every fifth move: the searches' costs vary with the position far more
// than from one start to another.
struct PlayPosition {
    int rules, stones, moves, to_move;
    int pits[PIT_COUNT];
};

int collect_play_positions(int games, PlayPosition* out, int room)
{
    int n = 0;
    unsigned seed = 1;
    for (int rules = GAME_RULES_MIN; rules <= GAME_RULES_MAX; rules++)
        for (int stones = 3; stones <= 8; stones++)
            for (int g = 0; g < games; g++) {
                game = GameContext{};
                game.game_rules = rules;
                game.init_stones = stones;
                new_game();
                srand(seed++);
                for (int moves = 0; moves < 200 && !no_legal_move(); moves++) {
                    if (moves % 5 == 0 && n < room && search_board_fits()) {
                        PlayPosition& p = out[n++];
                        p = PlayPosition{rules, stones, moves, game.to_move, {}};
                        for (int k = 0; k < PIT_COUNT; k++)
                            p.pits[k] = game.pits[k];
                    }
                    do
                        game.cursor[game.to_move] = rand() % COLUMNS;
                    while (!play_cursor_move());
                }
            }
    return n;
}

// The game's position as the computer finds it there (the record afresh).
void load_play_position(const PlayPosition& p)
{
    game = GameContext{};
    game.game_rules = p.rules;
    game.init_stones = p.stones;
    new_game();
    int stones = 0;
    for (int k = 0; k < PIT_COUNT; k++)
        stones += game.pits[k] = p.pits[k];
    const int rest = stones < 48 ? 48 - stones : 0;   // as mancala_one_search sets them
    game.store[SOUTH] = rest / 2;
    game.store[NORTH] = rest - rest / 2;
    game.to_move = p.to_move;
    forget_positions();
}

// The plays of the game's search at level from the game's position, and
// the instructions a play it costs on the Wiz.
long long plays_at_level(int level, double& per_play)
{
    const int rules = game.game_rules;
    if (level == LEVEL_MAX) {
        setup_exact_board();
        max_best_move(MAX_PLAYS);
        per_play = ARM_INSTRUCTIONS_PER_PLAY_MAX;
        return max_report.plays;
    }
    SearchCallbacks counted;
    if (uses_exact_model(rules, level)) {
        counted = exact_callbacks(true);
        setup_exact_board();
        per_play = rules == RULES_OWARE ? ARM_INSTRUCTIONS_PER_PLAY_EXACT_OWARE : ARM_INSTRUCTIONS_PER_PLAY_EXACT;
    } else {
        counted = search_model_operations(rules);
        real_play = counted.play;
        counted.play = counted_play;
        setup_search_board();
        per_play = ARM_INSTRUCTIONS_PER_PLAY_PRUNED;
    }
    play_calls = 0;
    search_best_move(&counted, game.to_move, level);
    return play_calls;
}

// The slowest search of every level from the positions reached in play,
// each with the command that counts its instructions on the Wiz build.
void slowest_in_play(int games)
{
    static PlayPosition found[20000];
    const int n = collect_play_positions(games, found, 20000);
    printf("\nThe slowest search of each level from %d positions reached in random games (%d a rule set and "
           "number of stones, 3 to 8, a position every fifth move):\n\n",
           n, games);
    printf("| level | rules | stones | moves in | stones left | play calls | Wiz (est.) | count it on the Wiz build |\n");
    printf("|--:|---|--:|--:|--:|--:|--:|---|\n");
    for (int level = LEVEL_MIN; level <= LEVEL_MAX; level++) {
        double most = 0;
        long long most_plays = 0;
        int at = -1;
        for (int i = 0; i < n; i++) {
            load_play_position(found[i]);
            double per_play = 0;
            const long long plays = plays_at_level(level, per_play);
            const double wiz = wiz_seconds(plays, per_play);
            if (wiz > most) {
                most = wiz;
                most_plays = plays;
                at = i;
            }
        }
        const PlayPosition& p = found[at];
        int left = 0;
        for (int pit : p.pits)
            left += pit;
        char name[8];
        snprintf(name, sizeof name, level == LEVEL_MAX ? "Max" : "%d", level);
        printf("| %s | %s | %d | %d | %d | %lld | %.3f s | `tools/bench/wiz-search %d %d %d", name,
               game_rules_name(p.rules), p.stones, p.moves, left, most_plays, most, p.rules, level, p.to_move);
        for (int pit : p.pits)
            printf(" %d", pit);
        printf("` |\n");
        fflush(stdout);
    }
}

// What each part of Max's search earns: the plays of a search to DEPTH by
// the table's search (max_value), from every benchmark position under the
// traditional rule set beside its own, with all parts on and with each
// left out in turn.
int max_parts(int depth)
{
    struct Variant {
        const char* name;
        MaxTuning tuning;
    };
    const Variant variants[] = {
        {"all parts", MaxTuning{}},
        {"no table", MaxTuning{false, 1, true, true, true}},
        {"table from depth 2", MaxTuning{true, 2, true, true, true}},
        {"no trial plays", MaxTuning{true, 1, false, true, true}},
        {"no killers", MaxTuning{true, 1, true, false, true}},
        {"no history", MaxTuning{true, 1, true, true, false}},
    };
    printf("| search to depth %d | Oware plays | Kalah plays |\n|---|--:|--:|\n", depth);
    for (const Variant& v : variants) {
        max_tuning = v.tuning;
        long long plays[2] = {0, 0};
        for (const BenchPosition& p : positions) {
            load(p, traditional(p.rules), true);
            max_value(depth);
            plays[p.rules == RULES_AWARI ? 0 : 1] += max_report.plays;
        }
        printf("| %s | %lld | %lld |\n", v.name, plays[0], plays[1]);
        fflush(stdout);
    }
    max_tuning = MaxTuning{};
    return 0;
}

// Max from every position reached in play, timed here; the count slowest.
int max_slowest(int count, int games)
{
    static PlayPosition found[20000];
    const int n = collect_play_positions(games, found, 20000);
    struct Timed {
        double seconds;
        int at;
    };
    static Timed timed[20000];
    for (int i = 0; i < n; i++) {
        load_play_position(found[i]);
        const auto start = std::chrono::steady_clock::now();
        setup_exact_board();
        max_best_move(MAX_PLAYS);
        timed[i] = Timed{seconds_since(start), i};
    }
    std::sort(timed, timed + n, [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
    printf("The %d slowest Max searches of %d positions reached in play (tables for Awari %d, Oware %d stones):\n\n",
           count, n, endgame_reach(RULES_AWARI), endgame_reach(RULES_OWARE));
    printf("| rules | stones | moves in | stones left | here | count it on the Wiz build |\n|---|--:|--:|--:|--:|---|\n");
    for (int k = 0; k < count && k < n; k++) {
        const PlayPosition& p = found[timed[k].at];
        int left = 0;
        for (int pit : p.pits)
            left += pit;
        printf("| %s | %d | %d | %d | %.1f ms | `tools/bench/wiz-search %d %d %d", game_rules_name(p.rules), p.stones,
               p.moves, left, 1000 * timed[k].seconds, p.rules, LEVEL_MAX, p.to_move);
        for (int pit : p.pits)
            printf(" %d", pit);
        printf("` |\n");
    }
    return 0;
}

// Max within the tables' reach: its column against the table's rating, from
// positions reached in random Awari and Oware games of 3 to 8 stones a pit.
int endgame_check(int wanted)
{
    if (endgame_reach(RULES_AWARI) < 0 || endgame_reach(RULES_OWARE) < 0) {
        fprintf(stderr, "--endgame-check needs both tables (--tables DIR)\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int checked = 0, not_best = 0, at_once = 0;
    unsigned seed = 1;
    while (checked < wanted) {
        const int rules = seed % 2 ? RULES_AWARI : RULES_OWARE;
        game = GameContext{};
        game.game_rules = rules;
        game.init_stones = 3 + static_cast<int>(seed / 2 % 6);
        new_game();
        srand(seed++);
        for (int moves = 0; moves < 400 && !no_legal_move() && checked < wanted; moves++) {
            const Board b = board_of_game();
            if (endgame_share(b) >= 0) {
                setup_exact_board();
                const int* move = max_best_move(MAX_PLAYS);
                checked++;
                at_once += max_report.depth == 0;
                if (!move || endgame_move_share(b, *move) != endgame_best_share(b))
                    not_best++;
            }
            do
                game.cursor[game.to_move] = rand() % COLUMNS;
            while (!play_cursor_move());
        }
    }
    printf("%d positions within the endgame tables (Awari %d, Oware %d stones), reached in random games: "
           "Max's column rated best by the table in %d, not in %d; %d played at once as the only such move; "
           "%.0f s.\n",
           checked, endgame_reach(RULES_AWARI), endgame_reach(RULES_OWARE), checked - not_best, not_best, at_once,
           seconds_since(start));
    return not_best == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && !strcmp(argv[1], "--one"))
        return run_one(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    int max_level = LEVEL_FIRST_MODEL_MAX;
    long long budget = 400000000;
    int play_games = 3, slowest_count = 0, check = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--tables")) {
            if (chdir(argv[i + 1]) != 0 || load_endgame_tables() != 2)
                return 1;
        } else if (!strcmp(argv[i], "--max-slowest")) {
            slowest_count = atoi(argv[i + 1]);
        } else if (!strcmp(argv[i], "--endgame-check")) {
            check = atoi(argv[i + 1]);
        } else if (!strcmp(argv[i], "--max-level"))
            max_level = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--budget"))
            budget = atoll(argv[i + 1]);
        else if (!strcmp(argv[i], "--play-games"))
            play_games = atoi(argv[i + 1]);
    }
    if (argc == 3 && !strcmp(argv[1], "--max-parts"))
        return max_parts(atoi(argv[2]));
    if (slowest_count > 0)
        return max_slowest(slowest_count, play_games);
    if (check > 0)
        return endgame_check(check);
    if (play_games < 0) {   // the positions reached in play alone
        slowest_in_play(-play_games);
        return 0;
    }
    printf("Wiz estimate: %.0f ARM instructions a play call (full width), %.0f (pruned), "
           "%.1f cycles each at %.0f MHz.\n\n",
           ARM_INSTRUCTIONS_PER_PLAY_FULL, ARM_INSTRUCTIONS_PER_PLAY_PRUNED,
           WIZ_CYCLES_PER_INSTRUCTION, WIZ_HZ / 1e6);
    printf("| rules | stones | position | level | full width: play calls | time | Wiz |"
           " pruned: play calls | time | Wiz | fewer play calls | faster |\n");
    printf("|---|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    const auto run_start = std::chrono::steady_clock::now();
    double least_ratio_at_start = 0, most_wiz = 0;
    const BenchPosition* most_wiz_at = nullptr;
    int most_wiz_level = 0;
    for (const BenchPosition& p : positions) {
        const char* rules = game_rules_name(p.rules);
        long long previous = 0, before_previous = 0;
        for (int level = 1; level <= max_level; level++) {
            printf("| %s | %d | %s | %d |", rules, p.stones, p.name, level);
            // The next row grows by about the ratio of the last two.
            Measure full{0, 0};
            if (before_previous > 0 && previous * previous / before_previous > budget) {
                printf(" left out | | |");
            } else {
                full = measure(full_width_best_move, p, level);
                printf(" %lld |", full.plays);
                print_time(full.seconds);
                print_time(wiz_seconds(full.plays, ARM_INSTRUCTIONS_PER_PLAY_FULL));
                before_previous = previous;
                previous = full.plays;
            }
            const Measure pruned = measure(search_best_move, p, level);
            const double wiz = wiz_seconds(pruned.plays, ARM_INSTRUCTIONS_PER_PLAY_PRUNED);
            printf(" %lld |", pruned.plays);
            print_time(pruned.seconds);
            print_time(wiz);
            if (full.plays > 0) {
                const double ratio = double(full.plays) / double(pruned.plays);
                printf(" %.1f× | %.1f× |\n", ratio, full.seconds / pruned.seconds);
                if (level == LEVEL_FIRST_MODEL_MAX && !strcmp(p.name, "start") &&
                    (least_ratio_at_start == 0 || ratio < least_ratio_at_start))
                    least_ratio_at_start = ratio;
            } else {
                printf(" | |\n");
            }
            if (wiz > most_wiz) {
                most_wiz = wiz;
                most_wiz_at = &p;
                most_wiz_level = level;
            }
            fflush(stdout);
        }
    }
    printf("\nLevel %d from the start: at least %.0f× fewer play calls than full width.\n",
           LEVEL_FIRST_MODEL_MAX, least_ratio_at_start);
    if (most_wiz_at)
        printf("Slowest pruned search on the Wiz (estimated): %.3f s (%s, %d stones, %s, level %d).\n",
               most_wiz, game_rules_name(most_wiz_at->rules),
               most_wiz_at->stones, most_wiz_at->name, most_wiz_level);
    // The exact model at the deepest level, from every position under its
    // own rule set and under the traditional one.
    printf("\nThe exact model at level %d (%.0f ARM instructions a play call, %.0f under Oware):\n\n",
           LEVEL_FIXED_MAX, ARM_INSTRUCTIONS_PER_PLAY_EXACT, ARM_INSTRUCTIONS_PER_PLAY_EXACT_OWARE);
    printf("| position (--one exact) | rules | stones | position | play calls | time | Wiz |\n");
    printf("|--:|---|--:|---|--:|--:|--:|\n");
    double most_exact = 0;
    int most_exact_at = 0;
    for (int i = 0; i < 2 * POSITION_COUNT; i++) {
        const BenchPosition& p = positions[i % POSITION_COUNT];
        const int rules = i < POSITION_COUNT ? p.rules : traditional(p.rules);
        const Measure m = measure(search_best_move, p, LEVEL_FIXED_MAX, true, rules);
        const double wiz = wiz_seconds(m.plays, rules == RULES_OWARE ? ARM_INSTRUCTIONS_PER_PLAY_EXACT_OWARE
                                                                     : ARM_INSTRUCTIONS_PER_PLAY_EXACT);
        printf("| %d | %s | %d | %s | %lld |", i, game_rules_name(rules), p.stones, p.name, m.plays);
        print_time(m.seconds);
        print_time(wiz);
        printf("\n");
        fflush(stdout);
        if (wiz > most_exact) {
            most_exact = wiz;
            most_exact_at = i;
        }
    }
    const BenchPosition& slowest = positions[most_exact_at % POSITION_COUNT];
    printf("\nSlowest level-%d search of the exact model on the Wiz (estimated): %.3f s (%s, %d stones, %s), "
           "inside the %.1f s pause: %s.\n",
           LEVEL_FIXED_MAX, most_exact,
           game_rules_name(most_exact_at < POSITION_COUNT ? slowest.rules : traditional(slowest.rules)),
           slowest.stones, slowest.name, CPU_PAUSE_US / 1e6, most_exact < CPU_PAUSE_US / 1e6 ? "yes" : "NO");
    slowest_in_play(play_games);
    printf("The whole run took %.0f s.\n", seconds_since(run_start));
    return 0;
}
