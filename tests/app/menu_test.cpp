// The options menu's own logic: stepping the working copies, applying them,
// and the touch boxes of the eleven items.
#include "app/app.h"
#include "core/core.h"
#include "input/input.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(MenuSteps, CountersWrapAtBothEnds)
{
    struct Case {
        void (*cycle)(int);
        int* copy;
        int start;
        int step;
        int expected;
        const char* what;
    } cases[] = {
        {cycle_level, &menu_level, 10, +1, 1, "level 10 forward"},
        {cycle_level, &menu_level, 1, -1, 10, "level 1 back"},
        {cycle_level, &menu_level, 5, 0, 4, "level 5 with B"},
        {cycle_level, &menu_level, 9, +1, 10, "level 9 forward"},
        {cycle_level, &menu_level, 0, +1, 1, "level 0 from the file, forward"},
        {cycle_level, &menu_level, 0, -1, 10, "level 0 from the file, back"},
        {cycle_level, &menu_level, 37, -1, 36, "level 37 from the file, back"},
        {cycle_init_stones, &menu_init_stones, 8, +1, 4, "stones 8 forward"},
        {cycle_init_stones, &menu_init_stones, 4, -1, 8, "stones 4 back"},
        {cycle_init_stones, &menu_init_stones, 4, +1, 5, "stones 4 forward"},
        {cycle_init_stones, &menu_init_stones, 0, +1, 1, "stones 0 from the file, forward"},
        {cycle_init_stones, &menu_init_stones, 99, +1, 4, "stones 99 from the file, forward"},
        {cycle_game_mode, &menu_game_mode, 2, +1, 0, "mode 2 forward"},
        {cycle_game_mode, &menu_game_mode, 0, -1, 2, "mode 0 back"},
        {cycle_game_mode, &menu_game_mode, -3, -1, 2, "mode -3 back"},
    };
    for (const Case& c : cases) {
        *c.copy = c.start;
        c.cycle(c.step);
        EXPECT_EQ(*c.copy, c.expected) << c.what;
    }
}

TEST(MenuSteps, GameModeCyclesBothWays)
{
    // B (step 0) goes backwards: Human vs CPU, CPU vs CPU, Human vs Human.
    menu_game_mode = MODE_HUMAN_VS_CPU;
    int backward[3];
    for (int& mode : backward) {
        cycle_game_mode(0);
        mode = menu_game_mode;
    }
    EXPECT_EQ(backward[0], MODE_CPU_VS_CPU);
    EXPECT_EQ(backward[1], MODE_HUMAN_VS_HUMAN);
    EXPECT_EQ(backward[2], MODE_HUMAN_VS_CPU);
    int forward[3];
    for (int& mode : forward) {
        cycle_game_mode(+1);
        mode = menu_game_mode;
    }
    EXPECT_EQ(forward[0], MODE_HUMAN_VS_HUMAN);
    EXPECT_EQ(forward[1], MODE_CPU_VS_CPU);
    EXPECT_EQ(forward[2], MODE_HUMAN_VS_CPU);
}

TEST(MenuSteps, RulesToggleAndOutOfRangeBecomesAwari)
{
    for (auto [start, expected] : {std::pair{0, 1}, {1, 0}, {5, 0}, {-1, 0}}) {
        menu_game_rules = start;
        toggle_game_rules();
        EXPECT_EQ(menu_game_rules, expected) << start;
    }
}

// A game under way with some stones moved, and working copies equal to it.
struct MenuApply : ::testing::Test {
    void SetUp() override
    {
        game.game_mode = MODE_HUMAN_VS_CPU;
        game.game_rules = RULES_AWARI;
        game.level = 3;
        game.init_stones = 4;
        new_game();
        game.pits[2] = 0;
        game.pits[3] = 5;
        game.to_move = NORTH;
        menu_game_mode = game.game_mode;
        menu_game_rules = game.game_rules;
        menu_level = game.level;
        menu_init_stones = game.init_stones;
    }
    bool game_restarted() const { return game.pits[2] == game.init_stones && game.to_move == SOUTH; }
};

