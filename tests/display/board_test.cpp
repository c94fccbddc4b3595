// Pictures and the game screen, with small pictures that the tests paint: each
// stone and arrow picture is one solid colour, so that what lies where can be
// read straight off the screen. And the pit a tap on the board lands on.
#include "display/display.h"

#include "core/core.h"
#include "png/png_files.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

Rgb stone_rgb(int k) { return {static_cast<uint8_t>(16 + 20 * k), static_cast<uint8_t>(220 - 16 * k), 96}; }
const Rgb DOWN_RGB = {248, 32, 0};
const Rgb UP_RGB = {0, 32, 248};
const Rgb BOARD_RGB = {120, 80, 40};

uint16_t colour_of(Rgb c) { return static_cast<uint16_t>(map_rgb(c)); }

std::string stone_file(int k)
{
    char name[64];
    snprintf(name, sizeof name, "images/stone%02d-50x50.png", k);
    return name;
}

// Every picture the game has loaded is forgotten, and every load-once flag
// raised again, as at program start.
void forget_pictures()
{
    SDL_Surface** fields[] = {&game.help_image, &game.background_image, &game.board_image,
                              &game.splash_image, &game.arrow_images[0], &game.arrow_images[1]};
    for (SDL_Surface** f : fields) {
        SDL_FreeSurface(*f);
        *f = nullptr;
    }
    for (SDL_Surface*& s : game.stone_images) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    game.text_backdrop = nullptr;
    splash_load_pending = board_load_pending = help_load_pending = 1;
    background_load_pending = stones_load_pending = arrows_load_pending = 1;
}

class Pictures : public ::testing::Test {
protected:
    TempDir dir;
    WorkingDir cwd{dir.path};

    void SetUp() override
    {
        open_test_screen();
        select_font_6x10();
        forget_pictures();
        mkdir(dir.file("images").c_str(), 0755);
        for (int k = 0; k <= 10; ++k) {
            const Rgb c = stone_rgb(k);
            ASSERT_TRUE(write_solid_png(dir.file(stone_file(k)), 50, 50, c.r, c.g, c.b));
        }
        ASSERT_TRUE(write_solid_png(dir.file("images/down-12x12.png"), 12, 12, DOWN_RGB.r, DOWN_RGB.g, DOWN_RGB.b));
        ASSERT_TRUE(write_solid_png(dir.file("images/up-12x12.png"), 12, 12, UP_RGB.r, UP_RGB.g, UP_RGB.b));
        fill_screen(SENTINEL);
    }
    void TearDown() override
    {
        forget_pictures();
        player_aids = 0;
        last_move = {-1, 0};
    }

    static constexpr uint16_t SENTINEL = 0x0841;
};

// The screen area from (x0, y0), w x h, as it should look after opaque boxes
// of the given colours were painted in order over the sentinel.
struct Box {
    int x, y, size;
    uint16_t colour;
};

void expect_area(int x0, int y0, int w, int h, const std::vector<Box>& boxes, uint16_t background,
                 const std::string& what)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint16_t expected = background;
            for (const Box& b : boxes)
                if (x >= b.x && x < b.x + b.size && y >= b.y && y < b.y + b.size)
                    expected = b.colour;
            ASSERT_EQ(*pixel_at(x, y), expected) << what << " at " << x << "," << y;
        }
}

TEST_F(Pictures, PilesOfMoreThanTenStepDownAndRight)
{
    struct Case {
        int count;
        std::vector<std::pair<int, int>> layers;   // picture, offset
    } cases[] = {
        {0, {{0, 0}, {0, 0}}},
        {1, {{0, 0}, {1, 0}}},
        {10, {{0, 0}, {10, 0}}},
        {11, {{0, 0}, {10, 0}, {1, 1}}},
        {20, {{0, 0}, {10, 0}, {10, 1}}},
        {25, {{0, 0}, {10, 0}, {10, 1}, {5, 2}}},
    };
    for (const Case& c : cases) {
        fill_screen(SENTINEL);
        draw_stones(100, 60, 0);
        draw_stones(100, 60, c.count);
        std::vector<Box> boxes;
        for (auto [k, offset] : c.layers)
            boxes.push_back({100 + offset, 60 + offset, 50, colour_of(stone_rgb(k))});
        expect_area(90, 50, 70, 70, boxes, SENTINEL, std::to_string(c.count) + " stones");
    }
}

