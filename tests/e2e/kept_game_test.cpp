// The kept game with the real program: a game put down (Exit, or the power
// cut right after a move) comes back to the pixel, take back and redo, a
// damaged file that starts a new game with its line on standard error, the
// end of a game against the computer, nothing written with the aids off and
// a kept game coming back with them whatever the settings file says.
#include "e2e_env.h"

#include "support/test_env.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char AIDS_ON[] = "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=3\n"
                       "mancala_init_stones=4\nmancala_player_aids=1\n";

// Awari against the computer, South to play its last stone: pit 5 sows into
// North's pit 6, where North, with nothing that can feed South, has no move.
const char LAST_MOVE[] = "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
                         "mancala_cpu_side=1\nmancala_to_move=0\nmancala_game_over=0\n"
                         "mancala_pits=0 0 0 0 0 1 0 1 0 0 0 0\nmancala_stores=26 20\nmancala_cursors=5 0\n"
                         "mancala_last_move=-1 0\nmancala_history=\nmancala_redo=\n";

// Whether the 22 x 22 squares at (x, y) of a and (ref_x, y) of b are equal.
bool same_inside(const Image& a, int x, const Image& b, int ref_x, int y)
{
    for (int dy = 0; dy < 22; ++dy)
        for (int dx = 0; dx < 22; ++dx)
            if (!near(colour_at(a, x + dx, y + dy), colour_at(b, ref_x + dx, y + dy), 0))
                return false;
    return true;
}

struct KeptGame : GameTest {
    // From the menu back to the board, once it has settled.
    Image back_to_board(const char* turn = "Your turn")
    {
        EXPECT_TRUE(menu_on("Back to game", menu_y::BACK));
        window->key(keys::B);
        EXPECT_TRUE(shows(10, 30, turn, colour::SOUTH_TURN, 20000)) << game->stderr_text();
        return settled_view(*window);
    }
    // One move of South's from the column right of the cursor, and the
    // computer's answer; the board then.
    Image move_and_answer()
    {
        const Image before = window->view();
        window->key(keys::RIGHT);
        sleep_ms(300);
        window->key(keys::B);
        EXPECT_TRUE(window->wait_for([&](const Image& view) {
            return !same_area(view, before, 11, 56, 299, 50) &&
                   read_text(view, 10, 30, 9, colour::SOUTH_TURN) == "Your turn";
        }, 20000));
        return settled_view(*window);
    }
    ::testing::AssertionResult same_board(const Image& a, const Image& b, const std::string& name)
    {
        if (same_area(a, b, 0, 0, 320, 240))
            return ::testing::AssertionSuccess();
        keep_view("kept-" + name);
        return ::testing::AssertionFailure() << name << ": the board differs (kept as kept-" << name << ")";
    }
};

// Two moves, Exit, a new start, "Back to game": the same board; take back
// and redo give it back too; a third move, the process killed, and again
// the board as the move left it, the menu's rows the kept game's.
TEST_F(KeptGame, AGamePutDownComesBackAsItWas)
{
    write_file(file("mancala.cfg"), AIDS_ON);
    start(true);
    back_to_board();
    move_and_answer();
    const Image two_moves = move_and_answer();
    keep_view("kept-two-moves");

    window->key("y");
    ASSERT_TRUE(window->wait_for([&](const Image& view) { return !same_area(view, two_moves, 0, 0, 320, 240); }));
    sleep_ms(300);
    window->key("r");
    ASSERT_TRUE(window->wait_for([&](const Image& view) { return same_area(view, two_moves, 0, 0, 320, 240); }))
        << "redo gives the board back";

    window->key(keys::MENU);
    exit_through_menu();
    ASSERT_TRUE(file_exists(file("mancala.game")));
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::LEVEL, "3", colour::GREY));
    EXPECT_TRUE(same_board(back_to_board(), two_moves, "after-exit"));

    const Image three_moves = move_and_answer();
    kill(game->pid, SIGKILL);
    EXPECT_EQ(game->wait(10000), 128 + SIGKILL);
    start(true);
    EXPECT_TRUE(same_board(back_to_board(), three_moves, "after-kill"));
    EXPECT_EQ(game->stderr_text().find("mancala.game"), std::string::npos) << game->stderr_text();
    window->key(keys::MENU);
    exit_through_menu();
}

