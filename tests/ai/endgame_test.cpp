// The endgame tables: their numbering of the positions, the files as the
// game reads them (the shipped ones, and every way one can be unfit), the
// shipped tables against the exact search wherever every line of play ends,
// and Max within their reach.
#include "ai/ai.h"
#include "core/core.h"

#include "support/board.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// The shipped tables read in a copy of the run folder, and forgotten after.
struct Tables : InRunFolder {
    void SetUp() override
    {
        testing::internal::CaptureStderr();
        ASSERT_EQ(load_endgame_tables(), 2);
        ASSERT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    void TearDown() override
    {
        forget_endgame_tables();
        max_tuning = MaxTuning{};
    }
};

// Every position of up to `stones` stones, in the order the pits count.
void each_position(int stones, const std::function<void(const int8_t*)>& visit)
{
    int8_t pits[PIT_COUNT] = {};
    std::function<void(int, int)> fill = [&](int i, int left) {
        if (i == PIT_COUNT - 1) {
            pits[i] = static_cast<int8_t>(left);
            visit(pits);
            return;
        }
        for (int v = 0; v <= left; v++) {
            pits[i] = static_cast<int8_t>(v);
            fill(i + 1, left - v);
        }
    };
    for (int k = 0; k <= stones; k++)
        fill(0, k);
}

// A random position of the rule set with `stones` stones on the board and
// stores holding the rest of a game of four a pit, a side with a move to move.
Board random_board(std::mt19937& random, int rules, int stones)
{
    for (;;) {
        Board b{};
        b.rules = static_cast<int8_t>(rules);
        for (int s = 0; s < stones; s++)
            b.pits[random() % PIT_COUNT]++;
        const int rest = 4 * PIT_COUNT - stones;
        b.store[SOUTH] = static_cast<int8_t>(random() % (rest + 1));
        b.store[NORTH] = static_cast<int8_t>(rest - b.store[SOUTH]);
        b.to_move = static_cast<int8_t>(random() % 2);
        if (!board_ended(b))
            return b;
    }
}

void put_in_game(const Board& b)
{
    Pits pits(b.pits, b.pits + PIT_COUNT);
    set_position({b.rules, b.to_move, GAME_PLAYING, pits, {b.store[SOUTH], b.store[NORTH]}});
}

int board_stones(const Board& b)
{
    int n = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        n += b.pits[p];
    return n;
}

}  // namespace

// Each position has a number of its own; fewer stones come first; North to
// move is numbered as its row first, as South's would be.
TEST(EndgameNumbering, NumbersEveryPositionOnceFewestStonesFirst)
{
    constexpr int STONES = 5;
    std::set<uint32_t> seen;
    each_position(STONES, [&](const int8_t* pits) {
        int8_t turned[PIT_COUNT];
        int stones = 0;
        for (int p = 0; p < PIT_COUNT; p++) {
            turned[p] = pits[(p + COLUMNS) % PIT_COUNT];
            stones += pits[p];
        }
        const uint32_t i = endgame_index(pits, SOUTH);
        EXPECT_GE(i, endgame_positions(stones - 1));
        EXPECT_LT(i, endgame_positions(stones));
        EXPECT_EQ(endgame_index(turned, NORTH), i);
        EXPECT_TRUE(seen.insert(i).second) << "a number given twice";
    });
    EXPECT_EQ(seen.size(), endgame_positions(STONES));
    EXPECT_EQ(endgame_positions(12), 2704156u);
    EXPECT_EQ(endgame_table_bytes(12), 1352078u);
}

