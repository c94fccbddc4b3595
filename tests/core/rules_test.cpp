// The rules: legality with the must-feed rule, the end of the game and its
// tally, sowing and capture under Awari and Mancala with their animation.
#include "core/core.h"

#include "support/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The rules run on their own: what a move would show is only counted.
class RulesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the counts of steps and finishes
    // belong to one case only.
    ShownCounter shown;
};

// ---- Legality and end of game -------------------------------------------------------

const Pits NORTH_EMPTY_4_1 = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
// The index is the pit number: 0 to 5 are South's row, 6 to 11 North's. The two numbers in these
// names are the filled pit and its stones. Two stones from pit 4 end in pit 6, so they just reach
// North, where one stone would stay at home.
const Pits NORTH_EMPTY_4_2 = {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
// Thirteen stones from pit 0 pass all of North's row, yet (0 + 13) mod 12 is 1, a pit of South's
// own row.
const Pits NORTH_EMPTY_0_13 = {13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// (0 + 18) mod 12 is 6, so here the same kind of lapping pile passes the Awari test.
const Pits NORTH_EMPTY_0_18 = {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// (5 + 12) mod 12 is 5, the pit it started from. Awari's test refuses this pile, while Oware's
// accepts it because stones land in North's row on the way.
const Pits NORTH_EMPTY_5_12 = {0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0};
const Pits NORTH_EMPTY_5_1 = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
// North's sowing runs from pit 11 into pit 0, so this single stone feeds South.
const Pits SOUTH_EMPTY_11_1 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Five stones from pit 6 end in pit 11, the last pit of North's row, one short of feeding.
const Pits SOUTH_EMPTY_6_5 = {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
const Pits SOUTH_EMPTY_NORTH_7 = {0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 4, 0};
// Neither pit feeds South: 6 + 1 = 7 and 7 + 2 = 9 both stay in North's row.
const Pits SOUTH_EMPTY_NORTH_3 = {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0};
// Pit 6 is North's column 5, and 6 + 6 = 12 wraps to pit 0. Pit 7 does not feed, so a search for a
// move that stopped before the last column would find nothing.
const Pits NORTH_ONLY_FEEDS_FROM_6 = {0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0};
// South's row adds up to 1 + 2 + 3 + 4 = 10 and North's to 6, so the tally can be told apart by
// side.
const Pits SOUTH_10_NORTH_6 = {1, 2, 3, 0, 0, 4, 0, 0, 6, 0, 0, 0};
const Pits LONE_STONE_FAR = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
const Pits SOUTH_HOLE_2 = {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4};
const Pits EMPTY = Pits(12, 0);

// Names a parameterised case by its own name field.
constexpr auto by_name = [](const auto& info) { return std::string(info.param.name); };

// Nothing but game_over differs from the position as set: the board, the
// stores and the side to move are as they were, no redraw is asked for and
// nothing is shown. What the questions and the requests below leave alone.
::testing::AssertionResult only_game_over_may_change(const Position& at, const ShownCounter& shown)
{
    // Compares with the position the test asked for, not with an earlier copy. game_over is left
    // out on purpose, and callers check it themselves.
    if (pits_now() != at.pits || game.store[SOUTH] != at.store[SOUTH] || game.store[NORTH] != at.store[NORTH] ||
        game.to_move != at.to_move)
        return ::testing::AssertionFailure() << "the board, the stores or the side to move changed";
    // The flag has to be 0 and the counts 0 once the position is set, so any non-zero value here
    // comes from the call under test.
    if (redraw_needed != 0 || shown.steps != 0 || shown.finishes != 0)
        return ::testing::AssertionFailure() << "something was shown or asked to be";
    return ::testing::AssertionSuccess();
}

struct LegalityCase {
    const char* name;
    Position at;
    // A pit number from 0 to 11, not a column; is_legal_pit takes it directly.
    int pit;
    int legal;
};

// GoogleTest finds PrintTo by the argument's type and uses it to show the parameter. Without it, a
// failing case would be printed as raw bytes.
void PrintTo(const LegalityCase& c, std::ostream* out)
{
    *out << c.name;
}

// The must-feed cases all have the opponent's row empty, since one stone there switches the rule
// off. The Mancala case shows that the test is plain arithmetic: 5 + 1 = 6 counts as a North pit,
// although the stone really drops into South's store. In Oware, a pile must exceed the mover's
// pits after it: from pit 4 that is one pit, so 1 stone fails and 2 stones pass.
const LegalityCase LEGALITY_CASES[] = {
    // An empty pit is never legal.
    {"EmptyPitWithStonesOpposite", {RULES_AWARI, SOUTH, 0, SOUTH_HOLE_2, {0, 0}}, 2, 0},
    {"EmptyPitWithNothingOpposite", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_4_1, {0, 0}}, 3, 0},
    // While the opponent has a stone anywhere, any non-empty pit is legal.
    {"AnyPitWhileOpponentHasAStone", {RULES_AWARI, SOUTH, 0, LONE_STONE_FAR, {0, 0}}, 0, 1},
    // The must-feed rule looks only at (p + n) mod 12.
    {"SouthLastStoneInOwnRow", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_4_1, {0, 0}}, 4, 0},
    {"SouthLastStoneInPit6", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_4_2, {0, 0}}, 4, 1},
    {"SouthThirteenPassesNorthButEndsAt1", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0, 0},
    {"SouthEighteenEndsAt6", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_0_18, {0, 0}}, 0, 1},
    {"SouthTwelveFeedsButEndsAtHome", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_5_12, {0, 0}}, 5, 0},
    {"NorthLastStoneInPit0", {RULES_AWARI, NORTH, 0, SOUTH_EMPTY_11_1, {0, 0}}, 11, 1},
    {"NorthLastStoneInPit11", {RULES_AWARI, NORTH, 0, SOUTH_EMPTY_6_5, {0, 0}}, 6, 0},
    {"MancalaStoneForTheStorePassesTheTest", {RULES_MANCALA, SOUTH, 0, NORTH_EMPTY_5_1, {0, 0}}, 5, 1},
    // Oware: a pit feeds when any of its stones reaches the opponent, that is
    // when it holds more stones than the mover has pits after it.
    {"OwareBigPileThatLapsFeeds", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0, 1},
    {"OwareTwelveFromPit5Feeds", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_5_12, {0, 0}}, 5, 1},
    {"OwareSouthOneShortOfNorth", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_4_1, {0, 0}}, 4, 0},
    {"OwareSouthJustReachesNorth", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_4_2, {0, 0}}, 4, 1},
    {"OwareNorthFiveFromPit6StayHome", {RULES_OWARE, NORTH, 0, SOUTH_EMPTY_6_5, {0, 0}}, 6, 0},
    {"OwareNorthOneFromPit11Feeds", {RULES_OWARE, NORTH, 0, SOUTH_EMPTY_11_1, {0, 0}}, 11, 1},
    {"OwareEmptyPit", {RULES_OWARE, SOUTH, 0, SOUTH_HOLE_2, {0, 0}}, 2, 0},
    // Kalah has no must-feed rule.
    {"KalahAnyStonesAreLegal", {RULES_KALAH, SOUTH, 0, NORTH_EMPTY_4_1, {0, 0}}, 4, 1},
    {"KalahEmptyPit", {RULES_KALAH, SOUTH, 0, SOUTH_HOLE_2, {0, 0}}, 2, 0},
};

