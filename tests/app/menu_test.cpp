// The options menu: stepping the working copies, applying them, the touch
// boxes of the twelve items, the menu driven by the buttons, and how it is drawn.
#include "app_env.h"

#include "display/display.h"
#include "platform/platform.h"
#include "png/png_files.h"

#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The new games started, counted: the program is linked so that every call of
// new_game() comes here first (tests/CMakeLists.txt).
int new_games_started = 0;
extern "C" void __real__Z8new_gamev();
extern "C" void __wrap__Z8new_gamev()
{
    ++new_games_started;
    __real__Z8new_gamev();
}

namespace {

TEST(MenuSteps, CountersWrapAtBothEnds)
{
    struct Case {
        int row;
        int* copy;
        int start;
        int step;
        int expected;
        const char* what;
    } cases[] = {
        {MENU_LEVEL, &menu_level, 12, +1, 13, "level 12 forward: Max"},
        {MENU_LEVEL, &menu_level, 13, +1, 1, "Max forward"},
        {MENU_LEVEL, &menu_level, 13, -1, 12, "Max back"},
        {MENU_LEVEL, &menu_level, 1, -1, 13, "level 1 back"},
        {MENU_LEVEL, &menu_level, 10, +1, 11, "level 10 forward"},
        {MENU_LEVEL, &menu_level, 5, 0, 4, "level 5 with B"},
        {MENU_LEVEL, &menu_level, 9, +1, 10, "level 9 forward"},
        {MENU_LEVEL, &menu_level, 0, +1, 1, "level 0 from the file, forward"},
        {MENU_LEVEL, &menu_level, 0, -1, 13, "level 0 from the file, back"},
        {MENU_LEVEL, &menu_level, 37, -1, 36, "level 37 from the file, back"},
        {MENU_INIT_STONES, &menu_init_stones, 8, +1, 4, "stones 8 forward"},
        {MENU_INIT_STONES, &menu_init_stones, 4, -1, 8, "stones 4 back"},
        {MENU_INIT_STONES, &menu_init_stones, 4, +1, 5, "stones 4 forward"},
        {MENU_INIT_STONES, &menu_init_stones, 0, +1, 1, "stones 0 from the file, forward"},
        {MENU_INIT_STONES, &menu_init_stones, 99, +1, 4, "stones 99 from the file, forward"},
        {MENU_GAME_MODE, &menu_game_mode, 2, +1, 0, "mode 2 forward"},
        {MENU_GAME_MODE, &menu_game_mode, 0, -1, 2, "mode 0 back"},
        {MENU_GAME_MODE, &menu_game_mode, -3, -1, 2, "mode -3 back"},
    };
    for (const Case& c : cases) {
        *c.copy = c.start;
        step_menu_row(c.row, c.step);
        EXPECT_EQ(*c.copy, c.expected) << c.what;
    }
}

TEST(MenuSteps, GameModeCyclesBothWays)
{
    // B (step 0) goes backwards: Human vs CPU, CPU vs CPU, Human vs Human.
    menu_game_mode = MODE_HUMAN_VS_CPU;
    int backward[3];
    for (int& mode : backward) {
        step_menu_row(MENU_GAME_MODE, 0);
        mode = menu_game_mode;
    }
    EXPECT_EQ(backward[0], MODE_CPU_VS_CPU);
    EXPECT_EQ(backward[1], MODE_HUMAN_VS_HUMAN);
    EXPECT_EQ(backward[2], MODE_HUMAN_VS_CPU);
    int forward[3];
    for (int& mode : forward) {
        step_menu_row(MENU_GAME_MODE, +1);
        mode = menu_game_mode;
    }
    EXPECT_EQ(forward[0], MODE_HUMAN_VS_HUMAN);
    EXPECT_EQ(forward[1], MODE_CPU_VS_CPU);
    EXPECT_EQ(forward[2], MODE_HUMAN_VS_CPU);
}

TEST(MenuSteps, TogglesAndOutOfRangeBecomesTheFirstValue)
{
    // The rules step forward Awari, Mancala, Oware, Kalah and back to Awari,
    // and backward (step 0 or -1) the other way round.
    struct Case {
        int start, step, expected;
    } cases[] = {
        {0, +1, 1}, {1, +1, 2}, {2, +1, 3}, {3, +1, 0}, {5, +1, 0}, {-1, +1, 0},
        {0, -1, 3}, {3, -1, 2}, {2, 0, 1}, {1, 0, 0}, {0, 0, 3},
    };
    for (const Case& c : cases) {
        menu_game_rules = c.start;
        step_menu_row(MENU_GAME_RULES, c.step);
        EXPECT_EQ(menu_game_rules, c.expected) << "rules " << c.start << " step " << c.step;
    }
    for (auto [start, expected] : {std::pair{0, 1}, {1, 0}, {5, 0}, {-1, 0}}) {
        menu_player_aids = start;
        step_menu_row(MENU_PLAYER_AIDS, +1);
        EXPECT_EQ(menu_player_aids, expected) << "aids " << start;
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
        first_setting = FIRST_DEFAULT;
        new_game();
        game.pits[2] = 0;
        game.pits[3] = 5;
        game.to_move = NORTH;
        fill_working_copies();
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

TEST_F(MenuApply, NewRulesStartANewGame)
{
    menu_game_rules = RULES_MANCALA;
    apply_menu_settings();
    EXPECT_EQ(game.game_rules, RULES_MANCALA);
    EXPECT_TRUE(game_restarted());
}

TEST_F(MenuApply, NewStonesStartANewGame)
{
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

// The "New game" row starts one new game with the settings applied, whether
// their change asks for a new game itself (the rule set, the stones) or not.
TEST_F(MenuApply, NewGameRowStartsOneGame)
{
    const struct {
        const char* what;
        int* copy;   // null: nothing changed
        int value;
    } cases[] = {
        {"nothing changed", nullptr, 0},
        {"the level", &menu_level, 7},
        {"the rule set", &menu_game_rules, RULES_OWARE},
        {"the stones", &menu_init_stones, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.copy)
            *c.copy = c.value;
        new_games_started = 0;
        int32_t repeat_mask = 0;
        EXPECT_EQ(menu_items[MENU_NEW_GAME].act(&repeat_mask), MenuAfter::Leave);
        EXPECT_EQ(new_games_started, 1);
        EXPECT_TRUE(game_restarted());
        EXPECT_EQ(game.level, menu_level);
        EXPECT_EQ(game.game_rules, menu_game_rules);
        EXPECT_EQ(game.init_stones, menu_init_stones);
        EXPECT_EQ(game.pits[0], menu_init_stones);
    }
}

TEST_F(MenuApply, NewGameClearsAResignation)
{
    game.game_over = GAME_RESIGNATION_ASKED;
    menu_init_stones = 5;
    apply_menu_settings();
    EXPECT_EQ(game.game_over, GAME_PLAYING);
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
        {10, 130, 56, 63}, {10, 130, 66, 73}, {10, 94, 76, 83},   {10, 46, 86, 93},   {10, 70, 106, 113},
        {10, 88, 116, 123}, {10, 94, 126, 133}, {10, 88, 136, 143}, {10, 46, 156, 163},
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
    for (int i = 0; i <= MENU_PLAYER_AIDS; ++i)
        EXPECT_EQ(strlen(menu_items[i].label), 18u) << menu_items[i].label;
    EXPECT_STREQ(menu_items[MENU_SCREENSHOT].label, "Save Screenshot : ");
    EXPECT_STREQ(menu_items[MENU_PLAYER_AIDS].label, "Player aids     : ");
    EXPECT_STREQ(menu_items[MENU_BACK].label, "Back to game");
}

TEST_F(MenuBoxes, TouchesHitTheItemUnderThemAndNothingBetween)
{
    struct Case {
        int x, y, item;
    } cases[] = {
        {10, 16, MENU_GAME_MODE}, {130, 23, MENU_GAME_MODE}, {131, 20, -1},
        {50, 24, -1},             {50, 25, -1},              {50, 26, MENU_GAME_RULES},
        {50, 64, -1},             {50, 65, -1},              {130, 66, MENU_PLAYER_AIDS},
        {50, 73, MENU_PLAYER_AIDS}, {131, 70, -1},           {50, 74, -1},
        {94, 80, MENU_MORE},      {95, 80, -1},              {46, 90, MENU_HELP},
        {47, 90, -1},             {94, 130, MENU_BACK},
        {20, 160, MENU_EXIT},     {9, 160, -1},              {20, 164, -1},
        {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item_at(c.x, c.y), c.item) << c.x << "," << c.y;
}

}  // namespace

// ---- The menu driven by the buttons --------------------------------------------------
namespace {

struct MenuButtons : ShellTest {
    // A game with a move played, to tell it from a new one.
    void SetUp() override
    {
        ShellTest::SetUp();
        game.pits[0] = 0;
        game.pits[1] = 5;
        game.to_move = NORTH;
    }
    bool game_restarted() const { return game.pits[0] == game.init_stones && game.to_move == SOUTH; }
    // Opens the menu on an item with the given presses queued, then A (leave).
    void run_menu(int selection, std::initializer_list<int> presses, bool leave_with_a = true)
    {
        menu_selection = selection;
        // The menu waits for released buttons as it opens, as after the MENU press.
        push_button(GP2X_BUTTON_L, false);
        for (int n : presses)
            push_press(n);
        if (leave_with_a)
            push_press(GP2X_BUTTON_A);
        open_menu();
        EXPECT_EQ(pending_events(), 0);
    }
};

TEST_F(MenuButtons, BackToGameLeavesAtOnceOntoABlackScreen)
{
    run_menu(MENU_BACK, {GP2X_BUTTON_B}, false);
    EXPECT_FALSE(game_restarted());
    int lit = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            lit += *pixel_at(x, y) != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(MenuButtons, HighlightWrapsAtBothEnds)
{
    run_menu(MENU_GAME_MODE, {GP2X_BUTTON_UP});
    EXPECT_EQ(menu_selection, MENU_EXIT);
    run_menu(MENU_EXIT, {GP2X_BUTTON_DOWN});
    EXPECT_EQ(menu_selection, MENU_GAME_MODE);
}

TEST_F(MenuButtons, DiagonalMovesTheHighlightInsteadOfTheValue)
{
    game.level = 5;
    run_menu(MENU_LEVEL, {GP2X_BUTTON_UP_RIGHT, GP2X_BUTTON_MENU}, false);
    EXPECT_EQ(menu_selection, MENU_INIT_STONES);
    EXPECT_EQ(game.level, 5);
}

TEST_F(MenuButtons, MenuAppliesNewLevelToTheGameUnderWay)
{
    game.level = 13;
    run_menu(MENU_LEVEL, {GP2X_BUTTON_RIGHT, GP2X_BUTTON_MENU}, false);
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(game_restarted());
}

TEST_F(MenuButtons, MenuAppliesNewStonesWithANewGame)
{
    run_menu(MENU_INIT_STONES, {GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_MENU}, false);
    EXPECT_EQ(game.init_stones, 6);
    EXPECT_TRUE(game_restarted());
    EXPECT_EQ(game.pits[7], 6);
}

// Every counter row steps the same way through the real menu: Right forward;
// Left, B, X and a tap on the row back.
TEST_F(MenuButtons, EveryCounterRowStepsBackWithLeftBXAndATap)
{
    struct Row {
        int item;
        int* value;
        int start, forward, back;
    } rows[] = {
        {MENU_GAME_MODE, &menu_game_mode, MODE_HUMAN_VS_HUMAN, MODE_CPU_VS_CPU, MODE_HUMAN_VS_CPU},
        {MENU_GAME_RULES, &menu_game_rules, RULES_OWARE, RULES_KALAH, RULES_MANCALA},
        {MENU_INIT_STONES, &menu_init_stones, 6, 7, 5},
        {MENU_LEVEL, &menu_level, 6, 7, 5},
    };
    const struct {
        int button;   // -1: a tap on the row
        bool forward;
    } presses[] = {{GP2X_BUTTON_RIGHT, true}, {GP2X_BUTTON_LEFT, false}, {GP2X_BUTTON_B, false},
                   {GP2X_BUTTON_X, false}, {-1, false}};
    FakeStylus stylus;
    for (const Row& row : rows) {
        for (const auto& press : presses) {
            SCOPED_TRACE(std::to_string(row.item) + " button " + std::to_string(press.button));
            game.game_mode = row.item == MENU_GAME_MODE ? row.start : MODE_HUMAN_VS_CPU;
            game.game_rules = row.item == MENU_GAME_RULES ? row.start : RULES_AWARI;
            game.init_stones = row.item == MENU_INIT_STONES ? row.start : 4;
            game.level = row.item == MENU_LEVEL ? row.start : 1;
            *row.value = row.start;   // as opening the menu copies it
            int seen = -1;
            menu_selection = row.item;
            push_button(GP2X_BUTTON_L, false);
            std::vector<StylusStep> strokes;
            if (press.button >= 0)
                push_press(press.button);
            else   // the stylus down on the row's label for 50 ms: a tap
                strokes = {{clock.now_ms + 100, true, 20, 18 + 10 * row.item}, {clock.now_ms + 150, false, 0, 0}};
            // Once the value has changed, A leaves without applying it.
            clock.ms_per_reading = 1;
            int readings = 0;
            clock.on_reading = [&] {
                follow_strokes(&stylus, &strokes, clock.now_ms);
                if (seen < 0 && (*row.value != row.start || ++readings == 100000)) {
                    seen = *row.value;
                    push_press(GP2X_BUTTON_A);
                }
            };
            open_menu();
            clock.on_reading = nullptr;
            EXPECT_EQ(seen, press.forward ? row.forward : row.back);
        }
    }
}

// The second page, opened with B on "More options": each row steps both
// ways and wraps (Right forward; Left, B and X back), A brings the first
// page back on "More options" and a second A leaves without applying.
TEST_F(MenuButtons, SecondPageRowsStepBothWaysAndABringsTheFirstPageBack)
{
    const struct {
        int item;
        int32_t* setting;
        int* copy;
        int start, forward, back;
    } rows[] = {
        {MORE_SOUND, &sound_setting, &menu_sound, 0, 1, 1},
        {MORE_PACE, &pace_setting, &menu_pace, PACE_INSTANT, PACE_NORMAL, PACE_FAST},
        {MORE_PACE, &pace_setting, &menu_pace, PACE_NORMAL, PACE_FAST, PACE_INSTANT},
        {MORE_FIRST, &first_setting, &menu_first, 1, 0, 0},
        {MORE_VARY, &vary_setting, &menu_vary, 0, 1, 1},
    };
    const struct {
        int button;
        bool forward;
    } presses[] = {{GP2X_BUTTON_RIGHT, true}, {GP2X_BUTTON_LEFT, false}, {GP2X_BUTTON_B, false},
                   {GP2X_BUTTON_X, false}};
    for (const auto& row : rows) {
        for (const auto& press : presses) {
            SCOPED_TRACE(std::string(menu_more_items[row.item].label) + "from " + std::to_string(row.start) +
                         ", button " + std::to_string(press.button));
            *row.setting = row.start;
            more_selection = MORE_BACK;   // each visit starts on "Sound"
            std::vector<int> keys = {GP2X_BUTTON_B};
            keys.insert(keys.end(), size_t(row.item), GP2X_BUTTON_DOWN);
            keys.push_back(press.button);
            keys.push_back(GP2X_BUTTON_A);   // back to the first page
            menu_selection = MENU_MORE;
            push_button(GP2X_BUTTON_L, false);
            for (int key : keys)
                push_press(key);
            push_press(GP2X_BUTTON_A);   // and out
            open_menu();
            EXPECT_EQ(pending_events(), 0);
            EXPECT_EQ(*row.copy, press.forward ? row.forward : row.back);
            EXPECT_EQ(*row.setting, row.start) << "A applies nothing";
            EXPECT_EQ(more_selection, row.item);
            EXPECT_EQ(menu_selection, MENU_MORE);
        }
        *row.setting = 0;
    }
}

// MENU on the second page applies both pages' working copies and leaves;
// "Back to menu" (B or a tap) returns to the first page, where MENU applies too.
TEST_F(MenuButtons, SecondPageMenuAppliesAndBackToMenuReturns)
{
    run_menu(MENU_MORE, {GP2X_BUTTON_B, GP2X_BUTTON_DOWN, GP2X_BUTTON_RIGHT, GP2X_BUTTON_DOWN, GP2X_BUTTON_RIGHT,
                         GP2X_BUTTON_MENU}, false);
    EXPECT_EQ(pace_setting, PACE_FAST);
    EXPECT_EQ(first_setting, 1);
    EXPECT_EQ(game.to_move, NORTH) << "the game under way goes on";
    EXPECT_FALSE(game_restarted());
    // Up from "Sound" wraps to "Back to menu"; its B brings the first page,
    // on which MENU applies what the second page changed.
    run_menu(MENU_MORE, {GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_UP, GP2X_BUTTON_RIGHT, GP2X_BUTTON_DOWN,
                         GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_MENU}, false);
    EXPECT_EQ(more_selection, MORE_BACK);
    EXPECT_EQ(menu_selection, MENU_PLAYER_AIDS);
    EXPECT_EQ(pace_setting, PACE_FAST);
    EXPECT_EQ(vary_setting, 1);
    EXPECT_EQ(sound_setting, 0);
    EXPECT_EQ(first_setting, 1);
    first_setting = FIRST_DEFAULT;
    vary_setting = VARY_DEFAULT;
}

TEST_F(MenuButtons, ALeavesWithoutApplying)
{
    run_menu(MENU_INIT_STONES, {GP2X_BUTTON_RIGHT});
    run_menu(MENU_GAME_RULES, {GP2X_BUTTON_X});
    EXPECT_EQ(game.init_stones, 4);
    EXPECT_EQ(game.game_rules, RULES_AWARI);
    EXPECT_FALSE(game_restarted());
}

TEST_F(MenuButtons, ScreenshotItemAsksForAShotAndLeaves)
{
    run_menu(MENU_SCREENSHOT, {GP2X_BUTTON_B}, false);
    EXPECT_EQ(game.screenshot_requested, 1);
}

TEST_F(MenuButtons, ResignItemAsksForTheEndAndLeaves)
{
    run_menu(MENU_RESIGN, {GP2X_BUTTON_B}, false);
    EXPECT_EQ(game.game_over, GAME_RESIGNATION_ASKED);
}

TEST_F(MenuButtons, NewGameItemRestartsAndLeaves)
{
    run_menu(MENU_NEW_GAME, {GP2X_BUTTON_LEFT}, false);
    EXPECT_TRUE(game_restarted());
}

// The aids toggle on every trigger, like the rule set, and are a working
// copy: applied on leaving through MENU, dropped by A, never a new game.
TEST_F(MenuButtons, PlayerAidsToggleAndApplyWithoutANewGame)
{
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool leave_with_a;
        int aids_after;
    } cases[] = {
        {"B, then MENU", {GP2X_BUTTON_B, GP2X_BUTTON_MENU}, false, 1},
        {"X, then MENU", {GP2X_BUTTON_X, GP2X_BUTTON_MENU}, false, 1},
        {"LEFT, then MENU", {GP2X_BUTTON_LEFT, GP2X_BUTTON_MENU}, false, 1},
        {"RIGHT twice, then MENU", {GP2X_BUTTON_RIGHT, GP2X_BUTTON_RIGHT, GP2X_BUTTON_MENU}, false, 0},
        {"B, then A", {GP2X_BUTTON_B}, true, 0},
        {"B, then UP to the screenshot item, which leaves", {GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_B}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player_aids = 0;
        menu_selection = MENU_PLAYER_AIDS;
        push_button(GP2X_BUTTON_L, false);
        for (int n : c.presses)
            push_press(n);
        if (c.leave_with_a)
            push_press(GP2X_BUTTON_A);
        open_menu();
        EXPECT_EQ(player_aids, c.aids_after);
        EXPECT_FALSE(game_restarted());
    }
    player_aids = 0;
}

TEST_F(MenuButtons, ResigningWithChangedRulesStartsANewGameWhichClearsIt)
{
    menu_selection = MENU_GAME_RULES;
    push_button(GP2X_BUTTON_L, false);
    push_press(GP2X_BUTTON_RIGHT);
    for (int i = 0; i < 7; ++i)
        push_press(GP2X_BUTTON_DOWN);
    push_press(GP2X_BUTTON_B);
    open_menu();
    EXPECT_EQ(game.game_rules, RULES_MANCALA);
    EXPECT_EQ(game.game_over, GAME_PLAYING);
    EXPECT_TRUE(game_restarted());
}

// Counts the pixels of a text's glyphs, as drawn in the 6x10 font.
int glyph_pixels(const char* text)
{
    int n = 0;
    for (const char* c = text; *c; ++c)
        for (int r = 0; r < 10; ++r)
            n += __builtin_popcount(font_6x10[static_cast<uint8_t>(*c) * 10 + r] & 0x3f);
    return n;
}

// The pixels of one colour in the message box while the message is shown,
// and whether the game was a new one by then.
int message_pixels = -1;
uint32_t message_colour = 0;
bool new_game_during_message = false;
void count_message(uint32_t us)
{
    if (us != 1000000)
        return;
    new_game_during_message = game.pits[0] == game.init_stones && game.to_move == SOUTH;
    message_pixels = 0;
    for (int y = 100; y < 110; ++y)
        for (int x = 140; x < 140 + 6 * 20; ++x)
            message_pixels += *pixel_at(x, y) == static_cast<uint16_t>(message_colour);
}

struct SaveConfig : MenuButtons {
    void SetUp() override
    {
        MenuButtons::SetUp();
        ::unlink("background.png");   // black behind the message
        message_pixels = -1;
        clock.on_sleep = count_message;
    }
};

TEST_F(SaveConfig, SavesTheWorkingCopiesAndSaysSoForOneSecond)
{
    message_colour = map_rgb(255, 255, 0);
    run_menu(MENU_LEVEL, {GP2X_BUTTON_RIGHT, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN,
                          GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_B});
    EXPECT_EQ(message_pixels, glyph_pixels("File saved !"));
    EXPECT_EQ(game.level, 2);   // applied by the save, although A left after it
    EXPECT_EQ(read_file("mancala.cfg"),
              "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=2\nmancala_init_stones=4\n"
              "mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n");
}

TEST_F(SaveConfig, ChangedRulesStartTheNewGameWhileTheMenuStaysOpen)
{
    message_colour = map_rgb(255, 255, 0);
    run_menu(MENU_GAME_RULES, {GP2X_BUTTON_RIGHT, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN,
                               GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN,
                               GP2X_BUTTON_DOWN, GP2X_BUTTON_B});
    EXPECT_EQ(message_pixels, glyph_pixels("File saved !"));
    EXPECT_TRUE(new_game_during_message);
    EXPECT_EQ(game.game_rules, RULES_MANCALA);
}

TEST_F(SaveConfig, SaysWhenTheFileCannotBeWritten)
{
    mkdir("mancala.cfg", 0755);   // not a file: opening it for writing fails
    message_colour = map_rgb(255, 0, 0);
    run_menu(MENU_SAVE_CONFIG, {GP2X_BUTTON_B});
    EXPECT_EQ(message_pixels, glyph_pixels("Can't save file !"));
}

TEST_F(MenuButtons, ExitNeedsXTwice)
{
    // Another button goes back to the menu.
    run_menu(MENU_EXIT, {GP2X_BUTTON_X, GP2X_BUTTON_B});
    EXPECT_EXIT(
        {
            menu_selection = MENU_EXIT;
            push_button(GP2X_BUTTON_L, false);
            push_press(GP2X_BUTTON_X);
            push_press(GP2X_BUTTON_X);
            open_menu();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MenuButtons, HelpOpensAndComesBack)
{
    write_numbered_help(100);
    run_menu(MENU_HELP, {GP2X_BUTTON_B, GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWN, GP2X_BUTTON_RIGHT, GP2X_BUTTON_MENU});
    EXPECT_EQ(help_line_count, 100);
    EXPECT_EQ(help_top, 26);
    EXPECT_EQ(menu_selection, MENU_HELP);
    // The place is kept for the next opening.
    run_menu(MENU_HELP, {GP2X_BUTTON_B, GP2X_BUTTON_UP, GP2X_BUTTON_MENU});
    EXPECT_EQ(help_top, 25);
}

}  // namespace

// ---- The menu as drawn, and a held button in it ------------------------------------------
namespace {

struct MenuDrawing : ShellTest {};

TEST_F(MenuDrawing, LabelsAndValuesOnTheirRowsInTheirColours)
{
    const uint32_t selected = map_rgb(0, 255, 255), red = map_rgb(255, 0, 0),
                   green = map_rgb(0, 255, 0), grey = map_rgb(192, 192, 192);
    menu_game_mode = MODE_HUMAN_VS_HUMAN;
    menu_game_rules = RULES_MANCALA;
    menu_init_stones = 7;
    menu_level = 10;
    game.screenshot_number = 3;
    menu_player_aids = 1;
    const int rows[MENU_ITEM_COUNT] = {15, 25, 35, 45, 55, 65, 75, 85, 105, 115, 125, 135, 155};
    const char* values[6] = {"Human vs Human", "Mancala", "7", "10", "3", "On"};
    for (int selection : {MENU_LEVEL, MENU_PLAYER_AIDS, MENU_HELP, MENU_EXIT}) {
        SCOPED_TRACE(menu_items[selection].label);
        menu_selection = selection;
        draw_menu();
        for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
            const uint32_t colour = i == selection  ? selected
                                    : i == MENU_EXIT ? red
                                    : i == MENU_HELP ? green
                                                     : grey;
            EXPECT_TRUE(text_drawn(10, rows[i], menu_items[i].label, colour));
            if (i <= MENU_PLAYER_AIDS) {
                EXPECT_TRUE(text_drawn(130, rows[i], values[i], colour));
            }
        }
    }
    // Every rule set by its name; out-of-range modes and rules are named as
    // the nearest of each.
    for (auto [rules, name] : {std::pair{2, "Oware"}, {3, "Kalah"}, {9, "Kalah"}, {-1, "Awari"}}) {
        menu_game_rules = rules;
        draw_menu();
        EXPECT_TRUE(text_drawn(130, 25, name, grey)) << rules;
    }
    menu_game_mode = 7;
    menu_player_aids = 0;
    draw_menu();
    EXPECT_TRUE(text_drawn(130, 15, "CPU vs CPU", grey));
    EXPECT_TRUE(text_drawn(130, 65, "Off", grey));
}

// The second page as shown: every row's label and value on its row, "Sound"
// highlighted, and the touch boxes over the rows drawn. The page is kept as
// second_page.png beside the test for a look.
TEST_F(MenuDrawing, SecondPageShowsItsRowsAndTheirBoxes)
{
    const uint32_t selected = map_rgb(0, 255, 255), grey = map_rgb(192, 192, 192);
    pace_setting = PACE_INSTANT;
    first_setting = 1;
    vary_setting = 0;
    menu_selection = MENU_MORE;
    push_button(GP2X_BUTTON_L, false);
    push_press(GP2X_BUTTON_B);
    bool looked = false;
    clock.ms_per_reading = 1;
    clock.on_reading = [&] {
        if (looked || pending_events() != 0)
            return;
        looked = true;
        const char* values[MORE_ITEM_COUNT] = {"Off", "Instant", "North", "Off", nullptr};
        const int rows[MORE_ITEM_COUNT] = {15, 25, 35, 45, 65};
        for (int i = 0; i < MORE_ITEM_COUNT; ++i) {
            const MenuItem& row = menu_more_items[i];
            const uint32_t colour = i == MORE_SOUND ? selected : grey;
            EXPECT_EQ(more_row_y(i), rows[i]);
            EXPECT_TRUE(text_drawn(10, rows[i], row.label, colour));
            if (values[i]) {
                EXPECT_TRUE(text_drawn(130, rows[i], values[i], colour));
            }
            EXPECT_EQ(row.x1, 10) << row.label;
            EXPECT_EQ(row.y1, rows[i] + 1) << row.label;
            EXPECT_EQ(row.y2, rows[i] + 8) << row.label;
        }
        EXPECT_EQ(menu_more_items[MORE_BACK].x2, 94);   // as "Back to game"
        EXPECT_EQ(menu_more_items[MORE_PACE].x2, 130);   // as the first page's setting rows
        Image view;
        view.width = SCREEN_WIDTH;
        view.height = SCREEN_HEIGHT;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const uint16_t p = *pixel_at(x, y);
                view.pixels.insert(view.pixels.end(), {uint8_t((p >> 11) << 3), uint8_t(((p >> 5) & 63) << 2),
                                                       uint8_t((p & 31) << 3)});
            }
        EXPECT_TRUE(write_png(here.previous + "/second_page.png", view));
        push_press(GP2X_BUTTON_A);
        push_press(GP2X_BUTTON_A);
    };
    open_menu();
    EXPECT_TRUE(looked);
    pace_setting = PACE_DEFAULT;
    first_setting = FIRST_DEFAULT;
}

TEST_F(MenuDrawing, HeldBKeepsSteppingAValue)
{
    clock.now_ms = 1000;
    clock.ms_per_reading = 1;
    clock.push_button_at(1010, GP2X_BUTTON_B, true);   // steps at 1010, 1161, 1312 and 1463
    clock.push_button_at(1500, GP2X_BUTTON_B, false);
    clock.push_button_at(1600, GP2X_BUTTON_A, true);
    clock.push_button_at(1601, GP2X_BUTTON_A, false);
    menu_selection = MENU_LEVEL;
    game.level = 5;
    open_menu();
    EXPECT_EQ(menu_level, 1);
    EXPECT_EQ(game.level, 5);   // A leaves without applying
}

// A session of the menu and the help viewer, with buttons, held buttons, the
// stylus held, dragged, tapped and swiped, a saved file and the exit's
// question: the frames a player sees, in order, are those the menu and the
// help viewer have always shown (recorded from the game before they drew only
// on a change; those after the level wraps round were recorded again when the
// levels went up to 12, and again when Max came above them, which changed
// nothing else; the menu's again when "More options" came in above "Help",
// the help viewer's staying as they were), and each is drawn once.
TEST_F(MenuDrawing, ASessionShowsTheFramesItAlwaysShowed)
{
    write_numbered_help(60);
    FakeStylus stylus;
    FrameRecorder frames;
    std::vector<StylusStep> strokes = {
        {2600, true, 60, 48},   {3100, false, 0, 0},                          // held on the level
        {3900, true, 60, 68},   {3950, false, 0, 0},                          // a tap on the aids
        {4200, true, 60, 18},   {4250, true, 60, 28},   {4300, true, 60, 38},  // dragged down the values
        {4350, true, 200, 38},  {4400, false, 0, 0},                          // and off them
        {4600, true, 40, 138},  {4650, false, 0, 0},                          // "Save config"
        {6000, true, 20, 88},   {6050, false, 0, 0},                          // "Help"
        {6900, true, 100, 150}, {6950, true, 100, 110}, {7000, false, 0, 0},  // a swipe up: page back
        {7600, true, 100, 120}, {7650, false, 0, 0},                          // a tap that does nothing
        {8100, true, 20, 158},  {8150, false, 0, 0},                          // "Exit"
    };
    const std::pair<uint32_t, int> presses[] = {
        {1300, GP2X_BUTTON_DOWN}, {1500, GP2X_BUTTON_UP},    {1700, GP2X_BUTTON_UP},
        {2400, GP2X_BUTTON_UP},   {3300, GP2X_BUTTON_RIGHT}, {3500, GP2X_BUTTON_LEFT},
        {3700, GP2X_BUTTON_LEFT}, {6300, GP2X_BUTTON_DOWN},  {6500, GP2X_BUTTON_DOWN},
        {6700, GP2X_BUTTON_RIGHT}, {7200, GP2X_BUTTON_LEFT}, {7400, GP2X_BUTTON_UP},
        {7800, GP2X_BUTTON_MENU}, {8400, GP2X_BUTTON_B},     {8700, GP2X_BUTTON_A},
    };
    for (auto [ms, button] : presses) {
        if (ms == 2400) {   // DOWN held first, stepping three times
            clock.push_button_at(1900, GP2X_BUTTON_DOWN, true);
            clock.push_button_at(2280, GP2X_BUTTON_DOWN, false);
        }
        clock.push_button_at(ms, button, true);
        clock.push_button_at(ms + 40, button, false);
    }
    clock.now_ms = 1000;
    clock.ms_per_reading = 1;
    clock.on_reading = [&] {
        follow_strokes(&stylus, &strokes, clock.now_ms);
        frames.look();
    };
    clock.on_sleep = [&](uint32_t) { frames.look(); };
    menu_selection = MENU_BACK;
    game.screenshot_number = 0;
    background_load_pending = help_load_pending = 1;   // this folder's pictures, whatever came before
    fill_screen(map_rgb(colour::BLACK));
    open_menu();
    frames.look();
    EXPECT_TRUE(strokes.empty());
    EXPECT_TRUE(clock.buttons_done());
    EXPECT_EQ(menu_level, LEVEL_MAX);
    EXPECT_EQ(help_top, 0);
    const std::vector<uint64_t> always = {
        0x80a69197c1fb9325u,   // black, before the menu
        0x7ba5f1b7dac20083u,   // "Back to game"
        0xf449a0f2bd186b74u,   // "Save config"
        0x7ba5f1b7dac20083u,   // "Back to game"
        0xce47b0ba109d64b5u,   // "Resign game"
        0x7ba5f1b7dac20083u,   // "Back to game", DOWN held
        0xf449a0f2bd186b74u,   // "Save config"
        0x2e3b8c0840960944u,   // "Exit"
        0xf449a0f2bd186b74u,   // "Save config"
        0xf6e53b0404df43c1u,   // the stylus on the level
        0xfbde70ad9bbd03eeu,   // level 2
        0xf6e53b0404df43c1u,   // level 1
        0xa8675618ac177af4u,   // Max, the top one
        0x3d22d23b09cc377du,   // the aids touched
        0xc3a57212da9983f6u,   // a tap: aids on
        0x0d4ea4751d5940d3u,   // dragged: game mode
        0x46831e20076656e3u,   // game rules
        0x8c622f9dc9f40ac2u,   // initial stones
        0xc37d054d3879b7cfu,   // "Save config" touched
        0xc923eb694bd7d441u,   // "File saved !"
        0xc37d054d3879b7cfu,   // "Save config"
        0xe1f55fdbf501ee68u,   // "Help" touched
        0x17728f3264fc3b64u,   // help, line 0 on top
        0xe556250355967985u,   // line 1
        0x3bbc2dc85bf09ac3u,   // line 2
        0x3f7f8f75c86734c2u,   // line 26
        0x3bbc2dc85bf09ac3u,   // line 2
        0x17728f3264fc3b64u,   // line 0
        0xe1f55fdbf501ee68u,   // the menu again
        0xa32b703f3764442fu,   // "Exit" touched
        0x9ea6beef5f41f782u,   // "press X to confirm !"
        0xa32b703f3764442fu,   // "Exit"
        0x80a69197c1fb9325u,   // black, left
    };
    EXPECT_EQ(frames.shown(), always);
    // Each drawn once: nothing is drawn while the screen stays the same.
    EXPECT_EQ(frames.drawn, always);
}


// The stylus held on an item, or DOWN held, for one second: the menu rests
// between the polls that find the same as the last one, while DOWN steps at
// once and every 150 ms, and the stylus keeps its item highlighted.
TEST_F(MenuDrawing, HeldStylusOrButtonRestsBetweenPolls)
{
    struct Case {
        const char* what;
        bool stylus;
        int selection;   // after the second
    } cases[] = {
        {"the stylus on the level", true, MENU_LEVEL},
        {"DOWN", false, MENU_SCREENSHOT},   // seven steps from "Back to game", wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HeldSecond held(&clock, c.stylus ? -1 : GP2X_BUTTON_DOWN, 60, 48);
        clock.push_button_at(2100, GP2X_BUTTON_A, true);
        clock.push_button_at(2140, GP2X_BUTTON_A, false);
        menu_selection = MENU_BACK;
        open_menu();
        clock.on_reading = nullptr;
        EXPECT_LE(held.polls, held.polls_allowed(c.stylus ? 1 + 999 / 30 : 7));
        EXPECT_EQ(menu_selection, c.selection);
    }
}

}  // namespace
