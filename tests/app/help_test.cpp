// The help viewer: reading "./help.txt", the line and page moves, pad_text,
// the viewer driven by the buttons, and the help text that ships with the game.
#include "app/app.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace {

TEST(PadText, PadsShortTextAndCutsLongText)
{
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"abc", 6, "abc   "},
        {"", 4, "    "},
        {"exactly", 7, "exactly"},
        {"too long for it", 8, "too long"},
        {"x", 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        strcpy(buffer, c.text);
        pad_text(buffer, c.width);
        EXPECT_STREQ(buffer, c.expected) << "'" << c.text << "' to " << c.width;
    }
}

TEST(PadText, HelpRowOfThreeCharactersGetsFiftySpaces)
{
    char buffer[512] = "abc";
    pad_text(buffer, HELP_COLUMNS);
    EXPECT_EQ(strlen(buffer), 53u);
    EXPECT_EQ(std::string(buffer), "abc" + std::string(50, ' '));
}

// A folder with a help file of the given text, made the working directory.
struct HelpFile : ::testing::Test {
    TempDir dir;
    void use(const std::string& text)
    {
        write_file(dir.file("help.txt"), text);
        WorkingDir here(dir.path);
        read_help_file();
    }
    static std::string numbered_lines(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }
};

// LF, CR LF and CR alone each end one line, in any mix; no empty line comes
// of a CR LF, and a line that fills its piece ends there.
TEST_F(HelpFile, LinesLoseTheirEndsWhateverTheirStyle)
{
    const std::string full(511, 'a');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF, CR LF, none at the end", "first\nsecond\r\nthird", {"first", "second", "third"}},
        {"CR alone, as old Macs wrote", "first\rsecond\rthird\r", {"first", "second", "third"}},
        {"a mix, with empty lines", "a\r\n\r\nb\rc\n\n", {"a", "", "b", "c", ""}},
        {"a CR before a CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"a line of 511 and its CR LF", full + "\r\nend\r\n", {full, "end"}},
        {"a line of 511 and its CR", full + "\rend", {full, "end"}},
        {"a line of 1022 and its LF", full + full + "\nend", {full, full, "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.text);
        ASSERT_EQ(help_line_count, int(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(help_lines[i], c.lines[i]) << "line " << i;
        EXPECT_EQ(help_top, 0);
    }
}

TEST_F(HelpFile, LongLinesAreCutIntoPiecesOf511)
{
    use(std::string(600, 'a') + "\nend\n");
    ASSERT_EQ(help_line_count, 3);
    EXPECT_EQ(strlen(help_lines[0]), 511u);
    EXPECT_STREQ(help_lines[1], std::string(89, 'a').c_str());
    EXPECT_STREQ(help_lines[2], "end");
}

TEST_F(HelpFile, MoreThan4096LinesAreCut)
{
    use(numbered_lines(5000));
    ASSERT_EQ(help_line_count, HELP_MAX_LINES);
    EXPECT_STREQ(help_lines[4095], "line 4095");
}

TEST_F(HelpFile, MissingFileGivesOneLine)
{
    WorkingDir here(dir.path);
    read_help_file();
    ASSERT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "no help file found !");
}

// A help file that is no regular file counts as missing: the viewer neither
// waits for a writer nor reads for ever.
TEST_F(HelpFile, OnlyARegularFileIsRead)
{
    WorkingDir here(dir.path);
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        unlink("help.txt");
        ASSERT_EQ(fifo ? mkfifo("help.txt", 0644) : symlink("/dev/zero", "help.txt"), 0);
        read_help_file();
        ASSERT_EQ(help_line_count, 1);
        EXPECT_STREQ(help_lines[0], "no help file found !");
    }
}

TEST_F(HelpFile, ReadingStartsAtTheTop)
{
    use(numbered_lines(40));
    help_top = 30;
    use(numbered_lines(40));
    EXPECT_EQ(help_top, 0);
}

// The four moves over a text of a given length, from a given top line.
TEST_F(HelpFile, MovesKeepTheTopWithinTheText)
{
    struct Case {
        int lines;
        int top;
        void (*move)();
        int expected;
        const char* what;
    } cases[] = {
        {30, 0, help_page_on, 24, "page on from 0"},
        {30, 5, help_page_on, 5, "page on from 5: 5 + 25 is not below 30"},
        {30, 4, help_page_on, 28, "page on from 4"},
        {30, 24, help_page_back, 0, "page back from 24"},
        {30, 29, help_page_back, 5, "page back from 29"},
        {30, 25, help_page_back, 1, "page back from 25"},
        {30, 0, help_line_back, 0, "line back at the top"},
        {30, 7, help_line_back, 6, "line back"},
        {30, 28, help_line_on, 29, "line on brings the last line to the top"},
        {30, 29, help_line_on, 29, "line on past the last line"},
        {25, 0, help_page_on, 0, "page on over exactly 25 lines"},
        {25, 23, help_line_on, 24, "line on over exactly 25 lines"},
        {1, 0, help_line_on, 0, "one line only"},
        {1, 0, help_page_on, 0, "one line only, page"},
    };
    for (const Case& c : cases) {
        use(numbered_lines(c.lines));
        help_top = c.top;
        c.move();
        EXPECT_EQ(help_top, c.expected) << c.what;
    }
}

TEST_F(HelpFile, SixLinesDownFromTheTop)
{
    use(numbered_lines(30));
    for (int i = 0; i < 6; ++i)
        help_line_on();
    EXPECT_EQ(help_top, 6);
}

}  // namespace

// ---- The viewer driven by the buttons ---------------------------------------------
#include "app_env.h"

namespace {

struct HelpViewer : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        help_line_count = -1;
        help_top = 0;
    }
    // Opens the viewer with these presses queued, then MENU.
    void view(std::initializer_list<int> presses)
    {
        push_button(GP2X_BUTTON_L, false);   // no button held: the opening's wait ends
        for (int n : presses)
            push_press(n);
        push_press(GP2X_BUTTON_MENU);
        show_help();
        EXPECT_EQ(pending_events(), 0);
    }
};