TEST_F(Pictures, ArrowsSitAboveAndBelowTheirRow)
{
    draw_arrow(50 * 0 + 25, 56, ARROW_DOWN);   // North's cursor at column 0
    draw_arrow(50 * 5 + 25, 156, ARROW_UP);    // South's cursor at column 5
    expect_area(0, 30, 320, 40, {{19, 44, 12, colour_of(DOWN_RGB)}}, SENTINEL, "down arrow");
    expect_area(0, 150, 320, 30, {{269, 156, 12, colour_of(UP_RGB)}}, SENTINEL, "up arrow");
}

TEST_F(Pictures, PitsAreDrawnInTheirCellsWithTheOutlineAndCursors)
{
    game.frame_colour = 0;
    for (int p = 0; p < 12; ++p)
        game.pits[p] = (p + 1) % 11;   // pit 10 empty, pit 11 holds 1 like pit 0
    game.cursor[NORTH] = 2;
    game.cursor[SOUTH] = 4;
    draw_board();
    for (int c = 0; c < 6; ++c) {
        const int x = 10 + 50 * c;
        EXPECT_EQ(*pixel_at(x + 25, 80), colour_of(stone_rgb(game.pits[11 - c]))) << "top column " << c;
        EXPECT_EQ(*pixel_at(x + 25, 130), colour_of(stone_rgb(game.pits[c]))) << "bottom column " << c;
        EXPECT_EQ(*pixel_at(x + 1, 57), colour_of(stone_rgb(game.pits[11 - c])));
        EXPECT_EQ(*pixel_at(x + 49, 155), colour_of(stone_rgb(game.pits[c])));
    }
    // The outline, and the line at x = 10 over the first column's pictures.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {10, 55}, {310, 55}, {10, 156}, {310, 156}, {160, 55}, {160, 156}, {310, 100}, {10, 80}, {10, 130}})
        EXPECT_EQ(*pixel_at(x, y), 0) << x << "," << y;
    EXPECT_EQ(*pixel_at(11, 80), colour_of(stone_rgb(game.pits[11])));
    // Cursors: centred on 50 x column + 25.
    EXPECT_EQ(*pixel_at(119, 44), colour_of(DOWN_RGB));
    EXPECT_EQ(*pixel_at(130, 55), colour_of(DOWN_RGB));
    EXPECT_EQ(*pixel_at(131, 50), 0);   // the black of the missing board picture
    EXPECT_EQ(*pixel_at(118, 50), 0);
    EXPECT_EQ(*pixel_at(219, 156), colour_of(UP_RGB));
    EXPECT_EQ(*pixel_at(230, 167), colour_of(UP_RGB));
    EXPECT_EQ(*pixel_at(225, 168), 0);
}

// Stone pictures whose right half is clear, as the shipped ones are clear
// around their stones: the empty pit drawn first must show there.
TEST_F(Pictures, EveryPitLiesOnTheEmptyPitAndArrowsLieOverPiles)
{
    for (int k = 1; k <= 10; ++k) {
        const Rgb c = stone_rgb(k);
        Image picture;
        picture.width = picture.height = 50;
        picture.channels = 4;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                picture.pixels.insert(picture.pixels.end(), {c.r, c.g, c.b, static_cast<uint8_t>(x < 25 ? 255 : 0)});
        ASSERT_TRUE(write_png(dir.file(stone_file(k)), picture));
    }
    const int counts[12] = {0, 1, 4, 10, 11, 25, 3, 7, 20, 2, 9, 5};
    for (int p = 0; p < 12; ++p)
        game.pits[p] = counts[p];
    game.cursor[NORTH] = 0;
    game.cursor[SOUTH] = 5;   // over pit 5, a pile of 25 reaching row 157
    draw_board();
    const uint16_t empty = colour_of(stone_rgb(0));
    for (int c = 0; c < 6; ++c) {
        const int x = 10 + 50 * c;
        EXPECT_EQ(*pixel_at(x + 40, 80), empty) << "top column " << c;
        EXPECT_EQ(*pixel_at(x + 40, 130), empty) << "bottom column " << c;
        // The picture on top is that of the remainder: 11 shows stone01 on the pile.
        const int n = game.pits[c];
        EXPECT_EQ(*pixel_at(x + 5, 130), n ? colour_of(stone_rgb((n - 1) % 10 + 1)) : empty)
            << "bottom column " << c;
    }
    // The pile's last layer, stone05 two pixels down and right, on top.
    EXPECT_EQ(*pixel_at(262 + 24, 157), colour_of(stone_rgb(5)));
    // South's arrow, x 269..280 from row 156, lies over the pile.
    EXPECT_EQ(*pixel_at(270, 156), colour_of(UP_RGB));
    EXPECT_EQ(*pixel_at(270, 157), colour_of(UP_RGB));
}

