// The game record, new game, whose turn it is and the cursors.
#include "core/core.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Resets the shared global record for one test. The order matters: the record is wiped first,
// init_stones goes in next because new_game fills the pits from it, and the redraw flag is cleared
// last so that a test sees only the redraws it causes itself. Callers set mode, side and cursors
// after this call, since it overwrites them. first_setting lies outside the record and survives.
void fresh_game(int stones = 4)
{
    game = GameContext{};
    game.init_stones = stones;
    new_game();
    redraw_needed = 0;
}

TEST(GameRecord, FieldsLieInTheirOrder)
{
    // The offsets below are written in bytes on the assumption of four-byte ints, so the
    // assumption is checked at compile time.
    static_assert(sizeof(int32_t) == 4, "ints are 32-bit");
    EXPECT_EQ(offsetof(GameContext, screenshot_requested), 0u);
    EXPECT_EQ(offsetof(GameContext, screenshot_number), 4u);
    EXPECT_EQ(offsetof(GameContext, game_mode), 8u);
    EXPECT_EQ(offsetof(GameContext, game_rules), 12u);
    EXPECT_EQ(offsetof(GameContext, level), 16u);
    EXPECT_EQ(offsetof(GameContext, game_over), 20u);
    EXPECT_EQ(offsetof(GameContext, init_stones), 24u);
    EXPECT_EQ(offsetof(GameContext, white), 28u);
    EXPECT_EQ(offsetof(GameContext, frame_colour), 32u);
    EXPECT_EQ(offsetof(GameContext, cpu_side), 36u);
    EXPECT_EQ(offsetof(GameContext, to_move), 40u);
    EXPECT_EQ(offsetof(GameContext, cursor), 44u);
    EXPECT_EQ(offsetof(GameContext, store), 52u);
    EXPECT_EQ(offsetof(GameContext, pits), 60u);
    // 27 ints, then 20 pointers, each at its own position.
    const size_t p = sizeof(void*);
    // Rounds the end of the ints up to the next pointer boundary. With 8-byte pointers, 108
    // becomes (108 + 7) / 8 * 8 = 112; with 4-byte pointers, 108 is already aligned and stays.
    const size_t first_pointer = (27 * 4 + p - 1) / p * p;
    EXPECT_EQ(offsetof(GameContext, help_image), first_pointer);
    EXPECT_EQ(offsetof(GameContext, screen), first_pointer + 1 * p);
    EXPECT_EQ(offsetof(GameContext, font), first_pointer + 2 * p);
    EXPECT_EQ(offsetof(GameContext, background_image), first_pointer + 3 * p);
    EXPECT_EQ(offsetof(GameContext, stone_images), first_pointer + 4 * p);
    // The jump from slot 4 to slot 15 leaves eleven pointers for stone_images, just as 17 to 19
    // below leaves two for arrow_images.
    EXPECT_EQ(offsetof(GameContext, board_image), first_pointer + 15 * p);
    EXPECT_EQ(offsetof(GameContext, splash_image), first_pointer + 16 * p);
    EXPECT_EQ(offsetof(GameContext, arrow_images), first_pointer + 17 * p);
    EXPECT_EQ(offsetof(GameContext, text_backdrop), first_pointer + 19 * p);
    // Also shows that nothing follows text_backdrop: 112 + 20 * 8 = 272 bytes with 8-byte
    // pointers.
    EXPECT_EQ(sizeof(GameContext), first_pointer + 20 * p);
}

// Read before main, and so before any test has run.
const int redraw_needed_at_start = redraw_needed;

TEST(GameRecord, RedrawIsAskedForAtStart)
{
    // Compares the early copy, because tests clear the live flag and may run before this one.
    EXPECT_EQ(redraw_needed_at_start, 1);
}

