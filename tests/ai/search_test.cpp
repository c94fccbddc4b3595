// The game-tree search: the pruned search held against the full-width one on
// thousands of reachable positions, the play-count fingerprints of both, the
// values they give (extra turns, finished lines, the pruned one's window),
// the random tie-break at the root and the binding of the rule set.
#include "ai/ai.h"
#include "core/core.h"
#include "search_internals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Row = std::array<int, 6>;

// Puts a position (frame rows, stores 0) into frame 0 and links the lists.
void load(const Row& south, const Row& north)
{
    setup_search_board();
    for (int k = 0; k < 6; k++) {
        search_frames[0].row[SOUTH][k] = static_cast<int8_t>(south[k]);
        search_frames[0].row[NORTH][k] = static_cast<int8_t>(north[k]);
    }
}

// A new game's start: no moves played, so the search starts without
// remembered replies, whatever ran before.
void load_start(int stones)
{
    game = GameContext{};
    forget_moves();
    for (int& pit : game.pits)
        pit = stones;
    setup_search_board();
}

// The two roots; every behaviour of the root holds for both.
using Root = int* (*)(const SearchCallbacks*, int, int);
struct NamedRoot {
    const char* name;
    Root root;
};
const NamedRoot roots[] = {{"full width", full_width_best_move}, {"pruned", search_best_move}};

// The real operations (the game's ordering included), with play and evaluate
// counted.
long play_calls = 0;
long evaluate_calls = 0;
int (*real_play)(int, int*) = search_play_awari;

int counted_play(int side, int* move)
{
    play_calls++;
    return real_play(side, move);
}

int counted_evaluate(int side)
{
    evaluate_calls++;
    return search_evaluate(side);
}

const SearchCallbacks* counting(int rules)
{
    static SearchCallbacks callbacks;
    callbacks = search_model_operations(rules);
    real_play = callbacks.play;
    callbacks.play = counted_play;
    callbacks.evaluate = counted_evaluate;
    play_calls = 0;
    evaluate_calls = 0;
    return &callbacks;
}

int index_of(const int* move)
{
    return move ? *move : -1;
}

// The play calls of a search from the start, South to move: a change to
// either search's order of work shows here. The full-width counts are those
// of every move searched to the full depth.
TEST(Search, PlayCountFingerprintsFromTheStart)
{
    struct Case {
        const char* search;
        Root root;
        int rules;
        int stones;
        std::vector<long> plays;   // for depths 1, 2, ...
    } cases[] = {
        {"full width", full_width_best_move, RULES_AWARI, 4,
         {6, 42, 232, 1246, 6465, 33797, 172954, 884368}},
        {"full width", full_width_best_move, RULES_MANCALA, 4,
         {6, 41, 226, 1168, 5858, 29091, 143521, 706576}},
        {"pruned", search_best_move, RULES_AWARI, 4,
         {6, 42, 106, 414, 920, 2023, 5192, 14616, 31947, 72131}},
        {"pruned", search_best_move, RULES_MANCALA, 4,
         {6, 31, 77, 100, 264, 371, 758, 1657, 3738, 6353}},
        {"pruned", search_best_move, RULES_AWARI, 8,
         {6, 42, 108, 321, 926, 2118, 4734, 11425, 25124, 58034}},
        {"pruned", search_best_move, RULES_MANCALA, 8,
         {6, 42, 108, 353, 683, 3823, 11470, 28255, 53967, 115506}},
    };
    for (const Case& c : cases) {
        for (int d = 1; d <= int(c.plays.size()); d++) {
            load_start(c.stones);
            const SearchFrame root = search_frames[0];
            const SearchCallbacks* callbacks = counting(c.rules);
            const int* move = c.root(callbacks, SOUTH, d);
            EXPECT_EQ(play_calls, c.plays[d - 1])
                << c.search << ", rules " << c.rules << ", " << c.stones << " stones, depth " << d;
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(search_top, 0);
            EXPECT_EQ(memcmp(&search_frames[0], &root, sizeof root), 0);
        }
    }
}

