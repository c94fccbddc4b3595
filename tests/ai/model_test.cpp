// The computer's board model: setup from the game, push and pop, move
// generation, both sowings with their captures, and the end-of-game sweep.
#include "ai/ai.h"
#include "core/core.h"
#include "search_internals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Row = std::array<int, 6>;

// A frame in plain ints, so a test can write a whole board as one literal and compare it in one
// step. load() turns it into frame 0 and current() reads one back from the frame on top. Each row
// is in frame order: sowing runs from an index down to 0 and then enters the other row at index 5,
// and index k faces index 5 - k of the other row.
struct Position {
    Row south;      // row[SOUTH][0..5]
    Row north;      // row[NORTH][0..5]
    int store_south;
    int store_north;
};

// Links the lists and puts p into frame 0.
void load(const Position& p)
{
    // Has to come first: setup fills frame 0 from the game's pits and zeroes its stores, so a
    // position written before it would be lost. It also puts search_top back to 0.
    setup_search_board();
    SearchFrame& f = search_frames[0];
    for (int k = 0; k < 6; k++) {
        // The cells are signed bytes, so a test position must keep each count at 127 or below to
        // survive the cast.
        f.row[SOUTH][k] = static_cast<int8_t>(p.south[k]);
        f.row[NORTH][k] = static_cast<int8_t>(p.north[k]);
    }
    f.store[SOUTH] = static_cast<int8_t>(p.store_south);
    f.store[NORTH] = static_cast<int8_t>(p.store_north);
}

Position current()
{
    // Reads at search_top, not at frame 0: after a push this is the copy being played on, after
    // the matching pop the root again.
    const SearchFrame& f = search_frames[search_top];
    Position p{};
    for (int k = 0; k < 6; k++) {
        p.south[k] = f.row[SOUTH][k];
        p.north[k] = f.row[NORTH][k];
    }
    p.store_south = f.store[SOUTH];
    p.store_north = f.store[NORTH];
    return p;
}

// EXPECT_EQ on two positions compares through this, so one check covers both rows and both stores.
bool operator==(const Position& a, const Position& b)
{
    return a.south == b.south && a.north == b.north && a.store_south == b.store_south &&
           a.store_north == b.store_north;
}

// googletest prints a Position through this when a comparison fails. Rows come out from index 0
// up, the same order as the literals in the tables.
std::ostream& operator<<(std::ostream& os, const Position& p)
{
    os << "S[";
    for (int v : p.south)
        os << v << ' ';
    os << "] N[";
    for (int v : p.north)
        os << v << ' ';
    return os << "] stores " << p.store_south << '/' << p.store_north;
}

TEST(SearchModel, CountsAreSignedBytes)
{
    // Two rows of 6 and two stores make 14 bytes; 2 bytes of padding bring them to 16. A changed
    // field breaks the build here rather than a test at run time.
    static_assert(sizeof(SearchFrame) == 16 && alignof(SearchFrame) == 4,
                  "a frame is 14 counts padded to four words");
    // An unsigned cell would read back as 255 and fail the comparison below.
    int8_t probe = -1;
    search_frames[0].row[SOUTH][0] = probe;
    EXPECT_LT(search_frames[0].row[SOUTH][0], 0);
}