TEST_F(MenuApply, NewLevelOrModeKeepsTheGame)
{
    menu_level = 7;
    menu_game_mode = MODE_CPU_VS_CPU;
    apply_menu_settings();
    EXPECT_EQ(game.level, 7);
    EXPECT_EQ(game.game_mode, MODE_CPU_VS_CPU);
    EXPECT_FALSE(game_restarted());
}

TEST_F(MenuApply, NewRulesOrStonesStartANewGame)
{
    menu_game_rules = RULES_MANCALA;
    apply_menu_settings();
    EXPECT_EQ(game.game_rules, RULES_MANCALA);
    EXPECT_TRUE(game_restarted());

    SetUp();
    menu_init_stones = 6;
    apply_menu_settings();
    EXPECT_EQ(game.init_stones, 6);
    EXPECT_TRUE(game_restarted());
    EXPECT_EQ(game.pits[0], 6);
}

TEST_F(MenuApply, NewGameAlwaysRestarts)
{
    apply_and_new_game();
    EXPECT_TRUE(game_restarted());
}

TEST_F(MenuApply, NewGameClearsAResignation)
{
    game.game_over = 2;
    menu_init_stones = 5;
    apply_menu_settings();
    EXPECT_EQ(game.game_over, 0);
}

// The boxes as draw_menu lays them out.
struct MenuBoxes : ::testing::Test {
    void SetUp() override
    {
        open_test_screen();
        draw_menu();
    }
    static InputEvent touch_at(int x, int y)
    {
        InputEvent event{};
        event.touch = TOUCH_PRESSED;
        event.touch_x = static_cast<uint16_t>(x);
        event.touch_y = static_cast<uint16_t>(y);
        return event;
    }
    static int item_at(int x, int y)
    {
        InputEvent event = touch_at(x, y);
        for (int i = 0; i < MENU_ITEM_COUNT; ++i)
            if (menu_item_hit(&menu_items[i], &event))
                return i;
        return -1;
    }
};

TEST_F(MenuBoxes, EveryItemHasItsBox)
{
    struct Box {
        int x1, x2, y1, y2;
    } expected[MENU_ITEM_COUNT] = {
        {10, 130, 16, 23}, {10, 130, 26, 33}, {10, 130, 36, 43},  {10, 130, 46, 53},
        {10, 130, 56, 63}, {10, 46, 76, 83},  {10, 70, 96, 103},  {10, 88, 106, 113},
        {10, 94, 116, 123}, {10, 88, 126, 133}, {10, 46, 146, 153},
    };
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        const MenuItem& item = menu_items[i];
        EXPECT_EQ(item.x1, expected[i].x1) << item.label;
        EXPECT_EQ(item.x2, expected[i].x2) << item.label;
        EXPECT_EQ(item.y1, expected[i].y1) << item.label;
        EXPECT_EQ(item.y2, expected[i].y2) << item.label;
    }
}

TEST_F(MenuBoxes, LabelsAreExact)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strlen(menu_items[i].label), 18u) << menu_items[i].label;
    EXPECT_STREQ(menu_items[MENU_SCREENSHOT].label, "Save Screenshot : ");
    EXPECT_STREQ(menu_items[MENU_BACK].label, "Back to game");
}

TEST_F(MenuBoxes, TouchesHitTheItemUnderThemAndNothingBetween)
{
    struct Case {
        int x, y, item;
    } cases[] = {
        {10, 16, MENU_GAME_MODE}, {130, 23, MENU_GAME_MODE}, {131, 20, -1},
        {50, 24, -1},             {50, 25, -1},              {50, 26, MENU_GAME_RULES},
        {46, 80, MENU_HELP},      {47, 80, -1},              {94, 120, MENU_BACK},
        {20, 150, MENU_EXIT},     {9, 150, -1},              {20, 154, -1},
        {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item_at(c.x, c.y), c.item) << c.x << "," << c.y;
}

}  // namespace