// Positions reached by random legal moves of the game from a new game; at
// each, searches of rising depth, full width and pruned, from the same seed.
// Both must choose the same move and leave rand() at the same place. The
// depth rises while the full-width search stays cheap, so the opening is
// searched to about 6 plies and the end of a game to 10.
void no_step() {}

TEST(PrunedSearch, ChoosesAsTheFullWidthSearchWithTheSameDraws)
{
    set_animation_step(no_step);
    const long budget = 40000;   // full-width play calls of the deepest search at a position
    std::mt19937 random(20240917u);
    int cases = 0, deep_cases = 0, cases_with_draws = 0;
    for (int trial = 0; trial < 1600 && !HasFailure(); trial++) {
        game = GameContext{};
        game.game_rules = trial % 2;
        game.init_stones = 4 + static_cast<int>(random() % 5);
        new_game();
        const int moves = static_cast<int>(random() % 70);
        for (int k = 0; k < moves && !no_legal_move(); k++) {
            do
                game.cursor[game.to_move] = static_cast<int>(random() % COLUMNS);
            while (!play_cursor_move());
        }
        if (!search_board_fits())
            continue;
        int pits[PIT_COUNT];
        std::copy(game.pits, game.pits + PIT_COUNT, pits);
        const std::string where = "trial " + std::to_string(trial) + ", rules " +
                                  std::to_string(game.game_rules) + ", " +
                                  std::to_string(moves) + " moves";
        for (int depth = 1; depth <= LEVEL_FIXED_MAX; depth++) {
            const unsigned seed = static_cast<unsigned>(trial * 16 + depth);
            // The draws a search may make, from the seed.
            srand(seed);
            int draws[8];
            for (int& d : draws)
                d = rand();
            struct Outcome {
                int move;
                int next_draw;
                long plays;
            } outcome[3];
            // The two roots over the counted operations, then the game's
            // search over the operations called directly.
            for (int r = 0; r < 3; r++) {
                std::copy(pits, pits + PIT_COUNT, game.pits);
                setup_search_board();
                srand(seed);
                const int* move = r < 2 ? roots[r].root(counting(game.game_rules), game.to_move, depth)
                                        : run_search(game.to_move, depth);
                outcome[r] = {index_of(move), rand(), play_calls};
            }
            const int* used = std::find(draws, draws + 8, outcome[0].next_draw);
            ASSERT_LT(used, draws + 7) << where;
            EXPECT_EQ(outcome[1].move, outcome[0].move) << where << ", depth " << depth;
            EXPECT_EQ(outcome[1].next_draw, outcome[0].next_draw)
                << where << ", depth " << depth << ": the full-width search drew "
                << used - draws << " times";
            EXPECT_LE(outcome[1].plays, outcome[0].plays) << where << ", depth " << depth;
            EXPECT_EQ(outcome[2].move, outcome[0].move) << where << ", depth " << depth << ", the game's search";
            EXPECT_EQ(outcome[2].next_draw, outcome[0].next_draw) << where << ", depth " << depth << ", the game's search";
            cases++;
            cases_with_draws += used != draws;
            deep_cases += depth >= 9;
            if (outcome[0].plays * 5 > budget)
                break;
        }
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 5000);
    EXPECT_GT(cases_with_draws, 1000);
    EXPECT_GT(deep_cases, 200);
}

// The exact model: from positions of random games of every rule set, the
// pruned search chooses as its own full-width search with the same draws;
// the hint's root (no draws) takes the first move of the full width's best
// value; every move either gives is legal in the game.
long exact_plays = 0;
int counted_exact_play(int side, int* move)
{
    exact_plays++;
    return exact_play(side, move);
}