// A damaged kept game starts a new game, says once why on standard error,
// and stays as it was until a move replaces it.
TEST_F(KeptGame, ADamagedFileStartsANewGame)
{
    write_file(file("mancala.cfg"), AIDS_ON);
    start(true);
    const Image fresh = back_to_board();
    window->key(keys::MENU);
    exit_through_menu();
    ASSERT_FALSE(file_exists(file("mancala.game"))) << "no move, nothing kept";
    const std::string good = LAST_MOVE;
    struct Case {
        const char* what;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"an unknown key", good + "mancala_speed=2\n", "unknown key"},
        {"a missing key", good.substr(0, good.find("mancala_redo=")), "no mancala_redo"},
        {"stones that do not add up", std::string(LAST_MOVE).replace(good.find("26 20"), 5, "26 21"),
         "does not add up"},
        {"a file over 64 KB", good + "#" + std::string(70000, 'x') + "\n", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file("mancala.game"), c.contents);
        start(true);
        EXPECT_TRUE(same_board(back_to_board(), fresh, "damaged"));
        EXPECT_EQ(read_file(file("mancala.game")), c.contents);
        const std::string said = game->stderr_text();
        EXPECT_EQ(said.rfind("mancala.game not used: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        window->key(keys::MENU);
        exit_through_menu();
    }
    // A link in its place is not followed.
    remove("mancala.game");
    write_file(file("elsewhere"), good);
    ASSERT_EQ(symlink("elsewhere", file("mancala.game").c_str()), 0);
    start(true);
    EXPECT_TRUE(same_board(back_to_board(), fresh, "link"));
    EXPECT_NE(game->stderr_text().find("mancala.game not used: it is not a plain file"), std::string::npos);
    move_and_answer();   // the move replaces the link with the game
    struct stat st;
    EXPECT_EQ(lstat(file("mancala.game").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file(file("elsewhere")), good);
    window->key(keys::MENU);
    exit_through_menu();
}

// The game's last move against the computer: the pits empty into the
// stores, and the result names the player.
TEST_F(KeptGame, TheEndEmptiesThePitsAndNamesThePlayer)
{
    write_file(file("mancala.cfg"), AIDS_ON);
    write_file(file("mancala.game"), LAST_MOVE);
    start(true);
    const Image last = back_to_board();
    EXPECT_EQ(read_text(last, 10, 180, 17, colour::WHITE), "North 20 South 26");
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "You win 26-22", colour::SOUTH_TURN, 20000));
    EXPECT_TRUE(shows(10, 180, "North 22 South 26", colour::WHITE));
    const Image end = settled_view(*window);
    keep_view("kept-you-win");
    // Every pit empty, its count 0: inside the count and the last move's
    // outline, each cell as the first column's empty one was before the move.
    for (int column = 0; column < 6; ++column) {
        for (int y : {56, 106}) {
            const int x = 10 + 50 * column;
            EXPECT_TRUE(same_inside(end, x + 14, last, 10 + 14, y + 14)) << "column " << column << ", row " << y;
            EXPECT_EQ(read_text(end, x + 4, y + 3, 1, colour::WHITE), "0") << "column " << column << ", row " << y;
        }
    }
    window->key(keys::MENU);
    exit_through_menu();
}

// With the aids off nothing is written; a kept game found at start-up (the
// aids were on when it was written, whatever the settings file says) comes
// back with the aids on.
TEST_F(KeptGame, WithTheAidsOffNothingIsWrittenButAKeptGameComesBackWithThem)
{
    write_file(file("mancala.cfg"), "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=3\n"
                                    "mancala_init_stones=4\nmancala_player_aids=0\n");
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::AIDS, "Off", colour::GREY));
    window->key(keys::B);
    ASSERT_TRUE(shows(10, 30, "South to play", colour::SOUTH_TURN));
    const Image start_view = settled_view(*window);
    window->key(keys::B);
    ASSERT_TRUE(window->wait_for([&](const Image& view) {
        return !same_area(view, start_view, 11, 56, 299, 50) &&
               read_text(view, 10, 30, 13, colour::SOUTH_TURN) == "South to play";
    }, 20000));
    window->key(keys::MENU);
    exit_through_menu();
    EXPECT_FALSE(file_exists(file("mancala.game")));

    write_file(file("mancala.game"), LAST_MOVE);
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::AIDS, "On", colour::GREY));
    EXPECT_TRUE(shows(130, menu_y::LEVEL, "1", colour::GREY));
    const Image last = back_to_board();
    EXPECT_EQ(read_text(last, 10, 180, 17, colour::WHITE), "North 20 South 26");
    EXPECT_EQ(game->stderr_text().find("mancala.game"), std::string::npos) << game->stderr_text();
    window->key(keys::MENU);
    exit_through_menu();
    EXPECT_EQ(read_file(file("mancala.cfg")).find("mancala_player_aids=1"), std::string::npos)
        << "the settings file is written by Save config alone";
}

// With no settings file, the aids turned on in the menu and four moves
// played, Exit: the next start brings the game back with the aids on, and
// no settings file has been written.
TEST_F(KeptGame, AidsTurnedOnWithoutSavingTheSettingsKeepTheGame)
{
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::AIDS));
    window->key(keys::RIGHT);
    ASSERT_TRUE(shows(130, menu_y::AIDS, "On", colour::CYAN));
    ASSERT_TRUE(select_menu_row(menu_y::BACK));
    back_to_board();
    move_and_answer();
    const Image four_moves = move_and_answer();
    window->key(keys::MENU);
    exit_through_menu();
    EXPECT_FALSE(file_exists(file("mancala.cfg")));
    ASSERT_TRUE(file_exists(file("mancala.game")));
    const std::string kept = read_file(file("mancala.game"));

    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    EXPECT_TRUE(shows(130, menu_y::AIDS, "On", colour::GREY));
    EXPECT_TRUE(same_board(back_to_board(), four_moves, "aids-unsaved"));
    EXPECT_EQ(read_file(file("mancala.game")), kept);
    window->key(keys::MENU);
    exit_through_menu();
    EXPECT_FALSE(file_exists(file("mancala.cfg")));
}

}  // namespace