TEST(SearchModel, SetupMapsPitsToFrameCellsAndLeavesStoresOut)
{
    // Pits hold 1 to 12, all different, so a swapped row or a reversed index shows up in the
    // expected rows.
    game = GameContext{};
    for (int p = 0; p < PIT_COUNT; p++)
        game.pits[p] = p + 1;
    game.store[SOUTH] = 9;
    game.store[NORTH] = 4;
    // From here to the 55 below, the model's state is spoiled on purpose: a wrong top, unlinked
    // lists and a stale store. The checks then pass only if setup resets each of them itself.
    search_top = 7;
    for (auto& level : move_lists)
        for (auto& ref : level)
            ref = nullptr;
    search_frames[0].store[SOUTH] = 55;

    setup_search_board();

    EXPECT_EQ(search_top, 0);
    // Pit p of South lands at index 5 - p and pit p of North at 11 - p: pit 0 with 1 stone is
    // South's last cell, pit 11 with 12 stones is North's first. The stores are 0 although the
    // game's hold 9 and 4, as the model counts gains from the root.
    EXPECT_EQ(current(), (Position{{6, 5, 4, 3, 2, 1}, {12, 11, 10, 9, 8, 7}, 0, 0}));
    // The links are needed at every level, since generation at a deeper frame hands out that
    // level's own list.
    for (int l = 0; l < SEARCH_FRAMES; l++)
        for (int k = 0; k < 6; k++)
            ASSERT_EQ(move_lists[l][k], &move_slots[l][k]) << l << ',' << k;
}

TEST(SearchModel, BoardFitsOnlyWithinTheByteRange)
{
    // The limit is on the stones of all twelve pits together: 10 * 12 + 7 = 127 fits, one more
    // does not, however they are spread. The last case sums to 43 but is refused because pit 0
    // holds -1.
    struct Case {
        int per_pit;
        int extra_in_pit0;
        int fits;
    } cases[] = {
        {4, 0, 1}, {8, 0, 1}, {10, 7, 1},   // 127 stones: the most that fit
        {10, 8, 0},                          // 128 stones
        {12, 0, 0}, {0, 127, 1}, {0, 128, 0}, {4, -5, 0},
    };
    for (const Case& c : cases) {
        game = GameContext{};
        for (int& pit : game.pits)
            pit = c.per_pit;
        game.pits[0] += c.extra_in_pit0;
        EXPECT_EQ(search_board_fits(), c.fits) << c.per_pit << " + " << c.extra_in_pit0;
    }
}

TEST(SearchModel, PushCopiesTheFrameAndPopDiscardsIt)
{
    load({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, 3, 4});
    const Position root = current();
    // A push that copied only part of the frame would let this 99 show through in the comparison
    // with root.
    search_frames[1].row[NORTH][2] = 99;   // stale contents above the top
    search_push();
    EXPECT_EQ(search_top, 1);
    EXPECT_EQ(current(), root);
    // These writes go to frame 1 alone. Popping just lowers the top, with nothing copied back, so
    // the root must read as before.
    search_frames[1].row[SOUTH][0] = 0;
    search_frames[1].store[NORTH] = 20;
    search_pop();
    EXPECT_EQ(search_top, 0);
    EXPECT_EQ(current(), root);
}

TEST(SearchModel, GenerateListsNonEmptyPitsInIndexOrder)
{
    struct Case {
        Row row;
        std::vector<int> moves;
    } cases[] = {
        {{0, 3, 0, 0, 1, 0}, {1, 4}},
        {{0, 0, 0, 0, 0, 0}, {}},
        {{1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5}},
        {{0, 0, 0, 0, 0, 9}, {5}},
    };
    for (const Case& c : cases) {
        for (int side : {SOUTH, NORTH}) {
            // The other row is filled with twos, so a generator that read the wrong side would
            // report six moves, even where the expected list is empty.
            Position p{};
            (side == SOUTH ? p.south : p.north) = c.row;
            (side == SOUTH ? p.north : p.south) = {2, 2, 2, 2, 2, 2};
            load(p);
            // Starts at a count no position can give, so the empty case also proves that generate
            // writes 0 and doesn't merely return null.
            int count = -1;
            int** list = search_generate(side, count);
            ASSERT_EQ(count, int(c.moves.size()));
            if (c.moves.empty()) {
                EXPECT_EQ(list, nullptr);
                continue;
            }
            // Nothing was pushed, so the list must be that of level 0. Its entries point at row
            // indices, not at pit numbers.
            ASSERT_EQ(list, move_lists[0]);
            for (int k = 0; k < count; k++)
                EXPECT_EQ(*list[k], c.moves[k]) << "side " << side << " move " << k;
        }
    }
}