class Legality : public RulesTest, public ::testing::WithParamInterface<LegalityCase> {};

TEST_P(Legality, Case)
{
    const LegalityCase& c = GetParam();
    set_position(c.at);
    EXPECT_EQ(is_legal_pit(c.pit), c.legal);
    // Asking about a pit is a pure question: it must not sow, redraw or animate.
    EXPECT_TRUE(only_game_over_may_change(c.at, shown));
    EXPECT_EQ(game.game_over, c.at.game_over);
}

// by_name supplies the test names, so each case name must be unique within its table and hold only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rules, Legality, ::testing::ValuesIn(LEGALITY_CASES), by_name);

struct GameOverCase {
    const char* name;
    Position at;
    int no_move;   // what no_legal_move gives
};

void PrintTo(const GameOverCase& c, std::ostream* out)
{
    *out << c.name;
}

// A new case must say which of three things ends the game: a non-zero game_over, no legal pit for
// the mover, or an end of the rule set's own. The Oware half cases keep 48 stones in all: 24 in
// pits and 24 stored is not yet more than half, while 23 in pits and 25 stored is.
const GameOverCase GAME_OVER_CASES[] = {
    {"NewGameHasAMove", {RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}}, 0},
    {"OverGameHasNoMove", {RULES_AWARI, SOUTH, 1, NEW_GAME, {0, 0}}, 1},
    {"PendingResignationHasNoMove", {RULES_AWARI, SOUTH, 2, NEW_GAME, {0, 0}}, 1},
    {"EmptyRowHasNoMove", {RULES_AWARI, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, 1},
    {"NothingFeedsHasNoMove", {RULES_AWARI, NORTH, 0, SOUTH_EMPTY_NORTH_3, {0, 0}}, 1},
    {"NorthFeedsFromItsLastColumn", {RULES_AWARI, NORTH, 0, NORTH_ONLY_FEEDS_FROM_6, {0, 0}}, 0},
    // Oware: a big pile feeds where Awari's test refuses it.
    {"AwariRefusesTheLappingPile", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 1},
    {"OwareLappingPileGoesOn", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0},
    {"OwareNothingFeeds", {RULES_OWARE, NORTH, 0, SOUTH_EMPTY_NORTH_3, {0, 0}}, 1},
    // Oware: more than half of the 48 stones in one store ends the game.
    {"OwareHalfGoesOn", {RULES_OWARE, SOUTH, 0, Pits(12, 2), {24, 0}}, 0},
    {"OwareSouthHasMoreThanHalf", {RULES_OWARE, SOUTH, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {25, 0}}, 1},
    {"OwareNorthHasMoreThanHalf", {RULES_OWARE, SOUTH, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {0, 25}}, 1},
    {"AwariKnowsNoHalf", {RULES_AWARI, SOUTH, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {25, 0}}, 0},
    // Kalah: either row empty ends the game, whoever is to move.
    {"KalahMoverHasStonesOpponentNone", {RULES_KALAH, SOUTH, 0, NORTH_EMPTY_4_2, {0, 0}}, 1},
    {"KalahNorthToMoveSouthEmpty", {RULES_KALAH, NORTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, 1},
    {"KalahMoverEmpty", {RULES_KALAH, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, 1},
    {"AwariNorthFeedsSouth", {RULES_AWARI, NORTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, 0},
    {"KalahBothRowsHoldStones", {RULES_KALAH, NORTH, 0, LONE_STONE_FAR, {0, 0}}, 0},
};

class GameOverTest : public RulesTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverTest, Case)
{
    const GameOverCase& c = GetParam();
    set_position(c.at);
    // The same call covers a game already over, a pending resignation and a mover without a legal
    // pit, and the result does not say which of them it was.
    EXPECT_EQ(no_legal_move(), c.no_move);
    EXPECT_TRUE(only_game_over_may_change(c.at, shown));
    EXPECT_EQ(game.game_over, c.at.game_over) << "the test ends nothing itself";
}

INSTANTIATE_TEST_SUITE_P(Rules, GameOverTest, ::testing::ValuesIn(GAME_OVER_CASES), by_name);

// The final tally: each row's stones go to its owner's store, under both rule
// sets, whichever row is empty and whoever is to move; the pits keep showing
// their stones. finish_game is called twice: the second call only shows the
// board again.
struct TallyCase {
    const char* name;
    Position at;
    // Indexed by side, South first, like game.store.
    int store_after[2];
};

void PrintTo(const TallyCase& c, std::ostream* out)
{
    *out << c.name;
}

// The expected stores are the old ones plus each row. North's 2 with a row of 1 + 2 + 4 gives 9,
// and the resigned Awari game gives 1 + 10 = 11 and 2 + 6 = 8. The last case starts with game_over
// at 1, so its rows are taken as already counted and the stores stay at 5 and 5.
const TallyCase TALLY_CASES[] = {
    {"SouthEmptyNorthKeepsItsRow", {RULES_AWARI, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {3, 2}}, {3, 9}},
    {"NorthCannotFeedAndKeepsItsRow", {RULES_AWARI, NORTH, 0, SOUTH_EMPTY_NORTH_3, {20, 23}}, {20, 26}},
    {"MancalaSouthEmptyNorthKeepsItsRow", {RULES_MANCALA, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, {0, 7}},
    {"NorthEmptySouthKeepsItsRow", {RULES_AWARI, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, {13, 0}},
    {"MancalaNorthEmptySouthKeepsItsRow", {RULES_MANCALA, NORTH, 0, NORTH_EMPTY_4_2, {5, 6}}, {7, 6}},
    {"BothRowsEmptyChangeNothing", {RULES_AWARI, NORTH, 0, EMPTY, {24, 24}}, {24, 24}},
    {"ResignedGameGivesEachRowToItsOwner", {RULES_AWARI, SOUTH, 2, SOUTH_10_NORTH_6, {1, 2}}, {11, 8}},
    {"MancalaResignedGameGivesEachRowToItsOwner", {RULES_MANCALA, NORTH, 2, SOUTH_10_NORTH_6, {3, 0}}, {13, 6}},
    {"SecondFinishChangesNothing", {RULES_AWARI, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, {0, 7}},
    {"FinishAfterTheTallyOnlyDraws", {RULES_AWARI, SOUTH, 1, SOUTH_10_NORTH_6, {5, 5}}, {5, 5}},
};

class Tally : public RulesTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(Tally, Case)
{
    const TallyCase& c = GetParam();
    set_position(c.at);
    finish_game();
    // The pits keep their stones after the tally, so a second tally would count them again. Only
    // game_over tells finish_game that the rows are already in the stores.
    EXPECT_EQ(pits_now(), c.at.pits);
    EXPECT_EQ(game.store[SOUTH], c.store_after[SOUTH]);
    EXPECT_EQ(game.store[NORTH], c.store_after[NORTH]);
    EXPECT_EQ(game.to_move, c.at.to_move);
    EXPECT_EQ(game.game_over, GAME_OVER);
    // Only the call that ends the game asks for a redraw.
    EXPECT_EQ(redraw_needed, c.at.game_over != GAME_OVER);
    // Cleared between the calls, so that a redraw asked for by the second one would be seen.
    redraw_needed = 0;
    finish_game();
    EXPECT_EQ(pits_now(), c.at.pits);
    EXPECT_EQ(game.store[SOUTH], c.store_after[SOUTH]);
    EXPECT_EQ(game.store[NORTH], c.store_after[NORTH]);
    EXPECT_EQ(game.game_over, GAME_OVER);
    EXPECT_EQ(redraw_needed, 0);
    EXPECT_EQ(shown.steps, 0) << "the end of a game is not animated";
    EXPECT_EQ(shown.finishes, 2) << "finish_game shows the board on every call";
}

INSTANTIATE_TEST_SUITE_P(Rules, Tally, ::testing::ValuesIn(TALLY_CASES), by_name);

// Resignation is a request: the stones stay where they are until the loop's
// next pass finishes the game.
struct ResignCase {
    const char* name;
    // The values are 0 for a game in play, 1 for a finished one and 2 for a resignation that waits
    // to be carried out.
    int game_over_before, game_over_after;
};

void PrintTo(const ResignCase& c, std::ostream* out)
{
    *out << c.name;
}

// A finished game must stay at 1: going back to 2 would let finish_game add the rows to the stores
// a second time.
const ResignCase RESIGN_CASES[] = {
    {"ResignRequestsTheEnd", 0, 2},
    {"ResignAfterTheEndIsIgnored", 1, 1},
    {"ResignTwiceStaysPending", 2, 2},
};

class Resign : public RulesTest, public ::testing::WithParamInterface<ResignCase> {};

TEST_P(Resign, Case)
{
    const ResignCase& c = GetParam();
    const Position at{RULES_AWARI, SOUTH, c.game_over_before, NEW_GAME, {0, 0}};
    set_position(at);
    request_resign();
    EXPECT_EQ(game.game_over, c.game_over_after);
    // The helper does not look at game_over, which is why the line above checks it separately.
    EXPECT_TRUE(only_game_over_may_change(at, shown));
}

INSTANTIATE_TEST_SUITE_P(Rules, Resign, ::testing::ValuesIn(RESIGN_CASES), by_name);

TEST_F(RulesTest, ResignedGameEndsAtTheNextPass)
{
    set_position({RULES_MANCALA, NORTH, 0, SOUTH_10_NORTH_6, {0, 0}});
    request_resign();
    // North still has stones it could play. The pending request alone makes this 1, and that is
    // how a caller that asks before every move learns that finish_game is due.
    EXPECT_EQ(no_legal_move(), 1);
    finish_game();
    EXPECT_EQ(pits_now(), SOUTH_10_NORTH_6);
    EXPECT_EQ(game.store[SOUTH], 10);
    EXPECT_EQ(game.store[NORTH], 6);
    EXPECT_EQ(game.to_move, NORTH);
    EXPECT_EQ(game.game_over, GAME_OVER);
    EXPECT_EQ(redraw_needed, 1);
    EXPECT_EQ(shown.finishes, 1);
}

TEST_F(RulesTest, NewGameDropsTheRequest)
{
    set_position({RULES_AWARI, SOUTH, 0, SOUTH_10_NORTH_6, {0, 0}});
    request_resign();
    new_game();
    // Shows that new_game cleared the request, because a game_over of 2 would still give 1 on the
    // fresh board.
    EXPECT_EQ(no_legal_move(), 0);
    EXPECT_EQ(pits_now(), NEW_GAME);
    EXPECT_EQ(game.store[SOUTH] + game.store[NORTH], 0);
    EXPECT_EQ(game.to_move, SOUTH);
    EXPECT_EQ(game.game_over, GAME_PLAYING);
    EXPECT_EQ(redraw_needed, 0);
    EXPECT_EQ(shown.finishes, 0);
}

// Oware: random games on sparse boards, with moves taken back now and then,
// against a count kept here: the positions (pits and side to move) since
// the last capture, the start included. The game ends exactly when the
// position comes for the third time (or by its other ends), and taking a
// move back gives the counts back.
TEST_F(RulesTest, OwareEndsAtTheThirdRepetition)
{
    using Seen = std::pair<Pits, int>;
    // A fixed seed makes the same games come up in each run, so the minimum counts at the end of
    // the test are stable.
    std::mt19937 random(26);
    int third_times = 0, taken_back = 0;
    // The EXPECT inside does not leave the test, so the loop condition stops after the first game
    // that fails.
    for (int game_number = 0; game_number < 300 && !HasFailure(); ++game_number) {
        Pits pits(PIT_COUNT, 0);
        // Two to six stones in all: with so few, captures are rare and positions come back often.
        const int stones = 2 + static_cast<int>(random() % 5);
        for (int k = 0; k < stones; ++k)
            ++pits[random() % PIT_COUNT];
        set_position({RULES_OWARE, static_cast<int>(random() % 2), 0, pits, {0, 0}});
        // A stack with one entry per position reached, each holding the positions since the last
        // capture up to that point. The top belongs to the present board, so taking a move back is
        // a single pop.
        std::vector<std::vector<Seen>> since_capture = {{{pits_now(), game.to_move}}};
        for (int move = 0; move < 200; ++move) {
            const Seen now = {pits_now(), game.to_move};
            const auto& kept = since_capture.back();
            // The present position is already in the list, so the count is 1 at its first
            // appearance and 3 at its third.
            const int times = static_cast<int>(std::count(kept.begin(), kept.end(), now));
            ASSERT_EQ(times_seen_now(), times) << "game " << game_number << ", move " << move;
            // Checked before the general end test, so a game stopped by repetition is counted as
            // such and not mistaken for one without a legal pit.
            if (times >= 3) {
                EXPECT_EQ(no_legal_move(), 1);
                third_times++;
                break;
            }
            if (no_legal_move())
                break;
            // More than one entry means that at least one move was played and can be taken back.
            // This happens about once in eight passes.
            if (since_capture.size() > 1 && random() % 8 == 0) {
                ASSERT_EQ(take_back_move(), 1);
                since_capture.pop_back();
                taken_back++;
                continue;
            }
            // stones_in_play counts the stores too, so subtracting them leaves the stones still in
            // the pits.
            const int before = stones_in_play() - game.store[SOUTH] - game.store[NORTH];
            // Draws columns until one is legal. The loop ends because no_legal_move has just said
            // that there is one; a refused try changes neither the board nor the turn.
            do
                game.cursor[game.to_move] = static_cast<int>(random() % COLUMNS);
            while (!play_cursor_move());
            // A copy, not a reference: the old list must stay as it was for a later take back.
            auto next = since_capture.back();
            // Fewer stones in the pits means a capture. Stones never come back from a store, so no
            // earlier position can recur and the count starts afresh.
            if (stones_in_play() - game.store[SOUTH] - game.store[NORTH] < before)
                next.clear();
            // Added after the clearing, so the position right after a capture is the first of its
            // new list.
            next.push_back({pits_now(), game.to_move});
            since_capture.push_back(next);
        }
    }
    // Guards against a test that passes because the random games hardly ever reached what it is
    // meant to check.
    EXPECT_GT(third_times, 50);
    EXPECT_GT(taken_back, 200);
}

// Oware for longer without a capture than the record holds: the record goes
// on counting among its newest positions, so the position that comes a third
// time among them ends the game; taking moves back there and redoing them
// gives the counts back, counted among what the record still holds.
TEST_F(RulesTest, OwarePastAFullRecordStillEndsAtTheThirdRepetition)
{
    using Seen = std::pair<Pits, int>;
    const QuietLine line = long_quiet_oware_line();
    // The line must be longer than the record can hold, or the dropping of old positions would not
    // be tried at all.
    ASSERT_GT(line.pits.size(), size_t(REPETITION_POSITIONS));
    set_position(line.start);
    // Unlike the record, this list never forgets: seen[k] is the position after k moves, and the
    // start is seen[0].
    std::vector<Seen> seen = {{pits_now(), game.to_move}};
    // How often the position after `moves` moves has come among those the
    // record holds up to it: the newest REPETITION_POSITIONS of `seen`.
    const auto times = [&](size_t moves) {
        // Index of the oldest position still held. With five more positions seen than the record
        // holds, it is 5. It depends on the full length of seen, which does not shrink when moves
        // are taken back, just as forgotten positions do not return.
        const size_t oldest = seen.size() > REPETITION_POSITIONS ? seen.size() - REPETITION_POSITIONS : 0;
        // The + 1 takes the position itself into the count. The min keeps the start of the range
        // from passing its end when the position asked about is older than the window.
        return std::count(seen.begin() + long(std::min(oldest, moves)), seen.begin() + long(moves) + 1, seen[moves]);
    };
    for (size_t move = 0; move < line.pits.size(); ++move) {
        // Asked before each move: a third repetition, or any other end, must not come before the
        // last move of the line.
        ASSERT_EQ(no_legal_move(), 0) << "move " << move;
        // The cursor holds a column, while the line is stored as pit numbers.
        game.cursor[game.to_move] = column_of_pit(line.pits[move]);
        ASSERT_EQ(play_cursor_move(), 1);
        seen.push_back({pits_now(), game.to_move});
        ASSERT_EQ(times_seen_now(), times(seen.size() - 1)) << "move " << move;
    }
    EXPECT_EQ(times_seen_now(), 3);
    EXPECT_EQ(no_legal_move(), 1);
    const size_t moves = line.pits.size();
    // After `back` moves are taken back, the board is at seen[moves - back]. The game must be open
    // again at each of these positions, since only the last one came for the third time.
    for (size_t back = 1; back <= 100; ++back) {
        ASSERT_EQ(take_back_move(), 1);
        ASSERT_EQ(times_seen_now(), times(moves - back)) << back << " moves taken back";
        ASSERT_EQ(no_legal_move(), 0);
    }
    // redo_move returns 0 once nothing is left to redo, which ends the loop at the last position
    // again.
    while (redo_move()) {
    }
    EXPECT_EQ(times_seen_now(), 3);
    EXPECT_EQ(no_legal_move(), 1);
}

// ---- Sowing and capture ---------------------------------------------------------------

enum MoveAction {
    PLAY,      // play_cursor_move()
    REQUEST,   // request_move()
};

struct MoveCase {
    const char* name;
    Position at;
    int column;         // cursor of the side to move
    MoveAction action;
    // request_move has no result to compare, so its cases keep the -1 the test starts with.
    int result;         // play_cursor_move's result; -1 for request_move
    // Awari's lap case shows the skipped origin: of 12 stones from pit 3, eleven go once round the
    // other pits and the twelfth falls in pit 4, which ends with 2 while pit 3 stays at 0.
    Pits pits_after;
    // In the Mancala case with 13 stones from pit 0, one falls in the store and the last comes
    // home to the emptied pit. It captures itself and the 3 now in pit 11, so the store ends at 1
    // + 1 + 3 = 5.
    int store_after[2];
    // The same side as before when nothing was played, or when the last stone fell in the mover's
    // store; otherwise the other side.
    int to_move_after;
    // play_cursor_move leaves the flag alone, while request_move sets it for a game in play, even
    // when the pit is refused.
    int redraw_after;
    // One step for each stone that falls in a pit and one for each pit emptied by a capture; a
    // stone for the store has none of its own. The Mancala opening from pit 2 sows 3 pits and the
    // store, so 3 steps, and a two-stone move that captures takes 2 + 2 = 4.
    int steps;          // animation steps
};

// In the Awari chain case, pit 5 sows three stones, making pits 6, 7 and 8 hold 1, 2 and 3. The
// capture walks back from 8, taking 3 and then 2, and stops at the 1 in pit 6: the store goes from
// 2 to 7 in 3 + 2 = 5 steps. In the Oware pair, six stones would take the whole row and so take
// none, while five leave pit 11 its single stone and capture 10.
const MoveCase MOVE_CASES[] = {
    // Nothing is played from a pit that is not legal.
    {"EmptyPitPlaysNothing", {RULES_AWARI, SOUTH, 0, SOUTH_HOLE_2, {0, 0}}, 2, PLAY, 0,
     SOUTH_HOLE_2, {0, 0}, SOUTH, 0, 0},
    {"PitThatDoesNotFeedPlaysNothing", {RULES_MANCALA, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0, PLAY, 0,
     NORTH_EMPTY_0_13, {0, 0}, SOUTH, 0, 0},
    {"RequestOnAnIllegalPitStillRedraws", {RULES_AWARI, SOUTH, 0, SOUTH_HOLE_2, {0, 0}}, 2, REQUEST, -1,
     SOUTH_HOLE_2, {0, 0}, SOUTH, 1, 0},
    {"RequestWithNoLegalMoveOnlyRedraws", {RULES_AWARI, SOUTH, 0, SOUTH_EMPTY_NORTH_7, {0, 0}}, 0, REQUEST, -1,
     SOUTH_EMPTY_NORTH_7, {0, 0}, SOUTH, 1, 0},
    {"RequestAfterTheEndDoesNothing", {RULES_AWARI, SOUTH, 1, NEW_GAME, {0, 0}}, 2, REQUEST, -1,
     NEW_GAME, {0, 0}, SOUTH, 0, 0},
    {"RequestWhileResigningDoesNothing", {RULES_MANCALA, NORTH, 2, NEW_GAME, {0, 0}}, 2, REQUEST, -1,
     NEW_GAME, {0, 0}, NORTH, 0, 0},
    {"PlayIgnoresGameOver", {RULES_AWARI, SOUTH, 1, NEW_GAME, {0, 0}}, 2, PLAY, 1,
     {4, 4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4}, {0, 0}, NORTH, 0, 4},

    // Awari.
    {"AwariOpening", {RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}}, 2, PLAY, 1,
     {4, 4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4}, {0, 0}, NORTH, 0, 4},
    {"AwariRequestPlaysAndRedraws", {RULES_AWARI, SOUTH, 0, NEW_GAME, {0, 0}}, 2, REQUEST, -1,
     {4, 4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4}, {0, 0}, NORTH, 1, 4},
    {"AwariNorthColumnMapsToPit11MinusColumn", {RULES_AWARI, NORTH, 0, NEW_GAME, {0, 0}}, 0, PLAY, 1,
     {5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 0}, {0, 0}, SOUTH, 0, 4},
    {"AwariLapSkipsTheOriginPit", {RULES_AWARI, SOUTH, 0, {0, 0, 0, 12, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0}}, 3, PLAY, 1,
     {1, 1, 1, 0, 2, 1, 1, 1, 1, 2, 1, 1}, {0, 0}, NORTH, 0, 12},
    {"AwariTwoLapsSkipTheOriginTwice", {RULES_AWARI, NORTH, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 23, 0}, {0, 0}}, 1, PLAY, 1,
     {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 3}, {0, 0}, SOUTH, 0, 23},
    {"AwariCaptureChainStopsAtPit6WithOne", {RULES_AWARI, SOUTH, 0, {1, 1, 1, 1, 1, 3, 0, 1, 2, 1, 1, 1}, {2, 4}}, 5, PLAY, 1,
     {1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1}, {7, 4}, NORTH, 0, 5},
    {"AwariCaptureStopsAtOwnRow", {RULES_AWARI, SOUTH, 0, {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 1}, {0, 0}}, 4, PLAY, 1,
     {0, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1, 1}, {2, 0}, NORTH, 0, 3},
    {"AwariCaptureMayTakeTheWholeRow", {RULES_AWARI, SOUTH, 0, {0, 0, 0, 0, 0, 6, 1, 1, 1, 1, 1, 1}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {12, 0}, NORTH, 0, 12},
    {"AwariNorthChainNeverWrapsToPit11", {RULES_AWARI, NORTH, 0, {2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0}}, 0, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 8}, SOUTH, 0, 6},
    {"AwariNorthCaptureAtPit0DoesNotWrap", {RULES_AWARI, NORTH, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1}, {0, 0}}, 1, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {0, 2}, SOUTH, 0, 3},
    {"AwariLastStoneMakingOneCapturesNothing", {RULES_AWARI, SOUTH, 0, {0, 0, 0, 0, 0, 1, 0, 2, 2, 2, 2, 2}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2}, {0, 0}, NORTH, 0, 1},
    {"AwariLastStoneMakingFourCapturesNothing", {RULES_AWARI, SOUTH, 0, {0, 0, 0, 0, 0, 2, 1, 3, 0, 0, 0, 0}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 2, 4, 0, 0, 0, 0}, {0, 0}, NORTH, 0, 2},
    {"AwariLastStoneInOwnRowCapturesNothing", {RULES_AWARI, SOUTH, 0, {2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0}}, 0, PLAY, 1,
     {0, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0}, SOUTH ^ 1, 0, 2},

    // Mancala.
    {"MancalaOpeningEndsInTheStore", {RULES_MANCALA, SOUTH, 0, NEW_GAME, {0, 0}}, 2, PLAY, 1,
     {4, 4, 0, 5, 5, 5, 4, 4, 4, 4, 4, 4}, {1, 0}, SOUTH, 0, 3},
    {"MancalaLoneStoneIntoTheStoreHasNoStep", {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0}, SOUTH, 0, 0},
    {"MancalaStoreStoneSharesTheNextStep", {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1}, {0, 0}}, 4, PLAY, 1,
     {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}, {1, 0}, NORTH, 0, 2},
    {"MancalaNorthPassesItsStoreIntoSouthsRow", {RULES_MANCALA, NORTH, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {0, 0}}, 0, PLAY, 1,
     {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1}, SOUTH, 0, 1},
    {"MancalaNorthEndsInItsStore", {RULES_MANCALA, NORTH, 0, NEW_GAME, {0, 0}}, 3, PLAY, 1,
     {4, 4, 4, 4, 4, 4, 4, 4, 0, 5, 5, 5}, {0, 1}, NORTH, 0, 3},
    {"MancalaCaptureTakesLastAndOpposite", {RULES_MANCALA, SOUTH, 0, {0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}}, 1, PLAY, 1,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 0}, NORTH, 0, 4},
    {"MancalaNoCaptureOppositeAnEmptyPit", {RULES_MANCALA, SOUTH, 0, {0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0}}, 1, PLAY, 1,
     {0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0}, NORTH, 0, 2},
    {"MancalaNoCaptureInAPitThatHeldStones", {RULES_MANCALA, SOUTH, 0, {0, 2, 0, 1, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}}, 1, PLAY, 1,
     {0, 0, 1, 2, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}, NORTH, 0, 2},
    {"MancalaNoCaptureInTheOpponentsEmptyPit", {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 4}, {0, 0}}, 4, PLAY, 1,
     {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 4}, {1, 0}, NORTH, 0, 2},
    {"MancalaNorthCapture", {RULES_MANCALA, NORTH, 0, {0, 0, 3, 0, 0, 0, 0, 2, 0, 0, 0, 0}, {0, 0}}, 4, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 4}, SOUTH, 0, 4},
    {"MancalaThirteenComesHomeAndCaptures", {RULES_MANCALA, SOUTH, 0, {13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {0, 0}}, 0, PLAY, 1,
     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {5, 0}, NORTH, 0, 14},
    {"MancalaOpponentsStoreIsNotInThePath", {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0}}, 3, PLAY, 1,
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}, {4, 0}, NORTH, 0, 11},
    // Oware: Awari's sowing and capture, but a move that would take every
    // stone of the opponent's row takes none.
    {"OwareGrandSlamCapturesNothing", {RULES_OWARE, SOUTH, 0, {0, 0, 0, 0, 0, 6, 1, 1, 1, 1, 1, 1}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2}, {0, 0}, NORTH, 0, 6},
    {"OwareCaptureLeavingAStoneIsTaken", {RULES_OWARE, SOUTH, 0, {0, 0, 0, 0, 0, 5, 1, 1, 1, 1, 1, 1}, {0, 0}}, 5, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 0}, NORTH, 0, 10},
    {"OwareNorthGrandSlam", {RULES_OWARE, NORTH, 0, {2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0}}, 0, PLAY, 1,
     {3, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, SOUTH, 0, 3},
    {"OwareLappingPileSkipsItsPit", {RULES_OWARE, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0, PLAY, 1,
     {0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0}, NORTH, 0, 13},
    // Kalah: Mancala's sowing, extra turn and capture.
    {"KalahOpeningEndsInTheStore", {RULES_KALAH, SOUTH, 0, NEW_GAME, {0, 0}}, 2, PLAY, 1,
     {4, 4, 0, 5, 5, 5, 4, 4, 4, 4, 4, 4}, {1, 0}, SOUTH, 0, 3},
    {"KalahCaptureTakesLastAndOpposite", {RULES_KALAH, SOUTH, 0, {0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}}, 1, PLAY, 1,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 0}, NORTH, 0, 4},
    {"KalahNoCaptureOppositeAnEmptyPit", {RULES_KALAH, NORTH, 0, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}, {0, 0}}, 4, PLAY, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}, {0, 0}, SOUTH, 0, 2},
    {"KalahPileThatFeedsNoOneIsPlayed", {RULES_KALAH, SOUTH, 0, NORTH_EMPTY_0_13, {0, 0}}, 0, PLAY, 1,
     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {3, 0}, NORTH, 0, 14},
    {"MancalaSecondLapEndsInTheStore", {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0}, {0, 0}}, 5, PLAY, 1,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 0}, SOUTH, 0, 12},
};