TEST(ExactSearch, ChoosesAsItsFullWidthSearch)
{
    set_animation_step(no_step);
    SearchCallbacks ops = exact_model_operations();
    ops.play = counted_exact_play;
    SearchCallbacks unordered = ops;
    unordered.order = nullptr;
    const long budget = 30000;
    std::mt19937 random(26);
    int cases = 0, cases_with_draws = 0, first_best_cases = 0;
    for (int trial = 0; trial < 1200 && !HasFailure(); trial++) {
        game = GameContext{};
        game.game_rules = trial % 4;
        game.init_stones = 4 + static_cast<int>(random() % 5);
        new_game();
        const int moves = static_cast<int>(random() % 80);
        for (int k = 0; k < moves && !no_legal_move(); k++) {
            do
                game.cursor[game.to_move] = static_cast<int>(random() % COLUMNS);
            while (!play_cursor_move());
        }
        if (no_legal_move())
            continue;
        const std::string where = "trial " + std::to_string(trial) + ", rules " + std::to_string(game.game_rules);
        for (int depth = 1; depth <= LEVEL_FIXED_MAX; depth++) {
            const unsigned seed = static_cast<unsigned>(trial * 16 + depth);
            srand(seed);
            const int first_draw = rand();
            int chosen[2], next_draw[2];
            long plays[2];
            const NamedRoot* r = roots;
            for (int k = 0; k < 2; k++) {
                setup_exact_board();
                srand(seed);
                exact_plays = 0;
                const int* move = r[k].root(&ops, game.to_move, depth);
                chosen[k] = index_of(move);
                next_draw[k] = rand();
                plays[k] = exact_plays;
                EXPECT_TRUE(is_legal_pit(chosen[k])) << where << ", depth " << depth;
                EXPECT_EQ(search_top, 0);
            }
            EXPECT_EQ(chosen[1], chosen[0]) << where << ", depth " << depth;
            EXPECT_EQ(next_draw[1], next_draw[0]) << where << ", depth " << depth;
            // The game's search, over the operations called directly.
            setup_exact_board();
            srand(seed);
            EXPECT_EQ(index_of(exact_best_move(game.to_move, depth)), chosen[0]) << where << ", depth " << depth;
            EXPECT_EQ(rand(), next_draw[0]) << where << ", depth " << depth;
            cases++;
            cases_with_draws += next_draw[0] != first_draw;
            // The first best move: the full width's choice with no ties
            // broken, which rand() replaces only when drawn odd.
            if (plays[0] * 3 < budget) {
                setup_exact_board();
                srand(seed);
                const int first = index_of(search_first_best_move(&ops, game.to_move, depth));
                EXPECT_EQ(rand(), first_draw) << "the first best draws nothing";
                setup_exact_board();
                EXPECT_EQ(index_of(exact_first_best_move(game.to_move, depth)), first) << where << ", depth " << depth;
                // Each root move's full-width value (negamax runs on the
                // operations a root stored last), the first of the best kept.
                setup_exact_board();
                full_width_best_move(&unordered, game.to_move, 1);
                int count = 0;
                int** list = exact_generate(game.to_move, count);
                int values_first = -1, best = SEARCH_VALUE_MIN;
                for (int k = 0; k < count; k++) {
                    const int v = negamax(game.to_move, list[k], depth - 1);
                    if (v > best) {
                        best = v;
                        values_first = *list[k];
                    }
                }
                EXPECT_EQ(first, values_first) << where << ", depth " << depth;
                first_best_cases++;
            }
            if (plays[0] * 5 > budget)
                break;
        }
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 5000);
    EXPECT_GT(cases_with_draws, 500);
    EXPECT_GT(first_best_cases, 3000);
}

