// The player aids with the real program: off, the board's screens are the
// ones the game showed before there were aids (pictures kept in expected/);
// on, the counts, the last move, the result, take back, the hint, and the
// menu's row toggled and saved.
#include "e2e_env.h"

#include "ai/ai.h"
#include "core/core.h"

#include <fstream>
#include <sstream>

namespace {

void write_settings(const std::string& path, const std::string& lines)
{
    std::ofstream(path) << lines;
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The top-left corner of pit p's cell, and the place of its count.
int cell_x(int p) { return 10 + 50 * (p < 6 ? p : 11 - p); }
int cell_y(int p) { return p < 6 ? 106 : 56; }
std::string count_at(const Image& view, int p, int digits)
{
    return read_text(view, cell_x(p) + 4, cell_y(p) + 3, digits, colour::WHITE);
}

// Whether pit p's cell is outlined as the last move: cyan 1 and 2 pixels in.
bool outlined(const Image& view, int p)
{
    const int x = cell_x(p), y = cell_y(p);
    for (int inset : {1, 2})
        for (auto [px, py] : {std::pair{x + 25, y + inset}, {x + 25, y + 49 - inset}, {x + inset, y + 25},
                              {x + 49 - inset, y + 25}})
            if (!near(colour_at(view, px, py), colour::CYAN))
                return false;
    return true;
}

// The column the game's hint gives the side on this board.
int hinted_column(int rules, int side, const int pits[PIT_COUNT])
{
    for (int p = 0; p < PIT_COUNT; ++p)
        game.pits[p] = pits[p];
    game.store[SOUTH] = game.store[NORTH] = 0;
    game.to_move = side;
    game.game_rules = rules;
    return hint_column();
}

struct PlayerAids : GameTest {
    // Waits for the text, then for the sowing to end; the view then.
    Image settled_on(int x, int y, const std::string& text, Rgb colour)
    {
        const bool shown = shows(x, y, text, colour, 20000);
        EXPECT_TRUE(shown) << text;
        if (!shown)
            keep_view("aids-unexpected");
        return settled_view(*window);
    }
    // The whole view against a picture of expected/, kept for the eye.
    ::testing::AssertionResult looks_as_before(const Image& view, const std::string& name)
    {
        keep_view("aids-off-" + name);
        const Image expected = read_png(std::string(MANCALA_E2E_EXPECTED_DIR "/") + name + ".png");
        if (expected.width != 320 || expected.height != 240)
            return ::testing::AssertionFailure() << "no picture expected/" << name << ".png";
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (!near(colour_at(view, x, y), colour_at(expected, x, y), 0))
                    return ::testing::AssertionFailure() << name << " differs first at (" << x << ", " << y << ")";
        return ::testing::AssertionSuccess();
    }
};

// A settings file of four lines, as an older game wrote it: the aids are
// off, and every board screen is as before (the start, the computer's
// answer, a resigned game, a Mancala extra turn), Y, U, Tab and H
// changing nothing.
TEST_F(PlayerAids, OffTheBoardIsAsBefore)
{
    write_settings(file("mancala.cfg"),
                   "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n");
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::AIDS, "Off", colour::GREY));
    window->key(keys::B);
    EXPECT_TRUE(looks_as_before(settled_on(10, 30, "South to play", colour::SOUTH_TURN), "start"));