class Sowing : public RulesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Sowing, Case)
{
    const MoveCase& c = GetParam();
    set_position(c.at);
    game.cursor[c.at.to_move] = c.column;
    // An arbitrary column for the waiting side, there only to show that a move does not touch it.
    game.cursor[c.at.to_move ^ 1] = 3;
    int result = -1;
    if (c.action == PLAY)
        result = play_cursor_move();
    else
        request_move();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(pits_now(), c.pits_after);
    EXPECT_EQ(game.store[SOUTH], c.store_after[SOUTH]);
    EXPECT_EQ(game.store[NORTH], c.store_after[NORTH]);
    EXPECT_EQ(game.to_move, c.to_move_after);
    EXPECT_EQ(game.game_over, c.at.game_over) << "a move never changes game_over";
    EXPECT_EQ(redraw_needed, c.redraw_after);
    EXPECT_EQ(shown.steps, c.steps);
    // Showing the finished board belongs to finish_game; a move reports nothing but its steps,
    // even when it empties a row.
    EXPECT_EQ(shown.finishes, 0);
    EXPECT_EQ(game.cursor[c.at.to_move], c.column) << "a move leaves the cursors alone";
    EXPECT_EQ(game.cursor[c.at.to_move ^ 1], 3);
}

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, Sowing, ::testing::ValuesIn(MOVE_CASES),
                         by_name);