TEST_F(HelpViewer, DrawsTwentyFourRowsFromTheTopLineOverTheBackdrop)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += i == 12 ? std::string(60, 'w') + "\n" : "line " + std::to_string(i) + "\n";
    write_file("help.txt", text);
    view({});
    help_top = 10;
    view({});
    // Lines 10 to 29 on rows 0 to 19, in cyan; the long line cut at 53.
    for (int r = 0; r < 20; ++r) {
        const int line = 10 + r;
        const std::string expected = line == 12 ? std::string(53, 'w') : "line " + std::to_string(line);
        EXPECT_TRUE(text_drawn(0, 10 * r, expected, map_rgb(0, 255, 255))) << "row " << r;
    }
    // Below the text and right of the 53rd character, only the backdrop.
    std::vector<uint16_t> shown;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            shown.push_back(*pixel_at(x, y));
    draw_help_backdrop();
    auto backdrop_in = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shown[y * 320 + x] != *pixel_at(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(backdrop_in(0, 320, 200, 240)) << "rows past the end";
    EXPECT_TRUE(backdrop_in(318, 320, 0, 240)) << "past 53 characters";
}

TEST_F(HelpViewer, AnEmptyFileIsReadAgainAndAMissingOneIsNot)
{
    write_file("help.txt", "");
    view({});
    EXPECT_EQ(help_line_count, 0);
    write_file("help.txt", "now there is help\n");
    view({});
    ASSERT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "now there is help");

    help_line_count = -1;
    ::unlink("help.txt");
    view({});
    write_file("help.txt", "too late\n");
    view({});
    ASSERT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "no help file found !");
}