    // The computer answers at once (the fast game skips its pause).
    const Image start_view = window->view();
    window->key(keys::B);
    ASSERT_TRUE(window->wait_for([&](const Image& view) {
        return !same_area(view, start_view, 11, 56, 299, 50) &&
               read_text(view, 10, 30, 15, colour::SOUTH_TURN) == "South to play";
    }));
    const Image answered = settled_view(*window);
    EXPECT_TRUE(looks_as_before(answered, "after-the-answer"));
    for (const char* key : {"y", "u", "Tab", "h"})
        window->key(key);
    EXPECT_TRUE(looks_as_before(settled_view(*window), "after-the-answer"));

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::RESIGN));
    window->key(keys::B);
    EXPECT_TRUE(looks_as_before(settled_on(10, 20, "GAME OVER !", colour::YELLOW), "resigned"));

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Resign game", menu_y::RESIGN));
    ASSERT_TRUE(select_menu_row(menu_y::RULES));
    window->key(keys::RIGHT);
    ASSERT_TRUE(shows(130, menu_y::RULES, "Mancala", colour::CYAN));
    window->key(keys::MENU);   // a new game under the Mancala rules
    ASSERT_TRUE(shows(10, 180, "North 00 South 00", colour::WHITE));
    // Two presses of one direction within 200 ms count once.
    window->key(keys::RIGHT);
    sleep_ms(300);
    window->key(keys::RIGHT);
    sleep_ms(300);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    window->key(keys::B);   // pit 2's last stone falls into South's store
    EXPECT_TRUE(looks_as_before(settled_on(10, 180, "North 00 South 01", colour::WHITE), "extra-turn"));

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Game rules      :", menu_y::RULES));
    exit_through_menu();
}

// Against the computer, the aids on, the real program with its pause: while
// the computer is to move, the turn line says "Computer's turn" and no line
// above it says the same again; its answer gives the turn back.
TEST_F(PlayerAids, OnTheComputersTurnIsSaidOnce)
{
    write_settings(file("mancala.cfg"), "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\n"
                                        "mancala_init_stones=4\nmancala_player_aids=1\n");
    start(false);
    window->key(keys::X);   // past the splash
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "Your turn", colour::SOUTH_TURN));
    window->key(keys::B);   // South plays; the computer's 1.5 s pause begins
    std::string state;
    ASSERT_TRUE(window->wait_for([&](const Image& view) {
        if (view.empty() || read_text(view, 10, 30, 17, colour::WHITE) != "Computer's turn")
            return false;
        state = read_text(view, 10, 20, 14, colour::WHITE) + read_text(view, 10, 20, 14, colour::YELLOW);
        return true;
    })) << "the computer's turn";
    keep_view("aids-on-computers-turn");
    EXPECT_EQ(state, "") << "the state line";
    EXPECT_TRUE(shows(10, 30, "Your turn", colour::SOUTH_TURN, 20000));
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
}