TEST(NewGame, SetsUpTheBoardAndKeepsSettings)
{
    game = GameContext{};
    game.game_mode = MODE_CPU_VS_CPU;
    game.game_rules = RULES_MANCALA;
    game.level = 7;
    game.init_stones = 6;
    game.screenshot_number = 3;
    game.screenshot_requested = 1;
    game.cpu_side = SOUTH;
    // The side to move, cursors, store and end state start with values new_game has to change, so
    // a field it forgot to reset would show up below.
    game.to_move = NORTH;
    game.cursor[SOUTH] = 4;
    game.cursor[NORTH] = 2;
    game.store[SOUTH] = 9;
    game.game_over = GAME_RESIGNATION_ASKED;
    redraw_needed = 0;
    new_game();
    EXPECT_EQ(game.cpu_side, NORTH);
    EXPECT_EQ(game.to_move, SOUTH);
    EXPECT_EQ(game.cursor[SOUTH], 0);
    EXPECT_EQ(game.cursor[NORTH], 0);
    EXPECT_EQ(game.store[SOUTH], 0);
    EXPECT_EQ(game.store[NORTH], 0);
    EXPECT_EQ(game.game_over, GAME_PLAYING);
    for (int p = 0; p < PIT_COUNT; ++p)
        EXPECT_EQ(game.pits[p], 6) << "pit " << p;
    EXPECT_EQ(game.game_mode, MODE_CPU_VS_CPU);
    EXPECT_EQ(game.game_rules, RULES_MANCALA);
    EXPECT_EQ(game.level, 7);
    EXPECT_EQ(game.screenshot_number, 3);
    EXPECT_EQ(game.screenshot_requested, 1);
    // The flag was 0 before the call, so new_game itself asks for no redraw.
    EXPECT_EQ(redraw_needed, 0);
}

// The first-move setting gives the side to move of every new game, and the
// game remembers it; the computer keeps North whichever side opens.
TEST(NewGame, TheFirstMoveSettingChoosesWhoOpens)
{
    // The setting goes 0, 1, 0, so a change is tried in both directions.
    const struct {
        int32_t setting, to_move;
    } cases[] = {{0, SOUTH}, {1, NORTH}, {0, SOUTH}};
    for (const auto& c : cases) {
        // Set before fresh_game, because new_game reads it when it picks the opener.
        first_setting = c.setting;
        fresh_game();
        EXPECT_EQ(game.to_move, c.to_move) << c.setting;
        EXPECT_EQ(first_side, c.to_move) << c.setting;
        EXPECT_EQ(game.cpu_side, NORTH) << c.setting;
        game.to_move = c.to_move == SOUTH ? NORTH : SOUTH;   // a move played
    }
    // fresh_game does not reset this setting, so it is put back here for later tests that expect
    // South to open.
    first_setting = FIRST_DEFAULT;
    fresh_game();
}

TEST(IsCpuTurn, FollowsTheModeAndTheEndOfTheGame)
{
    // With one computer player the answer is whether to_move equals cpu_side; with two it is yes
    // for either side, and with none it is no. A non-zero game_over, 1 or 2, turns every yes into
    // a no.
    struct Case {
        int mode, to_move, cpu_side, game_over, expected;
    } cases[] = {
        {MODE_HUMAN_VS_CPU, SOUTH, NORTH, 0, 0},
        {MODE_HUMAN_VS_CPU, NORTH, NORTH, 0, 1},
        {MODE_HUMAN_VS_CPU, SOUTH, SOUTH, 0, 1},
        {MODE_HUMAN_VS_CPU, NORTH, NORTH, 1, 0},
        {MODE_HUMAN_VS_HUMAN, SOUTH, NORTH, 0, 0},
        {MODE_HUMAN_VS_HUMAN, NORTH, NORTH, 0, 0},
        {MODE_CPU_VS_CPU, SOUTH, NORTH, 0, 1},
        {MODE_CPU_VS_CPU, NORTH, NORTH, 0, 1},
        {MODE_CPU_VS_CPU, NORTH, SOUTH, 2, 0},
        {MODE_CPU_VS_CPU, SOUTH, NORTH, 1, 0},
    };
    for (const Case& c : cases) {
        fresh_game();
        game.game_mode = c.mode;
        game.to_move = c.to_move;
        game.cpu_side = c.cpu_side;
        game.game_over = c.game_over;
        EXPECT_EQ(is_cpu_turn(), c.expected)
            << "mode " << c.mode << " to_move " << c.to_move << " cpu " << c.cpu_side
            << " over " << c.game_over;
    }
}