// A search walks its root list while deeper plies generate their own. With one shared list, the
// second generate would overwrite moves still waiting at the root.
TEST(SearchModel, EachLevelKeepsItsOwnMoveList)
{
    load({{1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1}, 0, 0});
    int count0 = 0;
    int** root = search_generate(SOUTH, count0);
    search_push();
    int count1 = 0;
    int** deeper = search_generate(NORTH, count1);
    EXPECT_EQ(deeper, move_lists[1]);
    EXPECT_EQ(*deeper[0], 1);
    ASSERT_EQ(count0, 3);
    // Read again after the deeper generate: South's 0, 2 and 4 must still stand, though North's
    // list began with 1.
    EXPECT_EQ(*root[0], 0);
    EXPECT_EQ(*root[1], 2);
    EXPECT_EQ(*root[2], 4);
    search_pop();
}

// One move and its full result. move is an index in the mover's row, and next is the side to move
// afterwards, equal to side when the move earns an extra turn.
struct Sowing {
    const char* name;
    int rules;
    int side;
    Position before;
    int move;
    Position after;
    int next;
};

// Two rows traced. Awari, index 0 with 4 stones: North's indices 5, 4, 3, 2 become 1, 4, 2, 3; the
// last pit gives 3, the one before it 2, and the 4 ends the walk, so 5 are captured. Mancala,
// index 5 with 13 stones: five go in the own row, one in the store, six in North's row, and the
// last falls in the emptied origin. It takes the facing pit's 3 and itself, and 4 + 1 makes a
// store of 5.
const Sowing sowings[] = {
    // ---- Awari ----
    {"awari opening move reaches North without capture", RULES_AWARI, SOUTH,
     {{4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}, 0, 0}, 3,
     {{5, 5, 5, 0, 4, 4}, {4, 4, 4, 4, 4, 5}, 0, 0}, NORTH},
    {"awari twelve stones pass the emptied origin by", RULES_AWARI, SOUTH,
     {{0, 0, 0, 0, 0, 12}, {0, 0, 0, 0, 0, 0}, 0, 0}, 5,
     {{1, 1, 1, 1, 2, 0}, {1, 1, 1, 1, 1, 1}, 0, 0}, NORTH},
    {"awari capture walks back to index 5 while pits hold 2 or 3", RULES_AWARI, SOUTH,
     {{4, 1, 0, 0, 0, 0}, {0, 0, 2, 1, 3, 0}, 0, 0}, 0,
     {{0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 4, 1}, 5, 0}, NORTH},
    {"awari two at the opponent's index 5 captures it alone", RULES_AWARI, NORTH,
     {{0, 0, 0, 0, 2, 1}, {2, 2, 0, 0, 0, 0}, 0, 0}, 1,
     {{0, 0, 0, 0, 2, 0}, {3, 0, 0, 0, 0, 0}, 0, 2}, SOUTH},
    {"awari capture by North counts into North's store", RULES_AWARI, NORTH,
     {{0, 2, 1, 1, 2, 1}, {3, 0, 0, 0, 0, 0}, 1, 1}, 0,
     {{0, 2, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 1, 8}, SOUTH},
    {"awari last stone making 4 captures nothing", RULES_AWARI, SOUTH,
     {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 3}, 0, 0}, 0,
     {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 4}, 0, 0}, NORTH},
    {"awari last stone making 1 captures nothing", RULES_AWARI, SOUTH,
     {{2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2}, 0, 0}, 0,
     {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 3}, 0, 0}, NORTH},
    {"awari last stone in the own row never captures", RULES_AWARI, SOUTH,
     {{0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0}, 2,
     {{0, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0}, NORTH},
    {"awari a capture may empty the opponent's whole row", RULES_AWARI, SOUTH,
     {{6, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 0, 0}, 0,
     {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 12, 0}, NORTH},
    // ---- Mancala ----
    {"mancala three stones from index 2 end in the store", RULES_MANCALA, SOUTH,
     {{0, 0, 3, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 0, 0}, 2,
     {{1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 1, 0}, SOUTH},
    {"mancala one stone from index 0 goes straight into the store", RULES_MANCALA, NORTH,
     {{1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, 0, 2}, 0,
     {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, 0, 3}, NORTH},
    {"mancala empty own pit captures the facing pit", RULES_MANCALA, SOUTH,
     {{0, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 5, 0}, 0, 0}, 3,
     {{0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 6, 0}, NORTH},
    {"mancala North's empty own pit captures the facing pit", RULES_MANCALA, NORTH,
     {{0, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 0, 0}, 5,
     {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 4}, SOUTH},
    {"mancala empty own pit facing an empty pit keeps its stone", RULES_MANCALA, SOUTH,
     {{0, 0, 0, 2, 0, 0}, {0, 5, 0, 0, 0, 0}, 0, 0}, 3,
     {{0, 1, 1, 0, 0, 0}, {0, 5, 0, 0, 0, 0}, 0, 0}, NORTH},
    {"mancala thirteen stones land in the origin and capture", RULES_MANCALA, SOUTH,
     {{0, 0, 0, 0, 0, 13}, {2, 0, 0, 0, 0, 0}, 0, 0}, 5,
     {{1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1}, 5, 0}, NORTH},
    {"mancala sowing past the opponent's index 0 skips its store", RULES_MANCALA, NORTH,
     {{0, 0, 0, 0, 0, 0}, {8, 0, 0, 0, 0, 1}, 4, 0}, 0,
     {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 2}, 4, 1}, SOUTH},
    {"mancala North's two stones from index 0: store, then South's index 5", RULES_MANCALA, NORTH,
     {{0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 1}, 0, 0}, 0,
     {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, 0, 1}, SOUTH},
    {"mancala a full lap passes the opponent's store", RULES_MANCALA, SOUTH,
     {{8, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}, 0, 0}, 0,
     {{0, 0, 0, 0, 0, 2}, {1, 1, 1, 1, 1, 1}, 1, 0}, NORTH},
    {"mancala last stone in the opponent's empty pit captures nothing", RULES_MANCALA, SOUTH,
     {{1, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0}, 1,
     {{2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 1, 0}, NORTH},
};

TEST(SearchModel, SowingAndCaptureUnderBothRules)
{
    for (const Sowing& c : sowings) {
        SCOPED_TRACE(c.name);
        load(c.before);
        // The move is played on a pushed copy, as a search does it, which is what lets the last
        // check compare the root with c.before.
        search_push();
        // The play functions take a pointer to the move, so each row works on its own copy and the
        // table stays const.
        int move = c.move;
        const int next = c.rules == RULES_AWARI ? search_play_awari(c.side, &move)
                                                : search_play_mancala(c.side, &move);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(current(), c.after);
        search_unplay(c.side, &move);
        search_pop();
        EXPECT_EQ(current(), c.before) << "the root frame is untouched";
    }
}

TEST(SearchModel, SowingConservesStones)
{
    // Every move of a busy position keeps the 96 stones of an 8-per-pit game.
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        for (int side : {SOUTH, NORTH}) {
            for (int m = 0; m < 6; m++) {
                // Loaded anew for each move. South holds 55 stones and North 41. The piles of 13,
                // 17 and 26 reach or pass a full Mancala lap of 13 places, 26 being exactly two.
                // South's index 3 and North's index 2 are empty, so the loop plays an empty pit as
                // well.
                load({{8, 17, 1, 0, 26, 3}, {2, 13, 0, 9, 5, 12}, 0, 0});
                search_push();
                int move = m;
                if (rules == RULES_AWARI)
                    search_play_awari(side, &move);
                else
                    search_play_mancala(side, &move);
                // Taken before the pop, while the played frame is still on top.
                const Position p = current();
                int total = p.store_south + p.store_north;
                for (int k = 0; k < 6; k++)
                    total += p.south[k] + p.north[k];
                EXPECT_EQ(total, 96) << rules << side << m;
                search_pop();
            }
        }
    }
}

TEST(SearchModel, SweepAndEvaluation)
{
    // When one row is empty, evaluating first sweeps the other row into its owner's store; the
    // value is then side's store less the other's. In the first case North's 1 + 2 + 4 join its 1
    // to make 8, against 2: 6 for North and -6 for South. Stones still in the pits of an
    // unfinished position do not count, hence 3 - 7 = -4.
    struct Case {
        const char* name;
        Position before;
        int side;
        Position after;
        int value;
    } cases[] = {
        {"South's row empty: North's stones go to North", {{0, 0, 0, 0, 0, 0}, {1, 0, 2, 0, 4, 0}, 2, 1},
         NORTH, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 2, 8}, 6},
        {"same position seen from South", {{0, 0, 0, 0, 0, 0}, {1, 0, 2, 0, 4, 0}, 2, 1},
         SOUTH, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 2, 8}, -6},
        {"North's row empty: South's stones go to South", {{3, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0}, 0, 4},
         SOUTH, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 8, 4}, 4},
        {"both rows hold stones: nothing changes", {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 7, 3},
         NORTH, {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 7, 3}, -4},
        {"empty board: nothing changes", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 5, 5},
         SOUTH, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 5, 5}, 0},
        {"stores read as signed bytes", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 96, 0},
         NORTH, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 96, 0}, -96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        // The sweep writes into the frame on top, so it needs a pushed copy for the root to come
        // through unchanged.
        search_push();
        // Must run before the comparison with c.after, because this call is what moves the swept
        // stones.
        EXPECT_EQ(search_evaluate(c.side), c.value);
        EXPECT_EQ(current(), c.after);
        search_pop();
        EXPECT_EQ(current(), c.before);
    }
}

TEST(SearchModel, EvaluationRightAfterSetupIsZero)
{
    game = GameContext{};
    for (int& pit : game.pits)
        pit = 4;
    // The game's 10 must not reach the value: a search judges what is gained from the root on, so
    // a fresh setup is worth 0 to both sides.
    game.store[SOUTH] = 10;
    setup_search_board();
    EXPECT_EQ(search_evaluate(SOUTH), 0);
    EXPECT_EQ(search_evaluate(NORTH), 0);
}

// The ordering rates each move without playing it; the rating must agree
// with what playing it really does. From random positions (piles that lap
// included), the ordered list must hold the generated moves, with Awari's
// larger real capture first and then the smaller sowing, and Mancala's real
// extra turns first and then the larger real capture; equal ones in index
// order. The references keep pointing at their slots.
TEST(SearchModel, OrderingRanksMovesByWhatPlayingThemGains)
{
    std::mt19937 random(41);
    int ordered_lists = 0;
    for (int trial = 0; trial < 4000 && !HasFailure(); trial++) {
        // Rule set and side step through all four pairs in every four trials.
        const int rules = trial % 2;
        const int side = (trial / 2) % 2;
        Position p{};
        for (int k = 0; k < 6; k++) {
            p.south[k] = random() % 4 == 0 ? 0 : static_cast<int>(random() % 5);
            p.north[k] = random() % 4 == 0 ? 0 : static_cast<int>(random() % 5);
        }
        // About one trial in four gives the mover a pile of 11 to 28 stones, enough to pass the
        // origin or lap the board. The other eleven pits hold at most 4 each, so the total stays
        // at or below 72 and fits the bytes.
        if (random() % 4 == 0)
            (side == SOUTH ? p.south : p.north)[random() % 6] = 11 + static_cast<int>(random() % 18);
        load(p);
        int count = 0;
        int** moves = search_generate(side, count);
        // With one move there is nothing to order, and with none the list is null.
        if (count < 2)
            continue;
        // Each move's rating from a real play: {extra turn, capture, -stones}.
        std::vector<int> generated;
        std::vector<std::array<int, 3>> rating(6);
        // The ratings have to be gathered before the ordering call, which rearranges the indices
        // in the slots that moves points to. They are stored by row index, not by list place, so
        // they can still be looked up afterwards.
        for (int k = 0; k < count; k++) {
            const int m = *moves[k];
            // Read from frame 0, since playing changes the pit in the pushed copy.
            const int n = search_frames[0].row[side][m];
            generated.push_back(m);
            search_push();
            int move = m;
            const int next = rules == RULES_AWARI ? search_play_awari(side, &move)
                                                  : search_play_mancala(side, &move);
            // load() left both stores at 0, so the mover's store is the whole gain of the move.
            const int gain = search_frames[1].store[side];
            search_pop();
            if (rules == RULES_AWARI) {
                // Arrays compare from the first element on, so the capture decides first. Negating
                // the stones ranks the smaller sowing higher: -2 beats -5.
                rating[m] = {0, gain, -n};
            } else {
                // The stones that went straight into the store are no capture.
                const int sown_in_store = n > m ? (n - m - 1) / 13 + 1 : 0;
                // The first stone into the store is number m + 1, and another follows every 13
                // stones. From index 2, 3 stones give (3 - 2 - 1) / 13 + 1 = 1 and 16 stones give
                // 2. Taking these off leaves the capture alone. An extra turn counts as 1 and so
                // outranks a capture of any size.
                rating[m] = {next == side, gain - sown_in_store, 0};
            }
        }
        (rules == RULES_AWARI ? search_order_awari : search_order_mancala)(side, moves, count, 2);
        ordered_lists++;
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<int> ordered;
        for (int k = 0; k < count; k++) {
            // Ordering may move the values between slots but not the pointers, as the slots belong
            // to fixed places in the list.
            EXPECT_EQ(moves[k], &move_slots[0][k]);
            ordered.push_back(*moves[k]);
        }
        // generated is already in index order, so sorting the result and comparing shows that no
        // move was lost or doubled.
        std::vector<int> sorted = ordered;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, generated);
        for (int k = 1; k < count; k++) {
            const int a = ordered[k - 1], b = ordered[k];
            // Checking neighbours is enough, as the order is transitive. Equal ratings must keep
            // the lower index first, which leaves exactly one acceptable list per position.
            EXPECT_TRUE(rating[a] > rating[b] || (rating[a] == rating[b] && a < b))
                << "rules " << rules << ", side " << side << ", " << p << ": index " << a
                << " before index " << b;
        }
    }
    // Trials with fewer than two moves are skipped; this keeps the test from passing with too few
    // positions compared.
    EXPECT_GT(ordered_lists, 3000);
}

