// Max's search: at a fixed depth its table gives the plain search's value
// (Oware's repetitions included) in the plain search's style, and the full
// width of its own style in any other; its choice on a budget is a best move
// of the depths it searched, the same whatever ran before, with no rand().
#include "ai/ai.h"
#include "core/core.h"
#include "search_internals.h"

#include "support/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace {

void no_step() {}

// Every rule set's Max in the plain search's style while it lives.
struct PlainStyles {
    MaxStyle kept[GAME_RULES_MAX + 1];
    PlainStyles()
    {
        std::copy(max_styles, max_styles + GAME_RULES_MAX + 1, kept);
        std::fill(max_styles, max_styles + GAME_RULES_MAX + 1, MaxStyle{});
    }
    ~PlainStyles() { std::copy(kept, kept + GAME_RULES_MAX + 1, max_styles); }
};

// The plain search: the exact model's full width, its plays counted.
long plain_plays = 0;
int counted_play(int side, int* move)
{
    plain_plays++;
    return exact_play(side, move);
}

SearchCallbacks plain_operations()
{
    SearchCallbacks ops = exact_model_operations();
    ops.play = counted_play;
    ops.order = nullptr;
    ops.cutoff = nullptr;
    return ops;
}

// The full-width value of the game's position for the side to move, depth
// moves deep: the best of its moves' values (negamax runs on the operations
// a root stored last).
int plain_value(int depth)
{
    static const SearchCallbacks ops = plain_operations();
    setup_exact_board();
    full_width_best_move(&ops, game.to_move, 1);
    plain_plays = 0;
    int count = 0;
    int** moves = exact_generate(game.to_move, count);
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        const int v = negamax(game.to_move, moves[k], depth - 1);
        if (v > best)
            best = v;
    }
    return best;
}

// The exact value of the game's move at pit for the side to move, by the
// pruned search with the full window (itself held against the full width).
int exact_move_value(int pit, int depth)
{
    static const SearchCallbacks ops = exact_model_operations();
    setup_exact_board();
    full_width_best_move(&ops, game.to_move, 1);
    int slot = pit;
    return alphabeta(game.to_move, &slot, depth - 1, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX);
}

int max_value_now(int depth)
{
    setup_exact_board();
    return max_value(depth);
}

// Random legal moves of the game.
void play_randomly(std::mt19937& random, int moves)
{
    for (int k = 0; k < moves && !no_legal_move(); k++) {
        do
            game.cursor[game.to_move] = static_cast<int>(random() % COLUMNS);
        while (!play_cursor_move());
    }
}

// The full width of a style from the current frame, depth half-plies deep:
// a move takes two, one that earns another turn the style's cost; a leaf is
// weighed as the style says; the last frame is a leaf.
int styled_value(const MaxStyle& style, int depth)
{
    ExactFrame& f = exact_frames[search_top];
    const int side = f.board.to_move;
    int count = 0;
    int** moves = f.over || depth <= 0 || search_top == SEARCH_FRAMES - 1 ? nullptr : exact_generate(side, count);
    if (!moves) {
        const int stores = exact_evaluate(side);
        int rows = 0;
        for (int c = 0; c < COLUMNS; c++)
            rows += f.board.pits[row_start(side) + c] - f.board.pits[row_start(side ^ 1) + c];
        return style.store_weight * stores + (f.over ? 0 : style.row_weight * rows);
    }
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        exact_push();
        plain_plays++;
        const int next = exact_play(side, moves[k]);
        const int v = next == side ? styled_value(style, depth - style.extra_turn_cost)
                                   : -styled_value(style, depth - 2);
        search_pop();
        if (v > best)
            best = v;
    }
    return best;
}

// The same by the pruned search with the full window, for deeper searches.
int pruned_value(int depth)
{
    static const SearchCallbacks ops = [] {
        SearchCallbacks o = exact_model_operations();
        o.play = counted_play;
        return o;
    }();
    setup_exact_board();
    full_width_best_move(&ops, game.to_move, 1);
    plain_plays = 0;
    int count = 0;
    int** moves = exact_generate(game.to_move, count);
    int best = SEARCH_VALUE_MIN;
    for (int k = 0; k < count; k++) {
        const int v = alphabeta(game.to_move, moves[k], depth - 1, SEARCH_VALUE_MIN, SEARCH_VALUE_MAX);
        if (v > best)
            best = v;
    }
    return best;
}

// A game of the trial's rule set, 3 to 8 stones a pit, played at random for
// fewer than most_moves moves; 0 when it has ended.
int random_game(std::mt19937& random, int trial, int most_moves)
{
    game = GameContext{};
    game.game_rules = trial % 4;
    game.init_stones = 3 + static_cast<int>(random() % 6);
    new_game();
    play_randomly(random, static_cast<int>(random() % most_moves));
    return !no_legal_move();
}