TEST(ColumnToPit, FollowsTheSideToMove)
{
    fresh_game();
    for (int c = 0; c < COLUMNS; ++c) {
        game.to_move = SOUTH;
        EXPECT_EQ(column_to_pit(c), c);
        game.to_move = NORTH;
        // North's columns run against the pit numbers: column 0 is pit 11 and column 5 is pit 6.
        EXPECT_EQ(column_to_pit(c), 11 - c);
    }
}

TEST(Cursor, WrapsBothWaysForTheSideToMoveEvenAfterTheGame)
{
    // A right of 0 calls cursor_left. Left from column 0 wraps to 5, and right from 5 wraps to 0.
    struct Case {
        int side, start, right, game_over, expected;
    } cases[] = {
        {SOUTH, 0, 0, 0, 5}, {SOUTH, 5, 1, 0, 0}, {SOUTH, 2, 0, 0, 1}, {SOUTH, 2, 1, 0, 3},
        {NORTH, 0, 0, 0, 5}, {NORTH, 5, 1, 0, 0}, {NORTH, 3, 1, 1, 4}, {SOUTH, 0, 0, 1, 5},
    };
    for (const Case& c : cases) {
        fresh_game();
        game.to_move = c.side;
        game.game_over = c.game_over;
        game.cursor[c.side] = c.start;
        // The sides are 0 and 1, so ^ 1 gives the other side.
        game.cursor[c.side ^ 1] = 2;
        redraw_needed = 0;
        if (c.right)
            cursor_right();
        else
            cursor_left();
        EXPECT_EQ(game.cursor[c.side], c.expected) << "side " << c.side << " from " << c.start;
        EXPECT_EQ(game.cursor[c.side ^ 1], 2) << "the other side's cursor stays";
        EXPECT_EQ(redraw_needed, 1);
    }
}

TEST(SelectPit, MovesTheMoversCursorToAPitOfItsRowOnly)
{
    // A column of -1 marks a refused pit and is never compared. North's pit 10 is column 11 - 10 =
    // 1.
    struct Case {
        int to_move, pit;
        int expected, column;
    } cases[] = {
        {SOUTH, 0, 1, 0},   {SOUTH, 1, 1, 1},  {SOUTH, 5, 1, 5},  {SOUTH, 6, 0, -1},
        {SOUTH, 10, 0, -1}, {SOUTH, -1, 0, -1}, {SOUTH, 12, 0, -1},
        {NORTH, 11, 1, 0},  {NORTH, 10, 1, 1}, {NORTH, 6, 1, 5},  {NORTH, 5, 0, -1},
        {NORTH, 0, 0, -1},  {NORTH, -1, 0, -1}, {NORTH, 12, 0, -1},
    };
    for (const Case& c : cases) {
        fresh_game();
        game.to_move = c.to_move;
        // Neither 3 nor 4 is the target column of an accepted case, so a successful selection
        // always moves the cursor visibly.
        game.cursor[SOUTH] = 3;
        game.cursor[NORTH] = 4;
        redraw_needed = 0;
        EXPECT_EQ(select_pit(c.pit), c.expected) << "side " << c.to_move << " pit " << c.pit;
        // The mover's cursor on the pit's column, the other's where it was;
        // a pit refused changes nothing.
        EXPECT_EQ(game.cursor[SOUTH], c.expected && c.to_move == SOUTH ? c.column : 3);
        EXPECT_EQ(game.cursor[NORTH], c.expected && c.to_move == NORTH ? c.column : 4);
        EXPECT_EQ(redraw_needed, c.expected);
    }
}

}  // namespace