// Two players, Awari, eight stones a pit, the aids on: the counts from the
// start; two moves and two take-backs (Y, then U) give the start back to the
// pixel; four moves make piles of 12, 11 and 10, each read right, with the
// last move outlined; the hint puts South's arrow on the computer's column;
// a resignation names the winner, and a take-back makes the game playable
// again; the menu's row turned off with a tap and saved.
TEST_F(PlayerAids, OnTheyShowAndAct)
{
    write_settings(file("mancala.cfg"), "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=3\n"
                                        "mancala_init_stones=8\nmancala_player_aids=1\n");
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::AIDS, "On", colour::GREY));
    window->key(keys::B);
    const Image start_view = settled_on(10, 30, "South to play", colour::SOUTH_TURN);
    keep_view("aids-on-start");
    for (int p = 0; p < PIT_COUNT; ++p)
        EXPECT_EQ(count_at(start_view, p, 1), "8") << "pit " << p;

    // A tap on a pit of the side to move's row plays it at once.
    const auto play = [&](int side, int column, const char* then) {
        window->tap(35 + 50 * column, side == SOUTH ? 130 : 80);
        return settled_on(10, 30, then, side == SOUTH ? colour::WHITE : colour::SOUTH_TURN);
    };
    play(SOUTH, 0, "North to play");
    play(NORTH, 0, "South to play");
    window->key("y");
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    sleep_ms(300);   // two presses of one button within 200 ms count once
    window->key("u");
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(same_area(settled_view(*window), start_view, 0, 0, 320, 240)) << "back to the start";

    play(SOUTH, 0, "North to play");
    play(NORTH, 0, "South to play");
    play(SOUTH, 0, "North to play");
    const Image piles = play(NORTH, 1, "South to play");
    keep_view("aids-on-piles");
    // South 0 (pits 1 to 8), North pit 11 (pits 0 to 7), South pit 0 (one
    // stone to pit 1), North pit 10 (pits 11 to 0, then 1 to 6).
    const int expected[PIT_COUNT] = {1, 12, 11, 11, 11, 11, 11, 10, 9, 8, 0, 1};
    for (int p = 0; p < PIT_COUNT; ++p) {
        const std::string count = std::to_string(expected[p]);
        EXPECT_EQ(count_at(piles, p, static_cast<int>(count.size())), count) << "pit " << p;
        EXPECT_EQ(outlined(piles, p), p == 10) << "pit " << p;
    }

    // The hint: Max's column for South, whatever the level (3 here), with no
    // random tie-break.
    const int hinted = hinted_column(RULES_AWARI, SOUTH, expected);
    const auto arrow_on = [&](const Image& view, int column) {
        // The arrow's middle, against the start's arrow on column 0.
        return near(colour_at(view, 50 * column + 25, 162), colour_at(start_view, 25, 162), 0);
    };
    // South's cursor is moved off that column first.
    ASSERT_TRUE(arrow_on(piles, 0));
    window->key(hinted == 5 ? keys::RIGHT : keys::LEFT);
    const int away = hinted == 5 ? 1 : 5;
    ASSERT_TRUE(window->wait_for([&](const Image& view) { return arrow_on(view, away); }));
    window->key("h");
    ASSERT_TRUE(window->wait_for([&](const Image& view) { return arrow_on(view, hinted); }))
        << "the arrow should stand on column " << hinted;
    const Image hint_view = settled_view(*window);
    keep_view("aids-on-hint");
    for (int column = 0; column < COLUMNS; ++column)
        EXPECT_EQ(arrow_on(hint_view, column), column == hinted) << "column " << column;
    EXPECT_EQ(count_at(hint_view, 1, 2), "12") << "the hint moves no stone";

    // Resigned by South, to move, with 57 stones against North's 39: the
    // result says who resigned, not who holds more.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::RESIGN));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South resigned 57-39", colour::SOUTH_TURN));
    EXPECT_TRUE(shows(10, 10, "Human vs Human, Awari", colour::YELLOW));
    EXPECT_TRUE(shows(10, 20, "GAME OVER !", colour::YELLOW));
    EXPECT_TRUE(shows(10, 180, "North 39 South 57", colour::WHITE));
    keep_view("aids-on-resigned");
    window->key("y");   // North's last move taken back: North to play again
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    EXPECT_TRUE(shows(10, 20, "", colour::YELLOW));
    EXPECT_TRUE(shows(10, 180, "North 00 South 00", colour::WHITE));

    // The menu's row, tapped: off, saved, and the board plain again.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Resign game", menu_y::RESIGN));
    window->tap(60, menu_y::AIDS + 5);
    ASSERT_TRUE(shows(130, menu_y::AIDS, "Off", colour::CYAN));
    keep_view("aids-menu-off");
    ASSERT_TRUE(select_menu_row(menu_y::SAVE));
    window->key(keys::B);   // (the fast game shows "File saved !" for no time)
    const std::string saved = "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=3\n"
                              "mancala_init_stones=8\nmancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n";
    for (int i = 0; i < 100 && read_all(file("mancala.cfg")) != saved; ++i)
        sleep_ms(50);
    EXPECT_EQ(read_all(file("mancala.cfg")), saved);
    window->key(keys::MENU);
    ASSERT_TRUE(shows(10, 30, "North to play", colour::WHITE));
    const Image plain = settled_view(*window);
    EXPECT_EQ(count_at(plain, 1, 2), "") << "no counts with the aids off";
    EXPECT_FALSE(outlined(plain, 0)) << "no mark on South's last move";

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Save config", menu_y::SAVE));
    exit_through_menu();
}

}  // namespace