// Random legal moves of the game that capture nothing, while there are any.
void play_quietly(std::mt19937& random, int moves)
{
    for (int k = 0; k < moves && !no_legal_move(); k++) {
        int quiet[COLUMNS], count = 0;
        for (int c = 0; c < COLUMNS; c++) {
            const int pit = column_to_pit(c);
            Board b = board_of_game();
            if (is_legal_pit(pit) && !board_play(b, pit))
                quiet[count++] = c;
        }
        if (count == 0)
            return;
        game.cursor[game.to_move] = quiet[random() % count];
        play_cursor_move();
    }
}

// Positions a few quiet moves ahead, written into the record twice each
// (as if the game had been there twice since its last capture): a line
// that reaches one sees it a third time, and the game ends there.
void put_pending_repetitions(std::mt19937& random)
{
    Board b = board_of_game();
    const int moves = 1 + static_cast<int>(random() % 10);
    for (int k = 0; k < moves && !board_ended(b); k++) {
        const int first = row_start(b.to_move);
        const int pit = first + static_cast<int>(random() % COLUMNS);
        Board next = b;
        if (!board_legal_pit(b, pit) || board_play(next, pit))
            continue;
        b = next;
        if (random() % 3 == 0 || repetitions.end - repetitions.dropped + 2 > REPETITION_POSITIONS)
            continue;
        for (int times = 0; times < 2; times++) {
            SeenPosition& s = repetitions.seen[repetitions.end++ - repetitions.dropped];
            std::copy(b.pits, b.pits + PIT_COUNT, s.pits);
            s.to_move = b.to_move;
        }
    }
}

// Compares the two searches at rising depths while the plain one stays
// cheap; gives the number of depths compared.
int compare_at_rising_depths(const std::string& where, long budget, int deepest = SEARCH_DEPTH_MAX,
                             int (*plain_search)(int) = plain_value)
{
    int compared = 0;
    for (int depth = 1; depth <= deepest; depth++) {
        const int plain = plain_search(depth);
        EXPECT_EQ(max_value_now(depth), plain) << where << ", depth " << depth;
        compared++;
        if (plain_plays * 4 > budget || testing::Test::HasFailure())
            break;
    }
    return compared;
}

// From positions of random games of every rule set, 3 to 8 stones a pit,
// the table's search gives the full width's value at every depth compared
// (the table's entries of the shallower depths before it included).
TEST(MaxSearch, GivesThePlainSearchsValueAtEveryDepth)
{
    const PlainStyles plain;
    set_animation_step(no_step);
    std::mt19937 random(13);
    int cases = 0, deep_cases = 0;
    for (int trial = 0; trial < 400 && !HasFailure(); trial++) {
        if (!random_game(random, trial, 90))
            continue;
        const int compared = compare_at_rising_depths(
            "trial " + std::to_string(trial) + ", rules " + std::to_string(game.game_rules), 400000);
        cases += compared;
        deep_cases += compared >= 9;
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 2500);
    EXPECT_GT(deep_cases, 40);
}

// Oware endgames of 2 to 6 stones, set by hand, then played on at random
// without captures so that the record holds the positions since, half of
// them with positions a few moves ahead put in the record twice: searched
// deep enough, lines come back to the record's positions or to their own
// earlier ones (a lone stone goes round the board in 12 moves), and a third
// repetition ends the game there. The table's search must give the plain search's
// value, and does so again from the same position with the record started
// afresh, where the values often differ.
TEST(MaxSearch, KeepsTheLinesRepetitionsApartUnderOware)
{
    const PlainStyles plain;
    set_animation_step(no_step);
    std::mt19937 random(7);
    int cases = 0, deep_cases = 0, record_matters = 0;
    for (int trial = 0; trial < 400 && !HasFailure(); trial++) {
        Position at{RULES_OWARE, static_cast<int>(random() % 2), 0, Pits(PIT_COUNT, 0), {0, 0}};
        const int stones = 2 + static_cast<int>(random() % 5);
        for (int s = 0; s < stones; s++)
            at.pits[random() % PIT_COUNT]++;
        at.store[SOUTH] = (48 - stones) / 2;
        at.store[NORTH] = 48 - stones - at.store[SOUTH];
        set_position(at);
        play_quietly(random, static_cast<int>(random() % 30));
        if (trial % 2)
            put_pending_repetitions(random);
        if (no_legal_move())
            continue;
        const std::string where = "trial " + std::to_string(trial);
        const int compared = compare_at_rising_depths(where, 40000, 24, pruned_value);
        cases += compared;
        deep_cases += compared >= 13;
        const int with_record = pruned_value(compared);
        forget_positions();
        cases += compare_at_rising_depths(where + ", the record afresh", 40000, compared, pruned_value);
        record_matters += pruned_value(compared) != with_record;
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 8000);
    EXPECT_GT(deep_cases, 200);
    EXPECT_GT(record_matters, 15);
}