// The pruned value of a move is exact inside its window and a bound on the
// exact (full-width) value outside it, from random windows around it.
TEST(PrunedSearch, ValuesAreExactInsideTheWindowAndBoundsOutside)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 400 && !HasFailure(); trial++) {
        const int rules = trial % 2;
        Row south, north;
        for (int k = 0; k < 6; k++) {
            south[k] = static_cast<int>(random() % 7);
            north[k] = static_cast<int>(random() % 7);
        }
        load(south, north);
        search_best_move(counting(rules), SOUTH, 1);   // stores the callbacks
        const int depth = static_cast<int>(random() % 6);
        for (int m = 0; m < 6; m++) {
            if (south[m] == 0)
                continue;
            int move = m;
            const int exact = negamax(SOUTH, &move, depth);
            const int alpha = exact - 3 + static_cast<int>(random() % 7);
            const int beta = alpha + 1 + static_cast<int>(random() % 4);
            const int v = alphabeta(SOUTH, &move, depth, alpha, beta);
            SCOPED_TRACE("trial " + std::to_string(trial) + ", move " + std::to_string(m) +
                         ", window (" + std::to_string(alpha) + ", " + std::to_string(beta) +
                         "), exact " + std::to_string(exact));
            if (v <= alpha)
                EXPECT_GE(v, exact);
            else if (v >= beta)
                EXPECT_LE(v, exact);
            else
                EXPECT_EQ(v, exact);
            EXPECT_EQ(alphabeta(SOUTH, &move, depth, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX), exact);
            EXPECT_EQ(search_top, 0);
        }
    }
}

TEST(Search, ExtraTurnIsValuedWithoutNegation)
{
    // South: index 0 holds 1 stone (into the store: South moves again),
    // index 3 holds 2 (ends in empty index 1, facing North's 5 stones).
    const Row south = {1, 0, 0, 2, 0, 0};
    const Row north = {1, 0, 1, 0, 5, 0};
    for (const NamedRoot& r : roots) {
        SCOPED_TRACE(r.name);
        // Level 1: the capture (6) beats the single stone in the store (1).
        load(south, north);
        EXPECT_EQ(index_of(r.root(counting(RULES_MANCALA), SOUTH, 1)), 3);

        // Level 2: the store move is worth its own best follow-up, the
        // capture: 1 + 6 = 7 for South. The capture first is worth 6 less
        // North's best reply, its index 0 into its store (1): 5.
        load(south, north);
        EXPECT_EQ(index_of(r.root(counting(RULES_MANCALA), SOUTH, 2)), 0);
    }
    int store_move = 0, capture_move = 3;
    EXPECT_EQ(negamax(SOUTH, &store_move, 1), 7);
    EXPECT_EQ(negamax(SOUTH, &capture_move, 1), 5);
    EXPECT_EQ(alphabeta(SOUTH, &store_move, 1, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX), 7);
    EXPECT_EQ(alphabeta(SOUTH, &capture_move, 1, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX), 5);
    EXPECT_EQ(search_top, 0);
}

TEST(Search, FinishedLineIsValuedAtOnceWhateverDepthRemains)
{
    // Awari, North's row empty. Index 5 stays in South's row and leaves North
    // without stones: one play, then the sweep gives South its two stones.
    load({1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0});
    search_best_move(counting(RULES_AWARI), SOUTH, 1);   // stores the callbacks
    int finishing = 5;
    for (bool pruned : {false, true}) {
        play_calls = evaluate_calls = 0;
        EXPECT_EQ(pruned ? alphabeta(SOUTH, &finishing, 6, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX)
                         : negamax(SOUTH, &finishing, 6),
                  2);
        EXPECT_EQ(play_calls, 1);
        EXPECT_EQ(evaluate_calls, 1);
    }
}

TEST(Search, LevelOneTakesTheLargestImmediateGain)
{
    // Awari: index 0 makes 3 at North's index 5 (3 stones); index 3's last
    // two stones make 3 there and 2 at index 4 (5 stones).
    for (const NamedRoot& r : roots) {
        load({1, 0, 0, 5, 0, 0}, {1, 0, 0, 0, 1, 2});
        EXPECT_EQ(index_of(r.root(counting(RULES_AWARI), SOUTH, 1)), 3) << r.name;
    }
    int m = 0;
    EXPECT_EQ(negamax(SOUTH, &m, 0), 3);
    m = 3;
    EXPECT_EQ(negamax(SOUTH, &m, 0), 5);
}