// What each animation step shows: the board as it stands at that step.
struct Frame {
    Pits pits;
    int store[2];
    // Needed to compare whole vectors of frames. The stores are compared one by one because
    // built-in arrays have no comparison by content.
    bool operator==(const Frame& o) const
    {
        return pits == o.pits && store[SOUTH] == o.store[SOUTH] && store[NORTH] == o.store[NORTH];
    }
};

void PrintTo(const Frame& f, std::ostream* out)
{
    for (int n : f.pits)
        *out << n << ' ';
    *out << "stores " << f.store[SOUTH] << ' ' << f.store[NORTH];
}

// record_frame takes no arguments, so it reaches the running test's list through this pointer. It
// is null outside AnimationFrames tests, so the hook must not be installed without it.
std::vector<Frame>* frames = nullptr;

void record_frame()
{
    // Stores copies, since the game goes on changing after the step returns.
    frames->push_back({pits_now(), {game.store[SOUTH], game.store[NORTH]}});
}

struct FramesCase {
    const char* name;
    Position at;
    int column;
    // All frames in order, without the board before the move: the first frame already has the pit
    // emptied and one stone sown.
    std::vector<Frame> frames;
};

// In the first case, pit 4's three stones go to pit 5, the store and pit 6. The store still shows
// 0 in the first frame, and its stone appears in the second together with the one in pit 6. In the
// capture case, the store goes to 1 for the last stone in pit 3, then to 6 with the five from the
// facing pit 8.
const FramesCase FRAMES_CASES[] = {
    // The stone dropped into the store is shown with the pit after it.
    {"MancalaStoreStoneIsShownWithThePitAfterIt",
     {RULES_MANCALA, SOUTH, 0, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1}, {0, 0}}, 4,
     {{{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0}}, {{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}, {1, 0}}}},
    // A capture empties the last pit, then the opposite one.
    {"MancalaCaptureEmptiesTheLastPitThenTheOppositeOne",
     {RULES_MANCALA, SOUTH, 0, {0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}}, 1,
     {{{0, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}},
      {{0, 0, 1, 1, 0, 0, 0, 0, 5, 0, 0, 0}, {0, 0}},
      {{0, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0}, {1, 0}},
      {{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 0}}}},
    // Awari captures one pit a step, walking back.
    {"AwariCapturesOnePitPerStepWalkingBack",
     {RULES_AWARI, SOUTH, 0, {1, 1, 1, 1, 1, 3, 0, 1, 2, 1, 1, 1}, {0, 0}}, 5,
     {{{1, 1, 1, 1, 1, 0, 1, 1, 2, 1, 1, 1}, {0, 0}},
      {{1, 1, 1, 1, 1, 0, 1, 2, 2, 1, 1, 1}, {0, 0}},
      {{1, 1, 1, 1, 1, 0, 1, 2, 3, 1, 1, 1}, {0, 0}},
      {{1, 1, 1, 1, 1, 0, 1, 2, 0, 1, 1, 1}, {3, 0}},
      {{1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1}, {5, 0}}}},
};