// The model keeps its own copy of both rule sets; it must sow and capture as
// the game does. From random positions (the seed is printed on failure), every
// pit the game accepts is played on the real board and on the model, and the
// two boards, the mover's gain and the side to move next must agree.
TEST(SearchModel, PlaysEveryMoveAsTheGameDoes)
{
    const char* text = getenv("MANCALA_MODEL_SEED");
    // Text that does not begin with a number reads as 0, which is a usable seed too.
    const unsigned first = text ? static_cast<unsigned>(strtoul(text, nullptr, 10)) : 20240612u;
    int compared = 0;
    for (unsigned trial = 0; trial < 3000 && !HasFailure(); trial++) {
        // Each trial builds its generator from its own seed, so a failing one can be run again as
        // trial 0 by setting the variable to the seed it printed.
        const unsigned seed = first + trial;
        SCOPED_TRACE("seed " + std::to_string(seed) + " (MANCALA_MODEL_SEED=" + std::to_string(first) +
                     ", trial " + std::to_string(trial) + ")");
        std::mt19937 random(seed);
        game = GameContext{};
        game.game_rules = static_cast<int>(random() % 2);
        const int side = static_cast<int>(random() % 2);
        // Small pits, and now and then a pile that laps the board; a board
        // beyond the model's 127 stones is drawn again.
        const int most = 1 + static_cast<int>(random() % 10);
        int start[PIT_COUNT];
        int total = 0;
        do {
            total = 0;
            for (int& n : start) {
                n = random() % 3 == 0 ? 0 : static_cast<int>(random() % (most + 1));
                if (random() % 8 == 0)
                    n = 11 + static_cast<int>(random() % 20);
                total += n;
            }
        } while (total > SEARCH_STONES_MAX);
        // The board is filled again for each column because play_cursor_move() below changes it.
        for (int column = 0; column < COLUMNS; column++) {
            for (int p = 0; p < PIT_COUNT; p++)
                game.pits[p] = start[p];
            game.store[SOUTH] = game.store[NORTH] = 0;
            // Set ahead of column_to_pit() and is_legal_pit(), which are passed no side.
            game.to_move = side;
            game.cursor[side] = column;
            const int pit = column_to_pit(column);
            if (!is_legal_pit(pit))
                continue;
            ASSERT_TRUE(search_board_fits());
            // The model takes its position from the game, so this and the model's move come before
            // the game's own move.
            setup_search_board();
            search_push();
            // The same mapping as in setup: South's pit 2 is index 3, and North's pit 8 is index 3
            // as well.
            int index = side == SOUTH ? 5 - pit : 11 - pit;
            const int next = game.game_rules == RULES_AWARI ? search_play_awari(side, &index)
                                                            : search_play_mancala(side, &index);
            ASSERT_EQ(play_cursor_move(), 1);
            const SearchFrame& f = search_frames[search_top];
            for (int p = 0; p < PIT_COUNT; p++) {
                // The mapping run backwards, from pit to frame cell, so the model is compared in
                // the game's numbering.
                const int cell = p < COLUMNS ? f.row[SOUTH][5 - p] : f.row[NORTH][11 - p];
                EXPECT_EQ(cell, game.pits[p]) << "pit " << p << ", column " << column;
            }
            // Comparable only because the game's stores were zeroed above: the model starts its
            // own at 0.
            EXPECT_EQ(f.store[side], game.store[side]) << "column " << column;
            // Neither sowing nor capture may feed the opponent's store, even when a pile laps the
            // board.
            EXPECT_EQ(f.store[side ^ 1], 0) << "column " << column;
            EXPECT_EQ(next, game.to_move) << "column " << column;
            search_pop();
            compared++;
        }
    }
    // Illegal columns are skipped, so the number of moves really compared is checked too.
    EXPECT_GT(compared, 5000);
}

}  // namespace