// A table file is read only when it is whole: what it is if not, one line on
// standard error, and that rule set played without it; the other stays.
TEST_F(Tables, OnlyAWholeFileIsRead)
{
    const std::string good = read_file("endgame-awari.tbl");
    ASSERT_EQ(good.size(), ENDGAME_HEADER_BYTES + endgame_table_bytes(ENDGAME_STONES));
    // A table of a smaller reach, whole: read.
    std::string small(ENDGAME_HEADER_BYTES + endgame_table_bytes(2), '\0');
    {
        uint8_t* shares = reinterpret_cast<uint8_t*>(&small[ENDGAME_HEADER_BYTES]);
        write_endgame_header({RULES_AWARI, 2, endgame_checksum(shares, endgame_table_bytes(2))},
                             reinterpret_cast<uint8_t*>(&small[0]));
    }
    const auto changed = [&](size_t at, char to) {
        std::string s = good;
        s[at] = to;
        return s;
    };
    const struct {
        const char* what;
        const char* contents;   // null: no file
        std::string file;
        int reach;
    } cases[] = {
        {"missing", nullptr, "", -1},
        {"empty", "", "", -1},
        {"header alone", "", good.substr(0, ENDGAME_HEADER_BYTES), -1},
        {"a byte short", "", good.substr(0, good.size() - 1), -1},
        {"a byte more", "", good + "x", -1},
        {"another name", "", changed(0, 'X'), -1},
        {"another format", "", changed(8, 2), -1},
        {"Oware's", "", changed(9, RULES_OWARE), -1},
        {"Kalah's", "", changed(9, RULES_KALAH), -1},
        {"a reach its size does not have", "", changed(10, 11), -1},
        {"a reach beyond what a share holds", "", changed(10, 16), -1},
        {"a share changed", "", changed(ENDGAME_HEADER_BYTES + 1000, good[ENDGAME_HEADER_BYTES + 1000] ^ 1), -1},
        {"the checksum changed", "", changed(16, good[16] ^ 1), -1},
        {"a byte of the tail set", "", changed(24, 1), -1},
        {"a smaller reach", "", small, 2},
        {"as shipped", "", good, ENDGAME_STONES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        remove("endgame-awari.tbl");
        if (c.contents)
            write_file("endgame-awari.tbl", c.file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_endgame_tables(), c.reach < 0 ? 1 : 2);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(endgame_reach(RULES_AWARI), c.reach);
        EXPECT_EQ(endgame_reach(RULES_OWARE), ENDGAME_STONES);
        if (c.reach < 0) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("endgame-awari.tbl not used ("), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
    // A folder in a table's place is no table either.
    remove("endgame-oware.tbl");
    ASSERT_EQ(mkdir("endgame-oware.tbl", 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_endgame_tables(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("endgame-oware.tbl not used (missing)"), std::string::npos);
    EXPECT_EQ(endgame_reach(RULES_OWARE), -1);
    EXPECT_EQ(endgame_share(Board{{1}, {0, 0}, SOUTH, RULES_OWARE}), -1);
    EXPECT_EQ(endgame_reach(RULES_MANCALA), -1);
}

// Where the exact search of Awari reaches the game's end on every line, its
// value is the table's, counted from the stores: with the tables unused,
// and with them (which value the positions after a capture from them).
TEST_F(Tables, AgreeWithTheExactSearchWhereEveryLineEnds)
{
    constexpr int32_t BUDGET = 30000;
    std::mt19937 random(12);
    int compared = 0, searched_with = 0;
    for (int trial = 0; trial < 1500; trial++) {
        const Board b = random_board(random, RULES_AWARI, 2 + trial % 7);
        SCOPED_TRACE(trial);
        put_in_game(b);
        max_tuning.endgame = false;
        setup_exact_board();
        max_best_move(BUDGET);
        const MaxReport plain = max_report;
        if (plain.depth == 0 || plain.depth == SEARCH_DEPTH_MAX || plain.plays >= BUDGET)
            continue;   // the only move, or lines that go round
        int margin = 0;
        ASSERT_TRUE(endgame_margin(b, &margin));
        EXPECT_EQ(plain.value, margin);
        compared++;
        max_tuning.endgame = true;
        setup_exact_board();
        max_best_move(BUDGET);
        if (max_report.depth == 0)
            continue;   // one move the table rates best, played at once
        EXPECT_EQ(max_report.value, margin);
        searched_with++;
    }
    EXPECT_GE(compared, 20);
    EXPECT_GE(searched_with, 8);
}

// The tables against a solver of their own here, for positions of up to seven
// stones: for each share t, the positions where the side to move can force at
// least t and those where it can be held to at most t, as least fixed points
// of what one move forces; a position neither side can force out of going
// round gets its own row within those bounds.
TEST_F(Tables, AreWhatForcedPlayGivesAndTheirOwnRowWherePlayGoesRound)
{
    constexpr int STONES = 7;
    for (int rules : {RULES_AWARI, RULES_OWARE}) {
        SCOPED_TRACE(game_rules_name(rules));
        for (int k = 0; k <= STONES; k++) {
            struct Node {
                Board b;
                int tally = -1;                        // with no move, the rows' tally
                std::vector<std::pair<int, int>> moves;  // (position of as many stones, -1) or (-1, share)
            };
            std::vector<Node> nodes;
            std::map<uint32_t, int> at;
            each_position(k, [&](const int8_t* pits) {
                int n = 0;
                for (int p = 0; p < PIT_COUNT; p++)
                    n += pits[p];
                if (n != k)
                    return;
                Node node;
                node.b = Board{};
                std::copy(pits, pits + PIT_COUNT, node.b.pits);
                node.b.rules = static_cast<int8_t>(rules);
                at[endgame_index(pits, SOUTH)] = static_cast<int>(nodes.size());
                nodes.push_back(node);
            });
            for (Node& node : nodes) {
                if (board_ended(node.b)) {
                    Board end = node.b;
                    board_tally(end);
                    node.tally = end.store[SOUTH];
                    continue;
                }
                for (int p = 0; p < COLUMNS; p++) {
                    if (!board_legal_pit(node.b, p))
                        continue;
                    Board after = node.b;
                    board_play(after, p);
                    if (after.store[SOUTH] > 0)
                        node.moves.push_back({-1, k - endgame_share(after)});
                    else
                        node.moves.push_back({at.at(endgame_index(after.pits, after.to_move)), -1});
                }
            }
            // at_least[t][i]: the side to move at i can force a share of t or
            // more; at_most[t][i]: it can be held to t or less.
            const size_t n = nodes.size();
            std::vector<std::vector<bool>> at_least(k + 2, std::vector<bool>(n)), at_most(k + 2, std::vector<bool>(n));
            for (bool changed = true; changed;) {
                changed = false;
                for (int t = 0; t <= k; t++)
                    for (size_t i = 0; i < n; i++) {
                        const Node& node = nodes[i];
                        bool least = node.tally >= t, most = node.tally >= 0 && node.tally <= t;
                        if (node.tally < 0) {
                            most = true;
                            for (auto [child, share] : node.moves) {
                                least = least || (child < 0 ? share >= t : at_most[k - t][child]);
                                most = most && (child < 0 ? share <= t : at_least[k - t][child]);
                            }
                        }
                        if (least != at_least[t][i] || most != at_most[t][i]) {
                            changed = changed || (least && !at_least[t][i]) || (most && !at_most[t][i]);
                            at_least[t][i] = at_least[t][i] || least;
                            at_most[t][i] = at_most[t][i] || most;
                        }
                    }
            }
            for (size_t i = 0; i < n; i++) {
                int low = -1, high = k + 1;
                for (int t = 0; t <= k; t++) {
                    if (at_least[t][i])
                        low = t;
                    if (at_most[t][i] && high > k)
                        high = t;
                }
                const int8_t* pits = nodes[i].b.pits;
                const int own = pits[0] + pits[1] + pits[2] + pits[3] + pits[4] + pits[5];
                const int expected = std::clamp(own, low, high);
                ASSERT_EQ(endgame_share(nodes[i].b), expected) << "stones " << k << ", position " << i;
            }
        }
    }
}

// A side with no move: the table holds the rows' tally, Oware's as Awari's.
TEST_F(Tables, HoldTheTallyWhereTheSideToMoveHasNoMove)
{
    for (int rules : {RULES_AWARI, RULES_OWARE}) {
        Board b{};
        b.rules = static_cast<int8_t>(rules);
        b.to_move = NORTH;
        b.pits[0] = 1;
        b.pits[3] = 4;   // North's row empty: North cannot move
        EXPECT_EQ(endgame_share(b), 0) << game_rules_name(rules);
        b.to_move = SOUTH;
        b.pits[0] = 0;
        b.pits[3] = 1;   // South's one stone cannot reach North's empty row: no move, South keeps it
        EXPECT_EQ(endgame_share(b), 1) << game_rules_name(rules);
    }
}

// Within the tables' reach Max plays a move the table rates best, in both
// rule sets and whatever the budget leaves of the search.
TEST_F(Tables, MaxPlaysAMoveTheTableRatesBest)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; trial++) {
        const int rules = trial % 2 ? RULES_OWARE : RULES_AWARI;
        const Board b = random_board(random, rules, 3 + trial % (ENDGAME_STONES - 2));
        SCOPED_TRACE(trial);
        put_in_game(b);
        setup_exact_board();
        const int* move = max_best_move(trial % 3 == 0 ? 1000 : 40000);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(endgame_move_share(b, *move), endgame_best_share(b)) << "stones " << board_stones(b);
    }
}