// On a budget: the move is the first best of the deepest depth finished,
// or of the unfinished one next where it beat that move; the search draws
// no rand(), and gives the same move and report again after other searches
// have filled the table and the killers.
TEST(MaxSearch, ChoosesABestMoveOfItsDeepestDepthTheSameEveryTime)
{
    const PlainStyles plain;
    set_animation_step(no_step);
    std::mt19937 random(5);
    int cases = 0, unfinished_choices = 0;
    for (int trial = 0; trial < 160 && !HasFailure(); trial++) {
        if (!random_game(random, trial, 60))
            continue;
        const std::string where = "trial " + std::to_string(trial) + ", rules " + std::to_string(game.game_rules);
        const int32_t budget = trial % 2 ? 3000 : 20000;
        srand(static_cast<unsigned>(trial));
        const int next_draw = rand();
        srand(static_cast<unsigned>(trial));
        setup_exact_board();
        const int* move = max_best_move(budget);
        EXPECT_EQ(rand(), next_draw) << where << ": no draws";
        ASSERT_NE(move, nullptr) << where;
        const int chosen = *move;
        const MaxReport report = max_report;
        EXPECT_TRUE(is_legal_pit(chosen)) << where;
        EXPECT_LE(report.plays, budget + 1) << where;
        // Again after a search of the start of another game.
        const GameContext kept = game;
        static RepetitionRecord kept_record;
        kept_record = repetitions;
        game.game_rules = (trial + 1) % 4;
        new_game();
        setup_exact_board();
        max_best_move(budget);
        game = kept;
        repetitions = kept_record;
        setup_exact_board();
        EXPECT_EQ(*max_best_move(budget), chosen) << where;
        EXPECT_EQ(max_report.depth, report.depth) << where;
        EXPECT_EQ(max_report.plays, report.plays) << where;
        EXPECT_EQ(max_report.value, report.value) << where;
        if (report.depth == 0)
            continue;
        // The exact values of every move at the depth finished and
        // at the next one.
        const int depth = report.depth;
        int count = 0;
        setup_exact_board();
        int** moves = exact_generate(game.to_move, count);
        int pits[6], at_depth[6], deeper[6];
        for (int k = 0; k < count; k++)
            pits[k] = *moves[k];
        int best = SEARCH_VALUE_MIN;
        for (int k = 0; k < count; k++) {
            at_depth[k] = exact_move_value(pits[k], depth);
            deeper[k] = exact_move_value(pits[k], depth + 1);
            if (at_depth[k] > best)
                best = at_depth[k];
        }
        const int c = static_cast<int>(std::find(pits, pits + count, chosen) - pits);
        ASSERT_LT(c, count) << where;
        if (at_depth[c] == best) {
            cases++;
            continue;
        }
        bool beat_a_best = false;
        for (int k = 0; k < count; k++)
            beat_a_best = beat_a_best || (at_depth[k] == best && deeper[c] > deeper[k]);
        EXPECT_TRUE(beat_a_best) << where << ", depth " << depth;
        EXPECT_EQ(report.value, deeper[c]) << where;
        unfinished_choices++;
        cases++;
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 120);
    EXPECT_GT(unfinished_choices, 0);
}

// In any style, the game's own for each rule set among them, the table's
// search at a fixed depth gives the full width of that style: extra turns
// that take half a ply or none (the frames' end then bounds a line), the
// rows weighed beside the stores. From positions of random games of every
// rule set, 3 to 8 stones a pit.
TEST(MaxSearch, GivesItsStylesFullWidthValueAtEveryDepth)
{
    const PlainStyles plain;
    const MaxStyle styles[] = {
        plain.kept[RULES_AWARI], plain.kept[RULES_OWARE], plain.kept[RULES_MANCALA], plain.kept[RULES_KALAH],
        MaxStyle{0, 1, 0},       MaxStyle{1, 4, 1},       MaxStyle{2, 3, 2},         MaxStyle{0, 2, 1},
    };
    set_animation_step(no_step);
    std::mt19937 random(17);
    int cases = 0, deep_cases = 0, extra_turns_differ = 0;
    for (int trial = 0; trial < 320 && !HasFailure(); trial++) {
        if (!random_game(random, trial, 90))
            continue;
        const MaxStyle& style = styles[trial / 4 % 8];
        max_styles[game.game_rules] = style;
        const std::string where = "trial " + std::to_string(trial) + ", rules " + std::to_string(game.game_rules) +
                                  ", style " + std::to_string(trial / 4 % 8);
        int depth = 1;
        for (; depth <= SEARCH_DEPTH_MAX && !HasFailure(); depth++) {
            setup_exact_board();
            plain_plays = 0;
            const int full_width = styled_value(style, 2 * depth);
            EXPECT_EQ(max_value_now(depth), full_width) << where << ", depth " << depth;
            cases++;
            if (plain_plays * 4 > 200000)
                break;
        }
        deep_cases += depth >= 7;
        if (style.extra_turn_cost != 2) {
            setup_exact_board();
            const int ply_each = styled_value(MaxStyle{2, style.store_weight, style.row_weight}, 2 * depth);
            setup_exact_board();
            extra_turns_differ += styled_value(style, 2 * depth) != ply_each;
        }
        max_styles[game.game_rules] = MaxStyle{};
    }
    set_animation_step(nullptr);
    EXPECT_GT(cases, 1000);
    EXPECT_GT(deep_cases, 30);
    EXPECT_GT(extra_turns_differ, 10);
}

}  // namespace
