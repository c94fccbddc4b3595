// The program in bad surroundings: pictures, texts or settings missing or
// broken, and no display at all.
#include "e2e_env.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

struct Surroundings : GameTest {};

TEST_F(Surroundings, MissingStonePictureEndsWithItsMessage)
{
    remove("images/stone03-50x50.png");
    start(false);
    window->key(keys::X);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);   // the game screen needs every stone picture
    EXPECT_EQ(game->wait(10000), 1);
    EXPECT_EQ(game->stderr_text(), "unable to load ./images/stone03-50x50.png\n");
}

TEST_F(Surroundings, MissingArrowEndsWithItsMessage)
{
    remove("images/up-12x12.png");
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    window->key(keys::B);
    EXPECT_EQ(game->wait(10000), 1);
    EXPECT_EQ(game->stderr_text(), "unable to load up/down arrows png\n");
}

TEST_F(Surroundings, WithoutBackdropsHelpOrSettingsTheGameIsPlayed)
{
    for (const char* name : {"board.png", "background.png", "help.png", "help.txt", "mancala.cfg"})
        remove(name);
    start(true);
    // The menu on black, with the defaults.
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
    Rgb corner = colour_at(window->view(), 315, 235);
    EXPECT_TRUE(near(corner, Rgb{0, 0, 0}, 0));
    keep_view("menu-without-background");

    // The help says there is none.
    ASSERT_TRUE(select_menu_row(menu_y::HELP));
    window->key(keys::B);
    ASSERT_TRUE(shows(0, 0, "no help file found !", colour::CYAN));
    EXPECT_EQ(text_at(0, 10, 53, colour::CYAN), "");
    // DOWN has no line to move to. The viewer keeps its place between
    // openings, so opening it again shows whether DOWN moved anything.
    window->key(keys::DOWN);
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Help", menu_y::HELP));
    window->key(keys::B);
    ASSERT_TRUE(shows(0, 0, "no help file found !", colour::CYAN));
    EXPECT_EQ(text_at(0, 10, 53, colour::CYAN), "");
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Help", menu_y::HELP));

    // A move and the computer's answer on a black board.
    ASSERT_TRUE(select_menu_row(menu_y::BACK));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(near(colour_at(window->view(), 5, 5), Rgb{0, 0, 0}, 0));
    window->key(keys::RIGHT);
    sleep_ms(250);
    const Image before = window->view();
    window->key(keys::B);
    // Without pauses North's turn may pass unseen: wait for its result, both
    // rows changed and South to play again.
    ASSERT_TRUE(window->wait_for([&](const Image& view) {
        return !view.empty() && !same_area(before, view, 11, 56, 299, 49) &&
               !same_area(before, view, 11, 106, 299, 49) &&
               read_text(view, 10, 30, 15, colour::SOUTH_TURN) == "South to play";
    }));
    keep_view("game-without-board");

    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    exit_through_menu();
    EXPECT_NE(access(file("mancala.cfg").c_str(), F_OK), 0) << "settings written without asking";
}

TEST_F(Surroundings, GarbageSettingsGiveTheDefaults)
{
    {
        std::ofstream out(file("mancala.cfg"), std::ios::binary);
        out << "\x01\x02\xff\xfe garbage\n=== \n mancala_level=7\nmancala_levels=9\n#mancala_game_mode=2\n";
        for (int i = 0; i < 2000; ++i)
            out << static_cast<char>((i * 7919) % 251 + 1);
    }
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::MODE, "Human vs CPU", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::RULES, "Awari", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::STONES, "4", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::LEVEL, "1", colour::GREY));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    EXPECT_TRUE(shows(10, 180, "North 00 South 00", colour::WHITE));
}

TEST_F(Surroundings, NoDisplayEndsWithTheStartUpMessage)
{
    start_without_display();
    EXPECT_EQ(game->wait(10000), 1);
    // The libraries underneath may say things of their own; the game says one line.
    std::istringstream said(game->stderr_text());
    std::string line;
    int ours = 0;
    while (std::getline(said, line))
        ours += line.rfind("unable to start the video (", 0) == 0 && line.back() == ')';
    EXPECT_EQ(ours, 1) << game->stderr_text();
}

}  // namespace