TEST_F(Pictures, MissingBoardPictureLeavesTheGameOnBlack)
{
    game.pits[0] = 3;
    draw_game();
    EXPECT_EQ(*pixel_at(5, 5), 0);
    EXPECT_EQ(*pixel_at(315, 235), 0);
    EXPECT_EQ(*pixel_at(35, 130), colour_of(stone_rgb(3)));
}

TEST_F(Pictures, BoardPictureLiesUnderTheGame)
{
    ASSERT_TRUE(write_solid_png(dir.file("board.png"), 320, 240, BOARD_RGB.r, BOARD_RGB.g, BOARD_RGB.b));
    draw_game();
    EXPECT_EQ(*pixel_at(5, 5), colour_of(BOARD_RGB));
    EXPECT_EQ(*pixel_at(300, 230), colour_of(BOARD_RGB));
}

TEST_F(Pictures, BackdropsLoadOnceAndFallBackToBlack)
{
    struct Case {
        const char* file;
        void (*draw)();
        SDL_Surface** field;
        bool sets_text_backdrop;
    } cases[] = {
        {"splash.png", draw_splash, &game.splash_image, false},
        {"board.png", draw_board_backdrop, &game.board_image, false},
        {"help.png", draw_help_backdrop, &game.help_image, true},
        {"background.png", draw_background, &game.background_image, true},
    };
    for (const Case& c : cases) {
        // Missing at the first try: black, and never tried again.
        fill_screen(SENTINEL);
        game.text_backdrop = reinterpret_cast<SDL_Surface*>(&game);   // any stale value
        c.draw();
        EXPECT_EQ(*pixel_at(0, 0), 0) << c.file;
        EXPECT_EQ(*pixel_at(319, 239), 0) << c.file;
        if (c.sets_text_backdrop) {
            EXPECT_EQ(game.text_backdrop, nullptr) << c.file;
        }
        ASSERT_TRUE(write_solid_png(dir.file(c.file), 320, 240, 200, 100, 50));
        c.draw();
        EXPECT_EQ(*pixel_at(160, 120), 0) << c.file << " was tried again";
        game.text_backdrop = nullptr;
    }

    // Present at the first try: drawn, and kept when the file goes away.
    forget_pictures();
    for (const Case& c : cases) {
        fill_screen(SENTINEL);
        c.draw();
        EXPECT_EQ(*pixel_at(160, 120), map_rgb(200, 100, 50)) << c.file;
        ASSERT_NE(*c.field, nullptr);
        if (c.sets_text_backdrop) {
            EXPECT_EQ(game.text_backdrop, *c.field) << c.file;
        }
        unlink(dir.file(c.file).c_str());
        fill_screen(SENTINEL);
        c.draw();
        EXPECT_EQ(*pixel_at(160, 120), map_rgb(200, 100, 50)) << c.file << " was not kept";
    }
}

// A backdrop smaller than the screen either way shows on black, never over
// what the screen held; one of the screen's size or larger is drawn as it is
// (a transparent pixel keeps what lay under it), cut at the screen's edges.
TEST_F(Pictures, ASmallBackdropShowsOnBlackAndAFullOneAsItIs)
{
    const Rgb PICTURE = {200, 100, 50};
    const struct {
        int width, height;
        bool on_black;
    } sizes[] = {
        {1, 1, true}, {50, 50, true}, {1, 1024, true}, {1024, 1, true}, {319, 240, true}, {320, 239, true},
        {320, 240, false}, {400, 300, false},
    };
    const struct {
        const char* file;
        void (*draw)();
    } backdrops[] = {
        {"splash.png", draw_splash}, {"board.png", draw_board_backdrop},
        {"help.png", draw_help_backdrop}, {"background.png", draw_background},
    };
    for (const auto& size : sizes) {
        // Opaque but for its top-left pixel.
        Image image{size.width, size.height, 4, {}};
        for (int i = 0; i < size.width * size.height; ++i)
            image.pixels.insert(image.pixels.end(), {PICTURE.r, PICTURE.g, PICTURE.b, uint8_t(i ? 255 : 0)});
        for (const auto& b : backdrops) {
            SCOPED_TRACE(std::string(b.file) + " of " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            forget_pictures();
            ASSERT_TRUE(write_png(dir.file(b.file), image));
            fill_screen(SENTINEL);
            b.draw();
            const uint16_t under = size.on_black ? 0 : SENTINEL;
            EXPECT_EQ(*pixel_at(0, 0), under) << "under the transparent pixel";
            for (const auto& at : {std::pair{0, 1}, std::pair{1, 0}, std::pair{319, 239}, std::pair{160, 120}}) {
                const bool inside = at.first < size.width && at.second < size.height;
                EXPECT_EQ(*pixel_at(at.first, at.second), inside ? colour_of(PICTURE) : 0)
                    << "at " << at.first << "," << at.second;
            }
        }
    }
}

TEST_F(Pictures, TextBackdropFollowsTheLastDrawnOfHelpAndBackground)
{
    ASSERT_TRUE(write_solid_png(dir.file("help.png"), 320, 240, 10, 20, 30));
    ASSERT_TRUE(write_solid_png(dir.file("background.png"), 320, 240, 30, 20, 10));
    draw_help_backdrop();
    EXPECT_EQ(game.text_backdrop, game.help_image);
    EXPECT_EQ(backdrop_colour_at(5, 5), map_rgb(10, 20, 30));
    draw_background();
    EXPECT_EQ(game.text_backdrop, game.background_image);
    EXPECT_EQ(backdrop_colour_at(5, 5), map_rgb(30, 20, 10));
    draw_board_backdrop();
    EXPECT_EQ(game.text_backdrop, game.background_image);
}

// Runs `body` in a child process and gives its exit status and what it wrote
// on standard error.
std::pair<int, std::string> run_in_child(void (*body)())
{
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, ""};
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        body();
        _exit(99);   // body was expected to end the process
    }
    close(fds[1]);
    std::string err;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        err.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// A picture that is no regular file is missing: a backdrop gives black, a