// Not based on RulesTest, because these tests need an animation hook that keeps the boards instead
// of one that counts them.
class AnimationFrames : public ::testing::TestWithParam<FramesCase> {
protected:
    void SetUp() override
    {
        // The pointer is set before the hook, so a step cannot run without a list to write to.
        frames = &shown;
        set_animation_step(record_frame);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the hook goes first, and then the pointer to a list that is
        // about to be destroyed. GoogleTest calls TearDown even when an assertion in the test body
        // failed.
        set_animation_step(nullptr);
        frames = nullptr;
    }
    std::vector<Frame> shown;
};

TEST_P(AnimationFrames, ShowTheBoardAsItStandsAtEachStep)
{
    const FramesCase& c = GetParam();
    set_position(c.at);
    game.cursor[c.at.to_move] = c.column;
    ASSERT_EQ(play_cursor_move(), 1);
    // Comparing the vectors checks the number of steps and their order along with each board.
    EXPECT_EQ(shown, c.frames);
}

void PrintTo(const FramesCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, AnimationFrames, ::testing::ValuesIn(FRAMES_CASES),
                         by_name);

// ---- Random positions ---------------------------------------------------------------------

unsigned base_seed()
{
    // Lets a run be repeated or varied from outside. When the variable is not set, the fixed
    // default gives the same games each time.
    const char* text = getenv("MANCALA_RULES_SEED");
    // strtoul gives 0 for text that does not start with a number, so such a value still leads to a
    // valid seed.
    return text ? static_cast<unsigned>(strtoul(text, nullptr, 10)) : 20240611u;
}

