// The game-tree search: its play-count fingerprint over both rule sets, the
// values it gives (extra turns, finished lines), the random tie-break at the
// root and the binding of the rule set.
#include "ai/ai.h"
#include "core/core.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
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

void load_start(int stones)
{
    game = GameContext{};
    for (int& pit : game.pits)
        pit = stones;
    setup_search_board();
}

// The real operations, with play and evaluate counted.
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
    real_play = rules == RULES_AWARI ? search_play_awari : search_play_mancala;
    callbacks = {search_push, search_pop, search_generate, counted_play, search_unplay,
                 counted_evaluate};
    play_calls = 0;
    evaluate_calls = 0;
    return &callbacks;
}

int index_of(const int* move)
{
    return move ? *move : -1;
}

TEST(Search, PlayCountFingerprintFromTheStart)
{
    struct Case {
        int rules;
        std::vector<long> plays;   // for depths 1, 2, ...
    } cases[] = {
        {RULES_AWARI, {6, 42, 232, 1246, 6465, 33797, 172954, 884368}},
        {RULES_MANCALA, {6, 41, 226, 1168, 5858, 29091, 143521, 706576}},
    };
    for (const Case& c : cases) {
        for (int d = 1; d <= int(c.plays.size()); d++) {
            load_start(4);
            const SearchFrame root = search_frames[0];
            const SearchCallbacks* callbacks = counting(c.rules);
            const int* move = search_best_move(callbacks, SOUTH, d);
            EXPECT_EQ(play_calls, c.plays[d - 1]) << "rules " << c.rules << " depth " << d;
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(search_top, 0);
            EXPECT_EQ(memcmp(&search_frames[0], &root, sizeof root), 0);
        }
    }
}

TEST(Search, ExtraTurnIsValuedWithoutNegation)
{
    // South: index 0 holds 1 stone (into the store: South moves again),
    // index 3 holds 2 (ends in empty index 1, facing North's 5 stones).
    const Row south = {1, 0, 0, 2, 0, 0};
    const Row north = {1, 0, 1, 0, 5, 0};

    // Level 1: the capture (6) beats the single stone in the store (1).
    load(south, north);
    EXPECT_EQ(index_of(search_best_move(counting(RULES_MANCALA), SOUTH, 1)), 3);

    // Level 2: the store move is worth its own best follow-up, the capture:
    // 1 + 6 = 7 for South. The capture first is worth 6 less North's best
    // reply, its index 0 into its store (1): 5.
    load(south, north);
    EXPECT_EQ(index_of(search_best_move(counting(RULES_MANCALA), SOUTH, 2)), 0);
    int store_move = 0, capture_move = 3;
    EXPECT_EQ(negamax(SOUTH, &store_move, 1), 7);
    EXPECT_EQ(negamax(SOUTH, &capture_move, 1), 5);
    EXPECT_EQ(search_top, 0);
}

TEST(Search, FinishedLineIsValuedAtOnceWhateverDepthRemains)
{
    // Awari, North's row empty. Index 5 stays in South's row and leaves North
    // without stones: one play, then the sweep gives South its two stones.
    load({1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0});
    search_best_move(counting(RULES_AWARI), SOUTH, 1);   // stores the callbacks
    play_calls = evaluate_calls = 0;
    int finishing = 5;
    EXPECT_EQ(negamax(SOUTH, &finishing, 6), 2);
    EXPECT_EQ(play_calls, 1);
    EXPECT_EQ(evaluate_calls, 1);
}

TEST(Search, LevelOneTakesTheLargestImmediateGain)
{
    // Awari: index 0 makes 3 at North's index 5 (3 stones); index 3's last
    // two stones make 3 there and 2 at index 4 (5 stones).
    load({1, 0, 0, 5, 0, 0}, {1, 0, 0, 0, 1, 2});
    EXPECT_EQ(index_of(search_best_move(counting(RULES_AWARI), SOUTH, 1)), 3);
    int m = 0;
    EXPECT_EQ(negamax(SOUTH, &m, 0), 3);
    m = 3;
    EXPECT_EQ(negamax(SOUTH, &m, 0), 5);
}

TEST(Search, NoMoveGivesNone)
{
    load({0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0});
    EXPECT_EQ(search_best_move(counting(RULES_AWARI), SOUTH, 3), nullptr);
    EXPECT_EQ(play_calls, 0);
}

TEST(Search, DepthBelowOneSearchesOnePly)
{
    for (int depth : {0, -3}) {
        load_start(4);
        EXPECT_NE(search_best_move(counting(RULES_MANCALA), SOUTH, depth), nullptr);
        EXPECT_EQ(play_calls, 6) << depth;
        EXPECT_EQ(search_top, 0);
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

TEST(Search, DepthAboveTheFramesIsCutToTwenty)
{
    const SearchCallbacks line = {line_push, line_pop, line_generate,
                                  line_play, line_unplay, line_evaluate};
    struct Case {
        int depth;
        int plies;
    } cases[] = {{1, 1}, {10, 10}, {20, 20}, {21, 20}, {25, 20}, {1000, 20}};
    for (const Case& c : cases) {
        line_top = line_deepest = 0;
        line_plays = 0;
        EXPECT_EQ(search_best_move(&line, SOUTH, c.depth), &line_slot);
        EXPECT_EQ(line_plays, c.plies) << "depth " << c.depth;
        EXPECT_EQ(line_deepest, c.plies) << "depth " << c.depth;
        EXPECT_LT(line_deepest, SEARCH_FRAMES);
        EXPECT_EQ(line_top, 0);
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

const SearchCallbacks leaf_tree = {leaf_nothing, leaf_nothing, leaf_generate,
                                   leaf_play,    leaf_unplay,  leaf_evaluate};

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
    for (const Case& c : cases) {
        leaf_values = c.values;
        std::vector<int> picks(c.values.size(), 0);
        for (unsigned seed = 1; seed <= 200; seed++) {
            int draws = 0;
            const int want = expected_choice(c.values, seed, &draws);
            ASSERT_EQ(draws, c.draws);
            const int after = rand();   // the draw that follows the search's
            srand(seed);
            const int* move = search_best_move(&leaf_tree, SOUTH, 1);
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
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 10; seed++) {
            int draws = 0;
            const int want = expected_choice(c.values, seed, &draws);
            const int after = rand();
            load_start(4);
            srand(seed);
            EXPECT_EQ(index_of(search_best_move(counting(c.rules), SOUTH, 1)), want);
            EXPECT_EQ(rand(), after);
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