// stone ends the program with its message; nothing waits for a writer.
TEST_F(Pictures, APictureThatIsNoRegularFileIsMissing)
{
    ASSERT_EQ(mkfifo(dir.file("board.png").c_str(), 0644), 0);
    game.pits[0] = 3;
    draw_game();
    EXPECT_EQ(*pixel_at(5, 5), 0);
    EXPECT_EQ(*pixel_at(35, 130), colour_of(stone_rgb(3)));

    forget_pictures();
    unlink(dir.file(stone_file(3)).c_str());
    ASSERT_EQ(symlink("/dev/zero", dir.file(stone_file(3)).c_str()), 0);
    const auto [status, err] = run_in_child([] { draw_stones(10, 56, 0); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "unable to load ./images/stone03-50x50.png\n");
}

TEST_F(Pictures, MissingStonePictureEndsTheProgram)
{
    unlink(dir.file(stone_file(3)).c_str());
    unlink(dir.file(stone_file(7)).c_str());
    const auto [status, err] = run_in_child([] { draw_stones(10, 56, 0); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "unable to load ./images/stone03-50x50.png\n");
}

TEST_F(Pictures, MissingArrowPictureEndsTheProgram)
{
    for (const char* missing : {"images/down-12x12.png", "images/up-12x12.png"}) {
        forget_pictures();
        ASSERT_TRUE(write_solid_png(dir.file("images/down-12x12.png"), 12, 12, DOWN_RGB.r, DOWN_RGB.g, DOWN_RGB.b));
        ASSERT_TRUE(write_solid_png(dir.file("images/up-12x12.png"), 12, 12, UP_RGB.r, UP_RGB.g, UP_RGB.b));
        unlink(dir.file(missing).c_str());
        const auto [status, err] = run_in_child([] { draw_arrow(25, 56, ARROW_UP); });
        EXPECT_EQ(status, 1) << missing;
        EXPECT_EQ(err, "unable to load up/down arrows png\n") << missing;
    }
}

TEST_F(Pictures, OnceDrawnTheGameScreenNeedsTheFilesNoMore)
{
    // The game screen loads stones and arrows once; afterwards the files
    // may go away.
    draw_game();
    for (int k = 0; k <= 10; ++k)
        unlink(dir.file(stone_file(k)).c_str());
    const auto [status, err] = run_in_child([] {
        draw_game();
        exit(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

// ---- Status lines ------------------------------------------------------------------------

TEST_F(Pictures, StatusLinesTellModeStateTurnAndScore)
{
    struct Case {
        int mode, over, to_move;
        const char* mode_text;
        const char* state_text;   // null: none
        bool state_yellow;
    } cases[] = {
        {0, 0, SOUTH, "Human vs CPU", nullptr, false},
        {0, 0, NORTH, "Human vs CPU", "CPU Thinking", false},
        {1, 0, NORTH, "Human vs Human", nullptr, false},
        {2, 0, SOUTH, "CPU vs CPU", "CPU Thinking", false},
        {7, 2, SOUTH, "CPU vs CPU", "GAME OVER !", true},
        {0, 1, NORTH, "Human vs CPU", "GAME OVER !", true},
    };
    game.store[NORTH] = 7;
    game.store[SOUTH] = 12;
    game.cpu_side = NORTH;
    for (const Case& c : cases) {
        game.game_mode = c.mode;
        game.game_over = c.over;
        game.to_move = c.to_move;
        fill_screen(0);
        draw_text(10, 10, c.mode_text, map_rgb(255, 255, 0));
        if (c.state_text)
            draw_text(10, 20, c.state_text, c.state_yellow ? map_rgb(255, 255, 0) : map_rgb(255, 255, 255));
        if (c.to_move == NORTH)
            draw_text(10, 30, "North to play", map_rgb(255, 255, 255));
        else
            draw_text(10, 30, "South to play", map_rgb(0, 240, 240));
        draw_text(10, 180, "North 07 South 12", map_rgb(255, 255, 255));
        const std::vector<uint16_t> expected(pixel_at(0, 0), pixel_at(0, 0) + 320 * 240);
        fill_screen(0);
        draw_status();
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixel_at(0, 0)))
            << "mode " << c.mode << " over " << c.over << " to move " << c.to_move;
    }
    game.game_mode = 0;
    game.game_over = GAME_PLAYING;
    game.to_move = SOUTH;
}

// ---- The player aids ---------------------------------------------------------------------

// The top-left corner of pit p's cell.
int cell_x(int p) { return 10 + 50 * (p < 6 ? p : 11 - p); }
int cell_y(int p) { return p < 6 ? 106 : 56; }

std::vector<uint16_t> whole_screen()
{
    return std::vector<uint16_t>(pixel_at(0, 0), pixel_at(0, 0) + 320 * 240);
}

TEST_F(Pictures, WithTheAidsOffTheMarkAndTheExtraTurnShowNothing)
{
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.game_over = GAME_PLAYING;
    game.to_move = SOUTH;
    for (int p = 0; p < 12; ++p)
        game.pits[p] = 3 * p;
    player_aids = 0;
    last_move = {-1, 0};
    draw_game();
    const std::vector<uint16_t> plain = whole_screen();
    last_move = {4, 1};
    draw_game();
    EXPECT_TRUE(whole_screen() == plain);
}

// Every pit's count, one or two digits, white on a black box whose corner
// lies 3 pixels into the cell (inside the last move's outline): the digits'
// whole 6x10 cells and a column of box left of them. Drawn over the pile.
TEST_F(Pictures, CountsStandOnADarkBoxInEachCellsCorner)
{
    const int counts[12] = {0, 7, 12, 37, 96, 10, 1, 2, 3, 4, 5, 11};
    for (int p = 0; p < 12; ++p)
        game.pits[p] = counts[p];
    player_aids = 1;
    draw_board();
    const uint16_t white = colour_of(colour::WHITE), black = colour_of(colour::BLACK);
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE("pit " + std::to_string(p));
        const std::string text = std::to_string(counts[p]);
        const int x0 = cell_x(p) + 3, y0 = cell_y(p) + 3;
        const int w = 1 + 6 * static_cast<int>(text.size());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < w; ++x) {
                const int k = (x - 1) % 6;
                const uint8_t code = static_cast<uint8_t>(text[x == 0 ? 0 : (x - 1) / 6]);
                const bool set = x > 0 && (font_6x10[code * 10 + y] & (1 << (5 - k)));
                ASSERT_EQ(*pixel_at(x0 + x, y0 + y), set ? white : black) << x << "," << y;
            }
        // Around the box, the stones.
        EXPECT_NE(*pixel_at(x0 + w, y0 + 4), black);
        EXPECT_NE(*pixel_at(x0 + 2, y0 + 10), black);
        EXPECT_NE(*pixel_at(x0 - 1, y0 + 4), black);
    }
}

// The last move: two rings just inside its cell, 1 and 2 pixels in, in cyan,
// which neither the frame, the arrows nor the stones use; nothing before the
// first move.
TEST_F(Pictures, LastMoveIsOutlinedInsideItsCell)
{
    for (int p = 0; p < 12; ++p)
        game.pits[p] = 4;
    player_aids = 1;
    const uint16_t cyan = colour_of(colour::CYAN);
    auto cyan_pixels = [&] {
        int n = 0;
        for (uint16_t v : whole_screen())
            n += v == cyan;
        return n;
    };
    last_move = {-1, 0};
    draw_board();
    EXPECT_EQ(cyan_pixels(), 0);
    for (int pit : {3, 8, 11, 0, 6}) {
        SCOPED_TRACE("pit " + std::to_string(pit));
        last_move = {pit, 0};
        draw_board();
        EXPECT_EQ(cyan_pixels(), 4 * 47 + 4 * 45);
        const int x = cell_x(pit), y = cell_y(pit);
        for (int inset : {1, 2}) {
            EXPECT_EQ(*pixel_at(x + 25, y + inset), cyan);
            EXPECT_EQ(*pixel_at(x + 25, y + 49 - inset), cyan);
            EXPECT_EQ(*pixel_at(x + inset, y + 25), cyan);
            EXPECT_EQ(*pixel_at(x + 49 - inset, y + 25), cyan);
        }
        for (int inset : {0, 3}) {
            EXPECT_EQ(*pixel_at(x + 25, y + 49 - inset), colour_of(stone_rgb(4)));
            EXPECT_EQ(*pixel_at(x + 49 - inset, y + 25), colour_of(stone_rgb(4)));
        }
    }
}

// The state line says "Extra turn" after a move that earned one, unless the
// game is over; once the game is over and tallied, the turn line gives the
// result. Against the computer the turn and the result name the players,
// whichever side the computer plays, and while the computer is to move the
// turn line alone says so; in CPU vs CPU the state line says it thinks.
TEST_F(Pictures, WithTheAidsOnTheStatusTellsExtraTurnsAndTheResult)
{
    struct Case {
        int mode, over, to_move, extra_turn, south, north;
        int cpu_side;
        const char* state;   // null: none
        Rgb state_colour;
        const char* turn;
        Rgb turn_colour;
    } cases[] = {
        {1, 0, SOUTH, 1, 3, 0, NORTH, "Extra turn", colour::YELLOW, "South to play", colour::SOUTH_TURN},
        {1, 0, NORTH, 1, 0, 1, NORTH, "Extra turn", colour::YELLOW, "North to play", colour::WHITE},
        {1, 0, SOUTH, 0, 3, 0, NORTH, nullptr, colour::WHITE, "South to play", colour::SOUTH_TURN},
        {0, 0, NORTH, 1, 0, 1, NORTH, "Extra turn", colour::YELLOW, "Computer's turn", colour::WHITE},
        {0, 0, NORTH, 0, 3, 0, NORTH, nullptr, colour::WHITE, "Computer's turn", colour::WHITE},
        {2, 0, NORTH, 0, 3, 0, NORTH, "CPU Thinking", colour::WHITE, "North to play", colour::WHITE},
        {2, 0, SOUTH, 1, 3, 0, NORTH, "CPU Thinking", colour::WHITE, "South to play", colour::SOUTH_TURN},
        {0, 0, SOUTH, 0, 3, 0, NORTH, nullptr, colour::WHITE, "Your turn", colour::SOUTH_TURN},
        {0, 1, SOUTH, 0, 27, 21, NORTH, "GAME OVER !", colour::YELLOW, "You win 27-21", colour::SOUTH_TURN},
        {0, 1, NORTH, 0, 24, 24, NORTH, "GAME OVER !", colour::YELLOW, "Draw 24-24", colour::YELLOW},
        {1, 1, SOUTH, 1, 27, 21, NORTH, "GAME OVER !", colour::YELLOW, "South wins 27-21", colour::SOUTH_TURN},
        {0, 1, SOUTH, 0, 18, 30, NORTH, "GAME OVER !", colour::YELLOW, "The computer wins 30-18", colour::WHITE},
        {2, 1, NORTH, 0, 24, 24, NORTH, "GAME OVER !", colour::YELLOW, "Draw 24-24", colour::YELLOW},
        {1, 1, NORTH, 0, 5, 9, NORTH, "GAME OVER !", colour::YELLOW, "North wins 9-5", colour::WHITE},
        // A resignation not yet tallied has no result yet.
        {1, 2, NORTH, 0, 20, 2, NORTH, "GAME OVER !", colour::YELLOW, "North to play", colour::WHITE},
        {0, 2, NORTH, 0, 20, 2, NORTH, "GAME OVER !", colour::YELLOW, "North to play", colour::WHITE},
        // The computer on South: the names follow it.
        {0, 1, SOUTH, 0, 27, 21, SOUTH, "GAME OVER !", colour::YELLOW, "The computer wins 27-21", colour::SOUTH_TURN},
        {0, 0, NORTH, 0, 3, 0, SOUTH, nullptr, colour::WHITE, "Your turn", colour::WHITE},
        {0, 0, SOUTH, 0, 3, 0, SOUTH, nullptr, colour::WHITE, "Computer's turn", colour::SOUTH_TURN},
    };
    player_aids = 1;
    // Every pit empty: a game that is over ended for want of a move.
    game.game_rules = RULES_AWARI;
    for (int32_t& n : game.pits)
        n = 0;
    forget_move_note();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        game.cpu_side = c.cpu_side;
        game.game_mode = c.mode;
        game.game_over = c.over;
        game.to_move = c.to_move;
        game.store[SOUTH] = c.south;
        game.store[NORTH] = c.north;
        last_move = {c.to_move == SOUTH ? 2 : 9, c.extra_turn};
        fill_screen(0);
        draw_text(10, 10, (std::string(game_mode_name(c.mode)) + ", Awari").c_str(), map_rgb(colour::YELLOW));
        if (c.state)
            draw_text(10, 20, c.state, map_rgb(c.state_colour));
        draw_text(10, 30, c.turn, map_rgb(c.turn_colour));
        char score[32];
        snprintf(score, sizeof score, "North %02d South %02d", c.north, c.south);
        draw_text(10, 180, score, map_rgb(colour::WHITE));
        if (c.over == GAME_OVER)
            draw_text(10, 198, c.to_move == SOUTH ? "No move for South" : "No move for North",
                      map_rgb(colour::YELLOW));
        const std::vector<uint16_t> expected = whole_screen();
        fill_screen(0);
        draw_status();
        EXPECT_TRUE(whole_screen() == expected);
    }
    game.cpu_side = NORTH;
    game.game_mode = 0;
    game.game_over = GAME_PLAYING;
    game.to_move = SOUTH;
}

// With the aids on the mode line names the rule set; the result line says
// who resigned (the side to move, or against the computer the human), the
// resigner's store first, whichever is bigger; and the line under the score
// says why the game ended, why the last pit asked for was refused, or that
// the last move was a grand slam. Off, none of it shows.
TEST_F(Pictures, WithTheAidsOnTheStatusSaysWhy)
{
    struct Case {
        const char* what;
        int mode, rules, over, to_move;
        int pits[12];
        int south, north;     // the stores as the screen shows them
        MoveNote note;
        const char* mode_line;
        const char* result;   // at y 30 with the resigner's colour, null for the plain turn line
        const char* reason;   // at y 198, null for none
    } cases[] = {
        {"you resigned", 0, RULES_AWARI, GAME_OVER, SOUTH, {4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1}, 31, 17, {},
         "Human vs CPU, Awari", "You resigned 31-17", nullptr},
        {"you resigned on the computer's turn", 0, RULES_KALAH, GAME_OVER, NORTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
         20, 28, {}, "Human vs CPU, Kalah", "You resigned 20-28", nullptr},
        {"north resigned", 1, RULES_OWARE, GAME_OVER, NORTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 22, 26, {},
         "Human vs Human, Oware", "North resigned 26-22", nullptr},
        {"south resigned", 2, RULES_MANCALA, GAME_OVER, SOUTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 24, 24, {},
         "CPU vs CPU, Mancala", "South resigned 24-24", nullptr},
        {"no move", 1, RULES_AWARI, GAME_OVER, NORTH, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 27, 21, {},
         "Human vs Human, Awari", nullptr, "No move for North"},
        {"more than half", 1, RULES_OWARE, GAME_OVER, SOUTH, {1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, 21, 27, {},
         "Human vs Human, Oware", nullptr, "North has more than half"},
        {"an empty row", 1, RULES_KALAH, GAME_OVER, SOUTH, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 30, 18, {},
         "Human vs Human, Kalah", nullptr, "A row is empty"},
        {"must feed north", 1, RULES_AWARI, GAME_PLAYING, SOUTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 20, 27,
         {PIT_MUST_FEED, 0}, "Human vs Human, Awari", nullptr, "Must feed North"},
        {"must feed south", 0, RULES_OWARE, GAME_PLAYING, NORTH, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 20, 26,
         {PIT_MUST_FEED, 0}, "Human vs CPU, Oware", nullptr, "Must feed South"},
        {"an empty pit", 1, RULES_MANCALA, GAME_PLAYING, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, 0,
         {PIT_EMPTY, 0}, "Human vs Human, Mancala", nullptr, "Empty pit"},
        {"a grand slam", 1, RULES_OWARE, GAME_PLAYING, NORTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, 0, {0, 1},
         "Human vs Human, Oware", nullptr, "Grand slam: no capture"},
        // A refusal after a grand slam is the newer news.
        {"a refusal after a grand slam", 1, RULES_OWARE, GAME_PLAYING, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
         0, 0, {PIT_EMPTY, 1}, "Human vs Human, Oware", nullptr, "Empty pit"},
    };
    const auto draw_with = [](int aids) {
        player_aids = aids;
        fill_screen(0);
        draw_status();
        return whole_screen();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.game_mode = c.mode;
        game.game_rules = c.rules;
        game.game_over = c.over;
        game.to_move = c.to_move;
        game.cpu_side = NORTH;
        for (int p = 0; p < 12; ++p)
            game.pits[p] = c.pits[p];
        game.store[SOUTH] = c.south;
        game.store[NORTH] = c.north;
        forget_positions();
        move_note = {};
        last_move = {-1, 0};
        const std::vector<uint16_t> plain = draw_with(0);
        move_note = c.note;
        EXPECT_TRUE(draw_with(0) == plain) << "the aids off";

        fill_screen(0);
        draw_text(10, 10, c.mode_line, map_rgb(colour::YELLOW));
        if (c.over != GAME_PLAYING)
            draw_text(10, 20, "GAME OVER !", map_rgb(colour::YELLOW));
        if (c.result) {
            const int resigner = c.mode == MODE_HUMAN_VS_CPU ? SOUTH : c.to_move;   // the computer plays North
            draw_text(10, 30, c.result, map_rgb(resigner == SOUTH ? colour::SOUTH_TURN : colour::WHITE));
        } else if (c.over == GAME_PLAYING && c.mode == MODE_HUMAN_VS_CPU) {
            draw_text(10, 30, c.to_move == NORTH ? "Computer's turn" : "Your turn",
                      map_rgb(c.to_move == NORTH ? colour::WHITE : colour::SOUTH_TURN));
        } else if (c.over == GAME_OVER) {
            const int winner = c.south > c.north ? SOUTH : NORTH;
            char result[64];
            snprintf(result, sizeof result, "%s wins %d-%d", winner == SOUTH ? "South" : "North",
                     winner == SOUTH ? c.south : c.north, winner == SOUTH ? c.north : c.south);
            draw_text(10, 30, result, map_rgb(winner == SOUTH ? colour::SOUTH_TURN : colour::WHITE));
        } else {
            draw_text(10, 30, c.to_move == NORTH ? "North to play" : "South to play",
                      map_rgb(c.to_move == NORTH ? colour::WHITE : colour::SOUTH_TURN));
        }
        char score[32];
        snprintf(score, sizeof score, "North %02d South %02d", c.north, c.south);
        draw_text(10, 180, score, map_rgb(colour::WHITE));
        if (c.reason)
            draw_text(10, 198, c.reason, map_rgb(colour::YELLOW));
        const std::vector<uint16_t> expected = whole_screen();
        EXPECT_TRUE(draw_with(1) == expected);
    }
    move_note = {};
    game.game_mode = 0;
    game.game_rules = RULES_AWARI;
    game.game_over = GAME_PLAYING;
    game.to_move = SOUTH;
}

// Once the game is over and tallied, the aids show the pits empty (their
// stones are in the stores), counts included; the record keeps them, and
// with the aids off the board shows them as it always has.
TEST_F(Pictures, WithTheAidsOnAFinishedGameShowsItsPitsEmpty)
{
    const auto board_with = [](int aids, int over, int stones) {
        player_aids = aids;
        game.game_over = over;
        for (int p = 0; p < 12; ++p)
            game.pits[p] = stones == 0 ? 0 : p + 1;
        fill_screen(0);
        draw_board();
        return whole_screen();
    };
    const std::vector<uint16_t> empty = board_with(1, GAME_PLAYING, 0);
    EXPECT_TRUE(board_with(1, GAME_OVER, 1) == empty);
    EXPECT_EQ(game.pits[11], 12);
    EXPECT_FALSE(board_with(1, GAME_RESIGNATION_ASKED, 1) == empty);
    EXPECT_TRUE(board_with(0, GAME_OVER, 1) == board_with(0, GAME_PLAYING, 1));
    EXPECT_FALSE(board_with(0, GAME_OVER, 1) == board_with(0, GAME_OVER, 0));
    game.game_over = GAME_PLAYING;
}

// The pit under a tap: either row, its edges, and off the board on every
// side. (Whether the side to move may select it is core's, tested there.)
TEST(BoardPitHit, FindsThePitUnderATap)
{
    struct Case {
        int x, y, pit;
    } cases[] = {
        {10, 106, 0},  {309, 106, 5},  {59, 155, 0},  {60, 155, 1},  {100, 105, 10},
        {10, 56, 11},  {309, 56, 6},   {310, 106, -1}, {9, 130, -1}, {100, 156, -1},
        {10, 55, -1},  {0, 0, -1},     {65535, 65535, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board_pit_hit(c.x, c.y), c.pit) << "tap at " << c.x << "," << c.y;
}

}  // namespace
