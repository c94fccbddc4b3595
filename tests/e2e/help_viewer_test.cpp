// The help viewer in the real program: lines and pages by buttons, the
// stylus's bands and swipes, and the place kept between openings.
#include "e2e_env.h"

#include <fstream>

namespace {

struct HelpViewer : GameTest {
    void open_help()
    {
        ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
        ASSERT_TRUE(select_menu_row(menu_y::HELP));
        window->key(keys::B);
    }
    ::testing::AssertionResult top_line(int n)
    {
        char text[32];
        snprintf(text, sizeof text, "help line %02d", n);
        return shows(0, 0, text, colour::CYAN);
    }
};

TEST_F(HelpViewer, ShowsTheShippedText)
{
    start(true);
    open_help();
    ASSERT_TRUE(window->wait_for([](const Image& view) {
        return !read_text(view, 0, 0, 53, colour::CYAN).empty();
    }));
    sleep_ms(200);
    keep_view("help");
    window->key(keys::MENU);
    EXPECT_TRUE(menu_on("Help", menu_y::HELP));
}

TEST_F(HelpViewer, ScrollsByLinesAndPagesAndKeepsItsPlace)
{
    {
        std::ofstream out(file("help.txt"));
        for (int i = 0; i < 60; ++i)
            out << "help line " << (i < 10 ? "0" : "") << i << "\n";
    }
    start(true);
    open_help();
    ASSERT_TRUE(top_line(0));
    EXPECT_TRUE(shows(0, 230, "help line 23", colour::CYAN));
    window->key(keys::DOWN);
    ASSERT_TRUE(top_line(1));
    window->key(keys::RIGHT);
    ASSERT_TRUE(top_line(25));
    window->key(keys::LEFT);
    ASSERT_TRUE(top_line(1));
    window->key(keys::UP);
    ASSERT_TRUE(top_line(0));

    // A swipe down in the middle turns a page on, a swipe up turns it back.
    window->swipe(160, 80, 160);
    ASSERT_TRUE(top_line(24));
    window->swipe(160, 160, 80);
    ASSERT_TRUE(top_line(0));

    // The stylus held in the bottom band scrolls line after line.
    window->tap(160, 230, 150);
    ASSERT_TRUE(window->wait_for([](const Image& view) {
        return read_text(view, 0, 0, 53, colour::CYAN) != "help line 00";
    }));
    sleep_ms(200);
    const std::string scrolled = text_at(0, 0, 53, colour::CYAN);
    EXPECT_NE(scrolled, "help line 00");

    // Closed and opened again, the viewer shows the same place.
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Help", menu_y::HELP));
    window->key(keys::B);
    EXPECT_TRUE(shows(0, 0, scrolled, colour::CYAN));
    window->key(keys::MENU);
    ASSERT_TRUE(menu_on("Help", menu_y::HELP));
}

}  // namespace