namespace {

// ---- The exact model ------------------------------------------------------------------

void no_step() {}

// A random game of the rule set from a new game (or, under Oware, from a
// sparse board, where positions come again), played for up to `moves` moves.
void random_game(std::mt19937& random, int rules, int moves)
{
    // The rule set and stone count go in after the reset, which would wipe them, and before
    // new_game(), which sets up the board.
    game = GameContext{};
    game.game_rules = rules;
    game.init_stones = 4 + static_cast<int>(random() % 5);
    new_game();
    // Half of the Oware games get a board of 2 to 6 stones. With so few, a position can come back
    // often enough to reach the third repetition.
    if (rules == RULES_OWARE && random() % 2) {
        for (int& pit : game.pits)
            pit = 0;
        for (int k = 0, stones = 2 + static_cast<int>(random() % 5); k < stones; k++)
            game.pits[random() % PIT_COUNT]++;
        // The pits were changed by hand, so positions recorded for the earlier board must not
        // count towards a repetition.
        forget_positions();
    }
    // The test for a legal move also protects the inner loop, which draws columns until one is
    // accepted and would not end without one.
    for (int k = 0; k < moves && !no_legal_move(); k++) {
        do
            game.cursor[game.to_move] = static_cast<int>(random() % COLUMNS);
        while (!play_cursor_move());
    }
}

// Lines played in the exact model and in the game side by side, from
// positions of random games of every rule set: after every move the model's
// moves are the game's legal pits (in the first model's order), its end is
// the game's (the third repetition by the record and by the line itself
// included), and at an end its value is the game's own tally. The model's
// frames hold the position with the game's stores.
TEST(ExactModel, PlaysEveryLineAsTheGame)
{
    set_animation_step(no_step);
    std::mt19937 random(2626);
    int ends = 0, repetitions_found = 0;
    for (int trial = 0; trial < 8000 && !HasFailure(); trial++) {
        const int rules = trial % 4;
        random_game(random, rules, static_cast<int>(random() % 60));
        if (no_legal_move())
            continue;
        setup_exact_board();
        // The model reads the record as the search found it; the game's
        // moves below add to it.
        static RepetitionRecord at_setup, live;
        // Copied before the first move of the line, as the game's record grows from here on.
        at_setup = repetitions;
        int played = 0;
        // The line pushes one frame per ply and pops none, so its length is held to the depth a
        // search may reach.
        for (int ply = 0; ply < SEARCH_DEPTH_MAX; ply++) {
            const std::string where = "trial " + std::to_string(trial) + ", ply " + std::to_string(ply);
            int count = 0;
            int** moves = exact_generate(game.to_move, count);
            std::vector<int> legal;
            // Once the game has ended, legal stays empty, and the model must then offer no moves
            // even if stones remain in the pits.
            if (!no_legal_move())
                for (int k = 0; k < 6; k++) {
                    // Runs from the row's highest pit down, matching index 0 upwards in the first
                    // model. The exact model's moves are pit numbers, not row indices.
                    const int pit = row_start(game.to_move) + COLUMNS - 1 - k;
                    if (is_legal_pit(pit))
                        legal.push_back(pit);
                }
            std::vector<int> generated;
            for (int k = 0; k < count; k++)
                generated.push_back(*moves[k]);
            ASSERT_EQ(generated, legal) << where;
            if (legal.empty()) {
                ends++;
                // Counts the ends that came with a third repetition, so the check at the bottom
                // can tell that this case was really met.
                repetitions_found += rules == RULES_OWARE && times_seen_now() >= 3;
                // The value at the end: the game's tally.
                final_tally();
                EXPECT_EQ(exact_evaluate(SOUTH), game.store[SOUTH] - game.store[NORTH]) << where;
                break;
            }
            const int pit = legal[random() % legal.size()];
            int slot = pit;
            exact_push();
            // The model counts the positions of its own line itself. If it also saw the game's
            // moves of that line in the record, it would count them twice, so it plays against the
            // copy from setup. The live record goes back before play_cursor_move(), which needs it
            // to go on counting.
            live = repetitions;
            repetitions = at_setup;
            const int next = exact_play(game.to_move, &slot);
            repetitions = live;
            // The cursor is a column, not a pit. For South the two numbers agree; a North pit is
            // reached through the South pit facing it.
            game.cursor[game.to_move] = game.to_move == SOUTH ? pit : facing_pit(pit);
            ASSERT_EQ(play_cursor_move(), 1);
            played++;
            // Compared after the game's move, when to_move already names the next side, extra
            // turns included.
            EXPECT_EQ(next, game.to_move) << where;
            const Board& b = exact_frames[search_top].board;
            for (int p = 0; p < PIT_COUNT; p++)
                ASSERT_EQ(b.pits[p], game.pits[p]) << where << ", pit " << p;
            // Unlike the first model, whose stores start at 0, this one carries the game's stores,
            // so both must match at each ply.
            EXPECT_EQ(b.store[SOUTH], game.store[SOUTH]) << where;
            EXPECT_EQ(b.store[NORTH], game.store[NORTH]) << where;
        }
    }
    // Removes the empty step, so that tests running later in the same process do not inherit it.
    set_animation_step(nullptr);
    // Lines are cut off at the depth limit and ended games are skipped, so these two totals make
    // sure that enough lines reached a real end, and enough of those by repetition.
    EXPECT_GT(ends, 1000);
    EXPECT_GT(repetitions_found, 50);
}

}  // namespace