TEST(Search, NoMoveGivesNone)
{
    for (const NamedRoot& r : roots) {
        load({0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0});
        EXPECT_EQ(r.root(counting(RULES_AWARI), SOUTH, 3), nullptr) << r.name;
        EXPECT_EQ(play_calls, 0);
    }
}

TEST(Search, DepthBelowOneSearchesOnePly)
{
    for (const NamedRoot& r : roots) {
        for (int depth : {0, -3}) {
            load_start(4);
            EXPECT_NE(r.root(counting(RULES_MANCALA), SOUTH, depth), nullptr);
            EXPECT_EQ(play_calls, 6) << r.name << ", depth " << depth;
            EXPECT_EQ(search_top, 0);
        }
    }
}

// A tree of a single line: one move in every position. The search plays one
// move per ply, so the play calls count the plies it went down, and the
// deepest push tells how many frames it would need.
int line_top = 0, line_deepest = 0;
long line_plays = 0;
int line_slot = 0;
int* line_list[1] = {&line_slot};
void line_push()
{
    line_deepest = ++line_top > line_deepest ? line_top : line_deepest;
}
void line_pop() { --line_top; }
int** line_generate(int, int& count)
{
    count = 1;
    return line_list;
}
int line_play(int side, int*)
{
    line_plays++;
    return side ^ 1;
}
void line_unplay(int, int*) {}
int line_evaluate(int) { return 0; }

TEST(Search, DepthAboveTheFramesIsCutToTheDeepest)
{
    const SearchCallbacks line = {line_push, line_pop,      line_generate, line_play,
                                  line_unplay, line_evaluate, nullptr, nullptr};
    struct Case {
        int depth;
        int plies;
    } cases[] = {{1, 1},
                 {10, 10},
                 {SEARCH_DEPTH_MAX, SEARCH_DEPTH_MAX},
                 {SEARCH_DEPTH_MAX + 1, SEARCH_DEPTH_MAX},
                 {SEARCH_DEPTH_MAX + 5, SEARCH_DEPTH_MAX},
                 {1000, SEARCH_DEPTH_MAX}};
    for (const NamedRoot& r : roots) {
        for (const Case& c : cases) {
            line_top = line_deepest = 0;
            line_plays = 0;
            EXPECT_EQ(r.root(&line, SOUTH, c.depth), &line_slot);
            EXPECT_EQ(line_plays, c.plies) << r.name << ", depth " << c.depth;
            EXPECT_EQ(line_deepest, c.plies) << r.name << ", depth " << c.depth;
            EXPECT_LT(line_deepest, SEARCH_FRAMES);
            EXPECT_EQ(line_top, 0);
        }
    }
}

// ---- The tie-break --------------------------------------------------------------
// A tree of one ply whose root moves have given values: the engine is generic,
// so this tests the root's choice apart from any board.
std::vector<int> leaf_values;
int leaf_slots[6] = {0, 1, 2, 3, 4, 5};
int* leaf_list[6] = {&leaf_slots[0], &leaf_slots[1], &leaf_slots[2],
                     &leaf_slots[3], &leaf_slots[4], &leaf_slots[5]};
int leaf_played = -1;

void leaf_nothing() {}
int** leaf_generate(int, int& count)
{
    count = int(leaf_values.size());
    return count ? leaf_list : nullptr;
}
int leaf_play(int side, int* move)
{
    leaf_played = *move;
    return side ^ 1;
}
void leaf_unplay(int, int*) {}
int leaf_evaluate(int) { return leaf_values[leaf_played]; }

const SearchCallbacks leaf_tree = {leaf_nothing, leaf_nothing,  leaf_generate, leaf_play,
                                   leaf_unplay,  leaf_evaluate, nullptr, nullptr};