// Every move keeps the stones and never leaves a negative count, illegal
// columns play nothing, and a game that ends is tallied exactly once.
TEST_F(RulesTest, RandomGamesKeepEveryStone)
{
    const unsigned first = base_seed();
    int ended = 0;
    for (unsigned trial = 0; trial < 400; ++trial) {
        // Each trial has a generator of its own, so it does not depend on those before it. Setting
        // the variable to a failing trial's seed makes that game trial 0 of the next run.
        const unsigned seed = first + trial;
        SCOPED_TRACE("seed " + std::to_string(seed) + " (MANCALA_RULES_SEED=" + std::to_string(first) +
                     ", trial " + std::to_string(trial) + ")");
        std::mt19937 random(seed);
        // Draws from two rule sets only, and the checks after each move split the same way, into
        // Awari and the other one. Adding a rule set here means adding checks there.
        Position at{static_cast<int>(random() % 2), static_cast<int>(random() % 2), 0, Pits(12, 0),
                    {static_cast<int>(random() % 20), static_cast<int>(random() % 20)}};
        // The limit is drawn once per game, from 1 to 16, so some boards are sparse and others
        // hold piles that go right round.
        const int most = 1 + static_cast<int>(random() % 16);
        for (int& n : at.pits)
            n = random() % 3 == 0 ? 0 : static_cast<int>(random() % (most + 1));
        set_position(at);
        // Taken from the position as set, pits and stores together, and held against the count
        // after every move.
        const int total = stones_in_play();
        int moves = 0;
        // Only moves really played count towards the limit, which bounds a game that goes round
        // without ending. Refused columns are simply drawn again, and the first condition
        // guarantees that some column is legal.
        while (!no_legal_move() && moves < 2000) {
            const int mover = game.to_move;
            const int column = static_cast<int>(random() % COLUMNS);
            // Pit, stones and legality are read before the move, because playing empties the pit
            // and may pass the turn, which changes what the column means.
            const int pit = column_to_pit(column);
            const int hand = game.pits[pit];
            const int legal = is_legal_pit(pit);
            // Copies the whole record as it stands before the cursor is set, for the comparisons
            // that follow.
            const GameContext before = game;
            game.cursor[mover] = column;
            shown.steps = 0;
            // The move must agree with the legality test: 1 when the pit was legal and 0 when it
            // was not.
            ASSERT_EQ(play_cursor_move(), legal);
            if (!legal) {
                EXPECT_EQ(pits_now(), Pits(before.pits, before.pits + PIT_COUNT));
                EXPECT_EQ(game.to_move, mover);
                EXPECT_EQ(shown.steps, 0);
                continue;
            }
            ++moves;
            ASSERT_EQ(stones_in_play(), total) << "after move " << moves;
            for (int p = 0; p < PIT_COUNT; ++p)
                ASSERT_GE(game.pits[p], 0) << "pit " << p << " after move " << moves;
            ASSERT_GE(game.store[mover], before.store[mover]);
            ASSERT_EQ(game.store[mover ^ 1], before.store[mover ^ 1]) << "only the mover's store grows";
            if (game.game_rules == RULES_AWARI) {
                ASSERT_EQ(game.pits[pit], 0) << "the origin pit gets nothing back";
                ASSERT_EQ(game.to_move, mover ^ 1);
                // In Awari every stone lands in a pit and is shown, and captures add more steps,
                // so the stones in hand are a lower bound.
                ASSERT_GE(shown.steps, hand);
            } else {
                // In Mancala a capture adds at most two steps, one for the last pit and one for
                // the facing pit, while stones for the store add none. That makes hand + 2 an
                // upper bound.
                ASSERT_LE(shown.steps, hand + 2);
                if (game.to_move == mover) {
                    ASSERT_GT(game.store[mover], before.store[mover]) << "moves again only after a stone in the store";
                }
            }
        }
        // A game cut off by the limit has no end to check. It is not an error, but it does not
        // count as ended either.
        if (moves == 2000)
            continue;
        ++ended;
        const GameContext at_end = game;
        // Dividing by COLUMNS gives the side: pits 0 to 5 give 0 for South, 6 to 11 give 1 for
        // North.
        int row[2] = {0, 0};
        for (int p = 0; p < PIT_COUNT; ++p)
            row[p / COLUMNS] += game.pits[p];
        // Holds for both rule sets drawn here. While the opponent has a stone, any filled pit is
        // legal, so a mover without a move has an empty row; and must-feed can block a filled row
        // only when the opponent's is empty.
        EXPECT_TRUE(row[SOUTH] == 0 || row[NORTH] == 0) << "a game ends only when one row is empty";
        redraw_needed = 0;
        finish_game();
        EXPECT_EQ(game.game_over, GAME_OVER);
        EXPECT_EQ(redraw_needed, 1);
        EXPECT_EQ(pits_now(), Pits(at_end.pits, at_end.pits + PIT_COUNT));
        EXPECT_EQ(game.store[SOUTH], at_end.store[SOUTH] + row[SOUTH]) << "each row goes to its owner";
        EXPECT_EQ(game.store[NORTH], at_end.store[NORTH] + row[NORTH]);
        // A copy taken after the first tally, against which the second call must show no change.
        const GameContext tallied = game;
        redraw_needed = 0;
        finish_game();
        EXPECT_EQ(game.store[SOUTH], tallied.store[SOUTH]);
        EXPECT_EQ(game.store[NORTH], tallied.store[NORTH]);
        EXPECT_EQ(pits_now(), Pits(tallied.pits, tallied.pits + PIT_COUNT));
        EXPECT_EQ(redraw_needed, 0);
        // Stops after the first failing game, so that one broken rule does not fill the output
        // with hundreds of reports.
        if (HasFailure())
            return;
    }
    EXPECT_GT(ended, 200) << "most random games should reach their end";
}