TEST_F(HelpViewer, WaitsForReleasedButtonsWhenItOpensAndWhenItCloses)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_file("help.txt", text);
    // B still held as the viewer opens: DOWN pressed meanwhile is not acted on.
    push_button(GP2X_BUTTON_B, true);
    push_press(GP2X_BUTTON_DOWN);
    push_button(GP2X_BUTTON_B, false);
    view({GP2X_BUTTON_DOWN});
    EXPECT_EQ(help_top, 1);
    // MENU held with another button: the viewer returns once both are let go.
    push_button(GP2X_BUTTON_L, false);   // no button held: the opening's wait ends
    push_button(GP2X_BUTTON_MENU, true);
    push_press(GP2X_BUTTON_DOWN);
    push_button(GP2X_BUTTON_MENU, false);
    show_help();
    EXPECT_EQ(pending_events(), 0);
    EXPECT_EQ(help_top, 1);
}


// The stylus held in the bottom band, or DOWN held, for one second: the viewer
// rests between the polls that find the same as the last one. The stylus
// scrolls a line at once and one every 30 ms, DOWN one at once and one every
// 150 ms.
TEST_F(HelpViewer, HeldStylusOrButtonRestsBetweenPolls)
{
    write_numbered_help(100);
    struct Case {
        const char* what;
        bool stylus;
        int top;   // after the second
    } cases[] = {
        {"the stylus at the bottom", true, 1 + 999 / 30},
        {"DOWN", false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HeldSecond held(&clock, c.stylus ? -1 : GP2X_BUTTON_DOWN, 100, 230);
        clock.push_button_at(2100, GP2X_BUTTON_MENU, true);
        clock.push_button_at(2140, GP2X_BUTTON_MENU, false);
        show_help();
        clock.on_reading = nullptr;
        EXPECT_LE(held.polls, held.polls_allowed(c.stylus ? 1 + 999 / 30 : 7));
        EXPECT_EQ(help_top, c.top);
    }
}

}  // namespace

// ---- The help text that ships -----------------------------------------------------
namespace {

// As the build stages it, its version filled in.
const std::string SHIPPED_HELP = std::string(MANCALA_ASSETS_DIR) + "/help.txt";

std::vector<std::string> shipped_help_lines()
{
    std::istringstream in(read_file(SHIPPED_HELP));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(HelpText, FitsTheViewer)
{
    const std::vector<std::string> lines = shipped_help_lines();
    ASSERT_GT(lines.size(), 24u);
    EXPECT_LE(lines.size(), 4096u);
    int two_byte = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        EXPECT_LE(line.size(), 53u) << "line " << n + 1 << ": " << line;
        for (size_t i = 0; i < line.size(); ++i) {
            const uint8_t c = static_cast<uint8_t>(line[i]);
            if (c == 0xC2 || c == 0xC3) {
                // a whole two-byte character, never cut at the 53rd byte
                ASSERT_LT(i + 1, line.size()) << "line " << n + 1;
                const uint8_t next = static_cast<uint8_t>(line[i + 1]);
                EXPECT_TRUE(next >= 0x80 && next <= 0xBF) << "line " << n + 1;
                ++two_byte;
                ++i;
            } else {
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << n + 1 << " byte " << int(c);
            }
        }
    }
    EXPECT_GT(two_byte, 0);
}

// The title's third line gives the version the build was made from, centred
// under the name; nothing is left of the template's placeholder.
TEST(HelpText, TitleGivesTheVersion)
{
    const std::vector<std::string> lines = shipped_help_lines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "                 M A N C A L A");
    EXPECT_EQ(lines[2], "                 version " MANCALA_VERSION);
    EXPECT_EQ(read_file(SHIPPED_HELP).find('@'), std::string::npos);
}

TEST(HelpText, NamesEveryMenuItemAndFile)
{
    const std::string text = read_file(SHIPPED_HELP);
    for (const char* word :
         {"Game mode", "Game rules", "Initial stones", "Level", "Save Screenshot", "Help", "New game",
          "Resign game", "Back to game", "Save config", "Exit", "Human vs CPU", "Human vs Human",
          "CPU vs CPU", "Awari", "Mancala", "./mancala.cfg", "./scr/screenshot_0.png", "GAME OVER !",
          "must-feed"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