// The choice the root must make for the given values, with the draws that
// the generator will give from seed: the first move outright, a better one
// outright, an equal one on an odd draw. Also gives the number of draws.
int expected_choice(const std::vector<int>& values, unsigned seed, int* draws)
{
    srand(seed);
    int chosen = 0, best = values[0];
    *draws = 0;
    for (size_t k = 1; k < values.size(); k++) {
        if (values[k] > best) {
            chosen = int(k);
            best = values[k];
        } else if (values[k] == best) {
            ++*draws;
            if (rand() % 2 == 1)
                chosen = int(k);
        }
    }
    return chosen;
}

TEST(SearchTieBreak, FirstWinsOutrightLaterEqualsOnAnOddDraw)
{
    struct Case {
        std::vector<int> values;
        int draws;
    } cases[] = {
        {{5, 1, 0, -3}, 0},          // no tie: no draw at all
        {{-2, 7, 3, 7, 7, 1}, 2},    // ties only with the best so far
        {{4, 4, 4, 4, 4, 4}, 5},     // all equal
        {{1, 1, 9}, 1},              // a later better move wins outright
    };
    for (const NamedRoot& r : roots) {
        SCOPED_TRACE(r.name);
        for (const Case& c : cases) {
            leaf_values = c.values;
            std::vector<int> picks(c.values.size(), 0);
            for (unsigned seed = 1; seed <= 200; seed++) {
                int draws = 0;
                const int want = expected_choice(c.values, seed, &draws);
                ASSERT_EQ(draws, c.draws);
                const int after = rand();   // the draw that follows the search's
                srand(seed);
                const int* move = r.root(&leaf_tree, SOUTH, 1);
                ASSERT_NE(move, nullptr);
                EXPECT_EQ(*move, want) << "seed " << seed;
                EXPECT_EQ(rand(), after) << "one draw per exact tie, seed " << seed;
                picks[*move]++;
            }
            if (c.draws == 5) {
                // Over 200 seeds every move of an all-equal list is taken some time.
                for (size_t k = 0; k < picks.size(); k++)
                    EXPECT_GT(picks[k], 0) << k;
            }
        }
    }
}

TEST(SearchTieBreak, OpeningMovesAreAllEqualAtLevelOne)
{
    // From the start every Awari move gains nothing: five draws follow the
    // first move. In Mancala the four moves reaching the store tie at 1.
    struct Case {
        int rules;
        std::vector<int> values;
    } cases[] = {
        {RULES_AWARI, {0, 0, 0, 0, 0, 0}},
        {RULES_MANCALA, {1, 1, 1, 1, 0, 0}},
    };
    for (const NamedRoot& r : roots) {
        for (const Case& c : cases) {
            for (unsigned seed = 1; seed <= 10; seed++) {
                int draws = 0;
                const int want = expected_choice(c.values, seed, &draws);
                const int after = rand();
                load_start(4);
                srand(seed);
                EXPECT_EQ(index_of(r.root(counting(c.rules), SOUTH, 1)), want) << r.name;
                EXPECT_EQ(rand(), after) << r.name;
            }
        }
    }
}

TEST(RunSearch, BindsThePlayOfTheRuleSet)
{
    // Index 0 captures 2 under Awari but only reaches the store under
    // Mancala; index 3 captures 6 under Mancala and nothing under Awari.
    struct Case {
        int rules;
        int move;
    } cases[] = {{RULES_AWARI, 0}, {RULES_MANCALA, 3}, {5, 3}};
    for (const Case& c : cases) {
        game.game_rules = c.rules;
        load({1, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 5, 1});
        EXPECT_EQ(index_of(run_search(SOUTH, 1)), c.move) << c.rules;
        EXPECT_EQ(search_top, 0);
    }
    game.game_rules = RULES_AWARI;
}

}  // namespace