// ---- The move-path count ----------------------------------------------------------------

// Sequences of exactly `depth` moves from the current position.
long count_paths(int depth)
{
    // No moves left to make: the path that led here counts as one.
    if (depth == 0)
        return 1;
    long paths = 0;
    for (int column = 0; column < COLUMNS; ++column) {
        if (!is_legal_pit(column_to_pit(column)))
            continue;
        // Taken before the cursor is set, so putting it back also restores the cursor and the
        // turn. The remembered moves lie outside this record and are not rewound by the copy.
        const GameContext saved = game;
        game.cursor[game.to_move] = column;
        if (play_cursor_move() != 1)
            ADD_FAILURE() << "a legal pit played nothing";
        // Counts by single moves, not turns: after an extra turn the same side plays the next
        // level.
        paths += count_paths(depth - 1);
        game = saved;
    }
    return paths;
}

struct PathCounts {
    int rules;
    // Depth d is at index d - 1, since there is no entry for depth 0.
    long counts[7];   // depths 1..7
};

void PrintTo(const PathCounts& c, std::ostream* out)
{
    *out << (c.rules == RULES_AWARI ? "Awari" : "Mancala");
}

class MovePaths : public RulesTest, public ::testing::WithParamInterface<PathCounts> {};

TEST_P(MovePaths, MatchTheFingerprint)
{
    // All depths start from this one position and it is set only once, which works because each
    // count restores the record.
    set_position({GetParam().rules, SOUTH, 0, NEW_GAME, {0, 0}});
    for (int depth = 1; depth <= 7; ++depth)
        EXPECT_EQ(count_paths(depth), GetParam().counts[depth - 1]) << "depth " << depth;
    EXPECT_EQ(pits_now(), NEW_GAME) << "the count leaves the game as it found it";
}

// The first numbers can be checked by hand. Awari has 6 openings with 6 replies each, 36 in all.
// In Mancala, opening from pit 2 ends in the store, so South moves again with only 5 filled pits:
// 5 * 6 + 5 = 35. A change in any deeper number means that sowing, capture, turn order or legality
// has changed.
INSTANTIATE_TEST_SUITE_P(Rules, MovePaths,
                         ::testing::Values(PathCounts{RULES_AWARI, {6, 36, 190, 1014, 5219, 27332, 139157}},
                                           PathCounts{RULES_MANCALA, {6, 35, 185, 942, 4690, 23233, 114430}}),
                         [](const auto& info) {
                             return std::string(info.param.rules == RULES_AWARI ? "Awari" : "Mancala");
                         });

}  // namespace

namespace {

// Why: the legality test's reason for a refused pit, Oware's grand slam in
// the move note, and the end each finished game shows, the stores taken as
// before the tally.
TEST_F(RulesTest, TheRulesSayWhy)
{
    // The must-feed cases have an empty row opposite. Awari's single stone in pit 0 ends in pit 1
    // and is refused, while the one in pit 5 ends in pit 6 and is playable. Oware's two stones in
    // pit 6 stay in North's row. Kalah plays the same lone stone that Awari refuses.
    struct Refusal {
        int rules, to_move, pit;
        int pits[12];
        int expected;
    } refusals[] = {
        {RULES_AWARI, SOUTH, 1, {1, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4}, PIT_EMPTY},
        {RULES_AWARI, SOUTH, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, PIT_MUST_FEED},
        {RULES_AWARI, SOUTH, 5, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, PIT_PLAYABLE},
        {RULES_OWARE, NORTH, 6, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, PIT_MUST_FEED},
        {RULES_KALAH, SOUTH, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, PIT_PLAYABLE},
    };
    for (const Refusal& r : refusals) {
        // Only rules, side and pits are written, straight into the record, since the reason for a
        // refusal is read from these.
        game.game_rules = r.rules;
        game.to_move = r.to_move;
        std::copy(r.pits, r.pits + 12, game.pits);
        EXPECT_EQ(pit_refusal(r.pit), r.expected) << "rules " << r.rules << " pit " << r.pit;
        // The yes-or-no answer has to follow from the reason, so the two can never disagree.
        EXPECT_EQ(is_legal_pit(r.pit), r.expected == PIT_PLAYABLE);
        // Played from the cursor, the refusal is noted and nothing moves.
        game.cursor[r.to_move] = r.to_move == SOUTH ? r.pit : facing_pit(r.pit);
        // Clears the note first, so that a reason found afterwards can only come from the call
        // below and not from the case before.
        forget_move_note();
        if (r.expected != PIT_PLAYABLE) {
            EXPECT_EQ(play_cursor_move(), 0);
            EXPECT_EQ(move_note.refused, r.expected);
        }
    }

    // Oware's grand slam: South's two stones make 2 and 2 of North's only stones.
    game.game_rules = RULES_OWARE;
    game.init_stones = 4;
    new_game();
    // The pits hold 20 + 2 + 2 = 24 stones, which with 12 in each store makes Oware's full 48, so
    // neither side is near the half that would end the game.
    const int slam[12] = {4, 4, 4, 4, 4, 2, 1, 1, 0, 0, 0, 0};
    std::copy(slam, slam + 12, game.pits);
    game.store[SOUTH] = 12;
    game.store[NORTH] = 12;
    // The board was written by hand over the one new_game made, so positions counted before do not
    // belong to this game and are dropped.
    forget_positions();
    game.cursor[SOUTH] = 5;
    // Plants an old refusal, to show that a move that succeeds wipes it.
    move_note.refused = PIT_EMPTY;
    ASSERT_EQ(play_cursor_move(), 1);
    EXPECT_EQ(move_note.grand_slam, 1);
    EXPECT_EQ(move_note.refused, PIT_PLAYABLE);
    // Pits 6 and 7 each went from 1 to 2. Both would be captured and North left with nothing, so
    // the rule leaves all four stones.
    EXPECT_EQ(game.pits[6] + game.pits[7], 4) << "nothing captured";
    // facing_pit(6) is 5, which is also North's column for pit 6. Its two stones fall in North's
    // own pits 7 and 8, an ordinary move that must clear the grand slam mark.
    game.cursor[NORTH] = facing_pit(6);
    ASSERT_EQ(play_cursor_move(), 1);
    EXPECT_EQ(move_note.grand_slam, 0);

    // The ends, from games finished by finish_game, the tally done.
    struct End {
        // Each case adds up to 48 stones, pits and stores together. In the second, North's 25
        // stored stones are more than half and North is the side named. In the last, South's row
        // of 24 would lift its 10 to 34 in the tally, yet the reason must stay the resignation.
        int rules, to_move, over;
        int pits[12];
        int south, north;   // the stores before the tally
        int reason, side;
    } ends[] = {
        {RULES_AWARI, NORTH, GAME_PLAYING, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 26, 21, END_NO_MOVE, NORTH},
        {RULES_OWARE, SOUTH, GAME_PLAYING, {1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, 19, 25, END_MORE_THAN_HALF, NORTH},
        {RULES_KALAH, NORTH, GAME_PLAYING, {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, 25, 20, END_EMPTY_ROW, NORTH},
        // Rows that still hold stones, and so more than half once tallied:
        // a resignation, of the side to move.
        {RULES_OWARE, NORTH, GAME_RESIGNATION_ASKED, {4, 4, 4, 4, 4, 4, 1, 1, 0, 0, 0, 0}, 10, 12, END_RESIGNED,
         NORTH},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.reason);
        game.game_rules = e.rules;
        game.to_move = e.to_move;
        game.game_over = e.over;
        std::copy(e.pits, e.pits + 12, game.pits);
        game.store[SOUTH] = e.south;
        game.store[NORTH] = e.north;
        // Each case is a new board unrelated to the last, so no repetition may be carried over
        // from it.
        forget_positions();
        // The end must already be there before finish_game is called, which then only tallies and
        // marks it.
        ASSERT_TRUE(no_legal_move());
        finish_game();
        ASSERT_EQ(game.game_over, GAME_OVER);
        // Asked after the tally, when the stores already include the rows. The end has to be
        // judged by the stores as they were before it, or a won row could pass for more than half.
        const GameEnd end = game_end();
        EXPECT_EQ(end.reason, e.reason);
        EXPECT_EQ(end.side, e.side);
    }
    // Takes the shared record out of its finished state, so that tests run later do not inherit
    // it, and gives the last check a game in play, which has no end to report.
    game.game_over = GAME_PLAYING;
    game.game_rules = RULES_AWARI;
    new_game();
    EXPECT_EQ(game_end().reason, END_NONE);
}

}  // namespace
