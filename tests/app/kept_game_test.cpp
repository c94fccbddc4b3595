// The kept game "./mancala.game" on real files in a fresh folder: written
// after play, read back whole, refused when damaged, removed with the aids.
#include "app/app.h"
#include "core/core.h"
#include "support/board.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The record's ints that a game in progress is, and what the aids and the
// history make of it.
struct Kept {
    int32_t mode, rules, level, stones, cpu_side, to_move, over;
    int32_t cursor[2], store[2], pits[PIT_COUNT];
    LastMove last;
    int remembered, redoable, seen_now;
    int32_t first;   // the side that opened
};

Kept kept_now()
{
    Kept k = {game.game_mode, game.game_rules, game.level, game.init_stones, game.cpu_side, game.to_move,
         game.game_over, {game.cursor[0], game.cursor[1]}, {game.store[0], game.store[1]}, {}, last_move,
         moves_remembered(), moves_redoable(), times_seen_now(), first_side};
    memcpy(k.pits, game.pits, sizeof k.pits);
    return k;
}

bool operator==(const Kept& a, const Kept& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

class KeptGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        player_aids = 1;
        forget_kept_game();
    }
    void TearDown() override
    {
        chmod(dir.path.c_str(), 0700);
        player_aids = 0;
        first_setting = FIRST_DEFAULT;
        game.game_mode = 0;
        game.game_rules = 0;
        game.level = 1;
        game.init_stones = 4;
        new_game();
    }
    // A game of the rule set played for `moves` moves from random cursors
    // (ending early when it ends), then `back` moves taken back.
    void play(int rules, int moves, int back, unsigned seed)
    {
        std::mt19937 random(seed);
        game.game_rules = rules;
        game.game_mode = MODE_HUMAN_VS_HUMAN;
        game.level = 3;
        game.init_stones = 4 + rules % 3;
        new_game();
        for (int played = 0; played < moves && !no_legal_move();) {
            game.cursor[game.to_move] = int(random() % COLUMNS);
            played += play_cursor_move();
        }
        if (no_legal_move())
            finish_game();
        for (int i = 0; i < back; ++i)
            take_back_move();
    }
    LongOwareGame long_game;
    std::string text() const { return read_file("mancala.game"); }
    // The game written, a fresh game started and the file resumed: the game
    // as it was written, and written again, the same bytes. What was written.
    std::string expect_read_back_as_written()
    {
        const std::string written = kept_text();
        const Kept before = kept_now();
        start_afresh();
        testing::internal::CaptureStderr();
        const int resumed = resume_kept_game();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(resumed, 1) << said;
        EXPECT_EQ(said, "");
        EXPECT_TRUE(kept_now() == before);
        EXPECT_EQ(kept_text(), written);
        return written;
    }
    // The game written afresh, and what the file then holds.
    std::string kept_text() const
    {
        forget_kept_game();
        EXPECT_EQ(keep_game(), 0);
        return text();
    }
    // A fresh game of other settings, as a start without the file gives.
    static void start_afresh()
    {
        game.game_mode = MODE_CPU_VS_CPU;
        game.game_rules = RULES_KALAH;
        game.level = 9;
        game.init_stones = 8;
        new_game();
    }
    TempDir dir;
    WorkingDir cwd{dir.path};
    ShownCounter shown;
};

// What a game can come to besides moves and take backs.
void resign()
{
    request_resign();
}
void resign_and_finish()
{
    request_resign();
    finish_game();
}
// Against the computer: take back and redo go by the human's turns, the
// computer's replies (its extra turns included) with them.
void take_back_three_turns_and_redo_one()
{
    game.game_mode = MODE_HUMAN_VS_CPU;
    for (int i = 0; i < 3; ++i)
        take_back_turn(SOUTH);
    redo_turn(SOUTH);
}
// Oware to the move that brings a position the third time, and ended there.
void play_long_quiet_line()
{
    const QuietLine line = long_quiet_oware_line();
    set_position(line.start);
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.level = 3;
    for (int pit : line.pits) {
        game.cursor[game.to_move] = column_of_pit(pit);
        play_cursor_move();
    }
}
void play_to_a_third_repetition()
{
    play_long_quiet_line();
    finish_game();
}

// Games of every rule set, finished or not, with moves to redo or none: read
// back, each is the game as it was written, its history and redo included
// (written again, the file is the same, byte for byte).
TEST_F(KeptGame, WhatIsWrittenReadsBackAsTheSameGame)
{
    struct Case {
        const char* what;
        int rules, moves, back;
        void (*then)();   // after the moves and take backs, if anything
        int level = 3;
        int first = SOUTH;   // the side that opened
    } cases[] = {
        {"a new Awari game", RULES_AWARI, 0, 0, nullptr},
        {"Awari after a few moves", RULES_AWARI, 7, 0, nullptr},
        {"Mancala with moves to redo", RULES_MANCALA, 12, 3, nullptr},
        {"Oware, its repetitions kept", RULES_OWARE, 30, 2, nullptr},
        {"a finished Kalah game", RULES_KALAH, 500, 0, nullptr},
        {"a finished Awari game", RULES_AWARI, 500, 0, nullptr},
        {"Oware against Max", RULES_OWARE, 20, 0, nullptr, LEVEL_MAX},
        {"everything taken back", RULES_MANCALA, 6, 6, nullptr},
        {"a resignation asked for", RULES_KALAH, 9, 0, resign},
        {"a resigned game", RULES_OWARE, 15, 0, resign_and_finish},
        {"resigned after a take back, with moves to redo", RULES_AWARI, 10, 4, resign_and_finish},
        {"turns taken back against the computer", RULES_MANCALA, 40, 0, take_back_three_turns_and_redo_one},
        {"Oware ended by the third repetition", RULES_OWARE, 0, 0, play_to_a_third_repetition},
        {"a Kalah game North opened", RULES_KALAH, 11, 2, nullptr, 3, NORTH},
        {"an Oware game North opened, against the computer", RULES_OWARE, 25, 0, nullptr, LEVEL_MAX, NORTH},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_setting = c.first;
        play(c.rules, c.moves, c.back, seed++);
        first_setting = FIRST_DEFAULT;   // the fresh game before the reading opens with South
        if (c.then)
            c.then();
        game.level = c.level;
        game.cpu_side = SOUTH;
        game.cursor[NORTH] = 5;
        const std::string written = expect_read_back_as_written();
        EXPECT_EQ(first_side, c.first);
        // Only a game North opened says so: South's is written as before.
        EXPECT_EQ(written.find("mancala_first="), c.first == NORTH ? written.find("mancala_first=1\n")
                                                                   : std::string::npos);
        // Take back and redo walk the history that came back.
        const int remembered = moves_remembered(), redoable = moves_redoable();
        if (redoable > 0) {
            while (redo_move()) {
            }
            EXPECT_EQ(moves_remembered(), remembered + redoable);
        }
        if (c.rules == RULES_OWARE) {
            EXPECT_NE(written.find("mancala_seen="), std::string::npos);
        }
    }
}

// Who opened, as a file gives it: missing (an older game's file) or 0,
// South; 1, North. The side is the game's own, not the setting's.
TEST_F(KeptGame, TheSideThatOpenedIsReadAsGiven)
{
    play(RULES_AWARI, 5, 0, 21);
    const std::string south = kept_text();
    ASSERT_EQ(south.find("mancala_first"), std::string::npos);
    const struct {
        const char* value;   // null: no such line
        int32_t first;
    } cases[] = {{nullptr, SOUTH}, {"0", SOUTH}, {"1", NORTH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        write_file("mancala.game", c.value ? south + "mancala_first=" + c.value + "\n" : south);
        first_setting = c.first == SOUTH ? 1 : 0;   // the setting says otherwise
        start_afresh();
        testing::internal::CaptureStderr();
        EXPECT_EQ(resume_kept_game(), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(first_side, c.first);
        const std::string again = kept_text();
        EXPECT_EQ(again.find("mancala_first"), c.first == NORTH ? again.find("mancala_first=1\n") : std::string::npos);
    }
}

// A few short games and the very lines their files hold: every key in its
// place and form, each position of the history and of redo its numbers in
// their order, the keys that only some games have (Oware's repetitions, the
// side that opened when it was North) where they belong. Files that a game
// wrote are read and written again alike.
TEST_F(KeptGame, AGameIsKeptInTheseLines)
{
    struct Case {
        const char* what;
        int rules, mode, first;
        std::vector<int> columns;   // played in turn by the side to move
        int back;                   // moves then taken back
        void (*then)();
        const char* text;
    } cases[] = {
        {"Mancala with moves to redo", RULES_MANCALA, MODE_HUMAN_VS_HUMAN, SOUTH, {2, 3, 0, 5}, 2, nullptr,
         "mancala_game_mode=1\n"
         "mancala_game_rules=1\n"
         "mancala_level=4\n"
         "mancala_init_stones=4\n"
         "mancala_cpu_side=1\n"
         "mancala_to_move=1\n"
         "mancala_game_over=0\n"
         "mancala_pits=4 4 0 0 6 6 5 5 4 4 4 4\n"
         "mancala_stores=2 0\n"
         "mancala_cursors=3 0\n"
         "mancala_last_move=3 0\n"
         "mancala_history=4 4 4 4 4 4 4 4 4 4 4 4 0 0 2 0 0 0 -1 0 0 0 4 4 0 5 5 5 4 4 4 4 4 4 1 0 3 0 0 0 2 1 0 0\n"
         "mancala_redo=5 5 1 0 6 6 5 5 4 4 4 0 2 1 5 0 0 0 11 0 0 0 5 5 1 0 6 0 6 6 5 5 5 0 3 1 5 0 1 0 5 0 0 0\n"},
        {"Oware North opened, against the computer", RULES_OWARE, MODE_HUMAN_VS_CPU, NORTH, {1, 4, 2, 0, 3}, 1,
         nullptr,
         "mancala_game_mode=0\n"
         "mancala_game_rules=2\n"
         "mancala_level=4\n"
         "mancala_init_stones=4\n"
         "mancala_cpu_side=1\n"
         "mancala_to_move=1\n"
         "mancala_game_over=0\n"
         "mancala_pits=0 7 6 5 1 6 6 5 5 0 1 6\n"
         "mancala_stores=0 0\n"
         "mancala_cursors=0 3\n"
         "mancala_last_move=0 0\n"
         "mancala_repetitions=0 0 5\n"
         "mancala_seen=4 4 4 4 4 4 4 4 4 4 4 4 1 5 5 5 4 4 4 4 4 4 4 0 5 0 5 5 5 4 0 5 5 5 5 4 0 5 1 6 6 5 4 0 5 5 5 5 0 1 6 0 0 7 6 5 1 6 6 5 5 0 1 6 1 1 8 6 5 1 6 6 5 0 1 2 7 0\n"
         "mancala_history=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0 1 1 0 -1 0 0 1 5 5 5 4 4 4 4 4 4 4 0 5 0 0 4 1 0 0 10 0 0 2 5 5 5 4 0 5 5 5 5 4 0 5 0 0 4 2 1 0 4 0 0 3 6 6 5 4 0 5 5 5 5 0 1 6 0 0 0 2 0 0 9 0 0 4\n"
         "mancala_redo=1 8 6 5 1 6 6 5 0 1 2 7 0 0 0 3 0 0 8 0 0 6\n"
         "mancala_first=1\n"},
        {"a resigned Kalah game", RULES_KALAH, MODE_CPU_VS_CPU, SOUTH, {5, 1, 4}, 0, resign_and_finish,
         "mancala_game_mode=2\n"
         "mancala_game_rules=3\n"
         "mancala_level=4\n"
         "mancala_init_stones=4\n"
         "mancala_cpu_side=1\n"
         "mancala_to_move=1\n"
         "mancala_game_over=1\n"
         "mancala_pits=5 5 4 4 0 1 6 6 5 4 0 5\n"
         "mancala_stores=21 27\n"
         "mancala_cursors=4 1\n"
         "mancala_last_move=4 0\n"
         "mancala_history=4 4 4 4 4 4 4 4 4 4 4 4 0 0 5 0 0 0 -1 0 0 0 4 4 4 4 4 0 5 5 5 4 4 4 1 0 5 1 1 0 5 0 0 0 5 5 4 4 4 0 5 5 5 4 0 5 1 1 4 1 0 0 10 0 0 0\n"
         "mancala_redo=\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_setting = c.first;
        game.game_rules = c.rules;
        game.game_mode = c.mode;
        game.level = 4;
        game.init_stones = 4;
        new_game();
        first_setting = FIRST_DEFAULT;
        for (int column : c.columns) {
            game.cursor[game.to_move] = column;
            ASSERT_EQ(play_cursor_move(), 1);
        }
        for (int i = 0; i < c.back; ++i)
            ASSERT_EQ(take_back_move(), 1);
        if (c.then)
            c.then();
        EXPECT_EQ(expect_read_back_as_written(), c.text);
    }
}

// The game put down after every move and resumed from its file, as by a
// player who quits after each one: a long Oware game (LongOwareGame), now and
// then three moves taken back and one redone. Past the repetition record's
// fill (1024 positions) and on to 1100 moves, every file reads back as the
// game written.
TEST_F(KeptGame, ALongOwareGameReadsBackAfterEveryMove)
{
    long_game.start();
    for (int move = 0; move < 1100; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        ASSERT_TRUE(long_game.move(move));
        if (move % 97 == 96) {
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(take_back_move(), 1);
            ASSERT_EQ(redo_move(), 1);
        }
        expect_read_back_as_written();
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_EQ(game.game_over, GAME_PLAYING);
    EXPECT_GT(long_game.late_captures, 1);
}

// The file is written only when the game has changed, and never with the
// aids off; turning them off removes it. A kept game is resumed with the
// aids off too, and turns them on: the file is there only because they were.
TEST_F(KeptGame, WrittenWhenChangedAndOnlyWithTheAids)
{
    play(RULES_AWARI, 3, 0, 7);
    ASSERT_EQ(keep_game(), 0);
    struct stat first;
    ASSERT_EQ(stat("mancala.game", &first), 0);
    remove("mancala.game");
    EXPECT_EQ(keep_game(), 0);
    EXPECT_FALSE(file_exists("mancala.game")) << "unchanged, not written again";
    mark_game_kept();
    game.cursor[SOUTH] = (game.cursor[SOUTH] + 1) % COLUMNS;
    EXPECT_EQ(keep_game(), 0);
    EXPECT_TRUE(file_exists("mancala.game"));

    // Off: nothing read, nothing written.
    player_aids = 0;
    remove("mancala.game");
    game.cursor[SOUTH] = (game.cursor[SOUTH] + 1) % COLUMNS;
    EXPECT_EQ(keep_game(), 0);
    EXPECT_FALSE(file_exists("mancala.game"));
    player_aids = 1;
    ASSERT_EQ(keep_game(), 0);
    const Kept played = kept_now();
    player_aids = 0;
    start_afresh();
    ASSERT_FALSE(kept_now() == played);
    EXPECT_EQ(resume_kept_game(), 1);
    EXPECT_TRUE(kept_now() == played);
    EXPECT_EQ(player_aids, 1);
    // A file that is not used leaves the aids as they were.
    write_file("mancala.game", "left from an earlier run\n");
    player_aids = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(resume_kept_game(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player_aids, 0);

    // The menu turning the aids off removes the file; turning them on again
    // writes the game at once when the menu is left, over any older file.
    player_aids = 1;
    ASSERT_EQ(keep_game(), 0);
    ASSERT_TRUE(file_exists("mancala.game"));
    menu_game_mode = game.game_mode;
    menu_game_rules = game.game_rules;
    menu_level = game.level;
    menu_init_stones = game.init_stones;
    menu_player_aids = 0;
    apply_menu_settings();
    EXPECT_FALSE(file_exists("mancala.game"));
    write_file("mancala.game", "left from an earlier run\n");
    mark_game_kept();
    menu_player_aids = 1;
    apply_menu_settings();
    EXPECT_EQ(keep_game(), 0);
    EXPECT_NE(read_file("mancala.game"), "left from an earlier run\n");
    EXPECT_EQ(resume_kept_game(), 1);
}

// A write that fails says so once on standard error and play goes on; the
// next write that lands makes a later failure worth a line again.
TEST_F(KeptGame, AFailedWriteIsReportedOnce)
{
    play(RULES_AWARI, 2, 0, 3);
    ASSERT_EQ(mkdir("mancala.game", 0700), 0);   // nothing can be renamed over a folder
    testing::internal::CaptureStderr();
    EXPECT_EQ(keep_game(), 1);
    game.cursor[SOUTH] = (game.cursor[SOUTH] + 1) % COLUMNS;
    EXPECT_EQ(keep_game(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("mancala.game not written: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(temporary_files(dir.path), "");
    rmdir("mancala.game");
    EXPECT_EQ(keep_game(), 0);
}

// A value's numbers with the one at index changed by delta.
std::string nudged(const std::string& text, const std::string& key, size_t index, int delta)
{
    const std::string value = line_value(text, key);
    std::vector<int> n;
    for (size_t i = 0; i < value.size();) {
        size_t used = 0;
        n.push_back(std::stoi(value.substr(i), &used));
        i += used + 1;
    }
    n.at(index) += delta;
    std::string out;
    for (size_t i = 0; i < n.size(); ++i)
        out += (i ? " " : "") + std::to_string(n[i]);
    return with_line(text, key, out.c_str());
}

// The file as an earlier version wrote it once its record had filled: the
// positions before the last capture dropped from the record, so that the
// marks of the history before that capture lie before the record.
std::string as_an_earlier_version_kept(const std::string& text)
{
    const std::string key = "mancala_repetitions=";
    const size_t at = text.find(key) + key.size();
    int dropped = 0, first = 0, end = 0;
    sscanf(text.c_str() + at, "%d %d %d", &dropped, &first, &end);
    const std::string marks = std::to_string(first) + " " + std::to_string(first) + " " + std::to_string(end);
    std::string out = with_line(text, "mancala_repetitions", marks.c_str());
    const size_t seen = out.find("mancala_seen=") + strlen("mancala_seen=");
    size_t cut = seen;
    for (int n = 0; n < 13 * (first - dropped); ++n)
        cut = out.find(' ', cut) + 1;
    return out.erase(seen, cut - seen);
}

// Such a file is taken, its marks brought within the record as take back
// brings them, and it goes on as the game it was: taken back past the
// capture, where the record holds nothing of the position, and redone to its
// end again, it reads back as written each time.
TEST_F(KeptGame, MarksBeforeTheRecordAreTakenAsTakeBackBringsThem)
{
    long_game.start();
    for (int move = 0; move < 1100; ++move)
        ASSERT_TRUE(long_game.move(move));
    ASSERT_GT(long_game.late_captures, 1);
    ASSERT_EQ(keep_game(), 0);
    const Kept before = kept_now();
    const int32_t first = repetitions.first;
    const std::string earlier = as_an_earlier_version_kept(text());
    ASSERT_LT(position_before_move(0).positions_end, first) << "the history reaches back past the last capture";
    write_file("mancala.game", earlier);
    start_afresh();
    testing::internal::CaptureStderr();
    const int resumed = resume_kept_game();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(resumed, 1) << said;
    EXPECT_TRUE(kept_now() == before);
    EXPECT_EQ(position_before_move(0).positions_first, first);
    EXPECT_EQ(position_before_move(0).positions_end, first);
    for (bool past_the_capture = false; !past_the_capture;) {
        ASSERT_EQ(take_back_move(), 1);
        past_the_capture = repetitions.end == repetitions.first;
    }
    EXPECT_EQ(times_seen_now(), 0);
    expect_read_back_as_written();
    while (redo_move()) {
    }
    expect_read_back_as_written();
}

// A history list without its entry at index.
std::string without_entry(const std::string& text, const std::string& key, int index)
{
    const std::string value = line_value(text, key) + " ";
    size_t from = 0;
    for (int n = 0; n < 22 * index; ++n)
        from = value.find(' ', from) + 1;
    size_t to = from;
    for (int n = 0; n < 22; ++n)
        to = value.find(' ', to) + 1;
    std::string rest = value.substr(0, from) + value.substr(to);
    rest.pop_back();
    return with_line(text, key, rest.c_str());
}

// Every kind of damage: the game starts afresh, one line on standard error
// says why, and the file stays as it was.
TEST_F(KeptGame, ADamagedFileIsNeverTrusted)
{
    play(RULES_MANCALA, 9, 2, 11);
    ASSERT_EQ(keep_game(), 0);
    const std::string good = text();
    play(RULES_OWARE, 20, 1, 12);
    forget_kept_game();
    ASSERT_EQ(keep_game(), 0);
    const std::string oware = text();
    play(RULES_AWARI, 400, 0, 13);
    ASSERT_EQ(game.game_over, GAME_OVER);
    forget_kept_game();
    ASSERT_EQ(keep_game(), 0);
    const std::string finished = text();
    ASSERT_EQ(good.find("mancala_redo=\n"), std::string::npos) << "the fixture has moves to redo";
    // A long game put down twice, 150 moves apart, each time with two moves to redo.
    std::string early;
    long_game.start();
    for (int move = 0; move < 160; ++move) {
        ASSERT_TRUE(long_game.move(move));
        if (move == 9 || move == 159) {
            take_back_move();
            take_back_move();
        }
        if (move == 9) {
            early = kept_text();
            redo_move();
            redo_move();
        }
    }
    const std::string late = kept_text();
    // A move played all the same from a position that came the third time.
    play_long_quiet_line();
    ASSERT_EQ(times_seen_now(), 3);
    game.cursor[game.to_move] = mostly_quiet_column(long_game.random, true);
    ASSERT_EQ(play_cursor_move(), 1);
    const std::string after_the_end = kept_text();

    struct Case {
        const char* what;
        std::string contents;
        const char* reason;   // what the line on standard error says
    } cases[] = {
        {"an empty file", "", "no mancala_game_mode"},
        {"an unknown key", good + "mancala_colour=1\n", "unknown key"},
        {"a key in capitals", with_line(good, "mancala_level", nullptr) + "MANCALA_LEVEL=3\n", "unknown key"},
        {"a repeated key", good + "mancala_level=3\n", "given twice"},
        {"a missing key", with_line(good, "mancala_pits", nullptr), "no mancala_pits"},
        {"a line without =", good + "mancala_level\n", "without '='"},
        {"the last line cut short", good.substr(0, good.size() - 1), "cut short"},
        {"a level outside its range", with_line(good, "mancala_level", "14"), "outside its range"},
        {"a mode outside its range", with_line(good, "mancala_game_mode", "3"), "outside its range"},
        {"too few stones", with_line(good, "mancala_init_stones", "3"), "outside its range"},
        {"a computer's side no game has", with_line(good, "mancala_cpu_side", "2"), "side for the computer"},
        {"a first side no game has", good + "mancala_first=2\n", "no side that moved first"},
        {"a first side below South", good + "mancala_first=-1\n", "no side that moved first"},
        {"the first side given twice", good + "mancala_first=1\nmancala_first=1\n", "given twice"},
        {"the first side as two numbers", good + "mancala_first=1 0\n", "not its numbers"},
        {"a side to move no game has", with_line(good, "mancala_to_move", "-1"), "does not add up"},
        {"a cursor off the board", with_line(good, "mancala_cursors", "0 6"), "does not add up"},
        {"a last move off the board", with_line(good, "mancala_last_move", "12 0"), "does not add up"},
        {"a stone too many", nudged(good, "mancala_pits", 3, 1), "does not add up"},
        {"a stone missing", nudged(good, "mancala_stores", 1, -1), "does not add up"},
        {"a negative pit", nudged(nudged(good, "mancala_pits", 0, -99), "mancala_pits", 1, 99), "does not add up"},
        {"a finished game's stores short of every stone", nudged(finished, "mancala_stores", 0, -1),
         "does not add up"},
        {"an unknown game state", with_line(good, "mancala_game_over", "3"), "does not add up"},
        {"a pit count too few", with_line(good, "mancala_pits", "4 4 4"), "needs 12 numbers"},
        {"a sign before a number", with_line(good, "mancala_level", "+3"), "not its numbers"},
        {"two spaces", with_line(good, "mancala_stores", "0  0"), "not its numbers"},
        {"a space at the end", with_line(good, "mancala_stores", "0 0 "), "not its numbers"},
        {"letters", with_line(good, "mancala_level", "3a"), "not its numbers"},
        {"a number too long", with_line(good, "mancala_level", "0000000003"), "not its numbers"},
        {"CR LF line ends", with_line(good, "mancala_level", "3\r"), "not its numbers"},
        {"a history entry cut short", with_line(good, "mancala_history", "4 4 4"), "whole entries"},
        {"a history position that does not add up", nudged(good, "mancala_history", 0, 1), "history position"},
        {"a redo position that does not add up", nudged(good, "mancala_redo", 5, 1), "redo position"},
        {"a redo position with its cursor off the board", nudged(good, "mancala_redo", 14, 9), "redo position"},
        {"repetitions under Mancala", good + "mancala_repetitions=0 0 1\n", "without repetitions"},
        {"Oware without its repetitions", with_line(oware, "mancala_seen", nullptr), "no mancala_seen"},
        {"Oware's marks beyond its record", nudged(oware, "mancala_repetitions", 2, 5000), "outside the record"},
        {"a repeated position off the board", nudged(oware, "mancala_seen", 0, 200), "repeated position"},
        {"a file over 64 KB", good + "#" + std::string(64 * 1024, 'x') + "\n", "larger than 65536 bytes"},
        // Games that could not have been played.
        {"moves to redo from 150 moves earlier", with_line(late, "mancala_redo", line_value(early, "mancala_redo").c_str()),
         "a redo position that does not follow"},
        {"a move to redo marked as another pit's", nudged(good, "mancala_redo", 18, 1),
         "a redo position that does not follow"},
        {"a history from 150 moves earlier", with_line(late, "mancala_history", line_value(early, "mancala_history").c_str()),
         "the position does not follow from its history"},
        {"a history without one of its moves", without_entry(good, "mancala_history", 4), "a history position that does not follow"},
        {"a history without its last move", without_entry(good, "mancala_history", 6), "does not follow from its history"},
        {"a move played after a resignation", nudged(good, "mancala_history", 17, 2),
         "a history position that does not follow"},
        {"a move played after the third repetition", after_the_end, "does not follow from its history"},
        {"a repeated position the game did not come to", nudged(nudged(oware, "mancala_seen", 0, 1), "mancala_seen", 1, -1),
         "a repeated position that does not follow"},
        {"a repetition record that ends before the position", nudged(oware, "mancala_repetitions", 2, -1),
         "the repetition record does not end at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("mancala.game", c.contents);
        start_afresh();
        game.cursor[SOUTH] = 2;
        const Kept fresh = kept_now();
        testing::internal::CaptureStderr();
        EXPECT_EQ(resume_kept_game(), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("mancala.game not used: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        game.cursor[SOUTH] = 2;
        EXPECT_TRUE(kept_now() == fresh);
        EXPECT_EQ(text(), c.contents);
    }

    // A folder or a link in its place.
    remove("mancala.game");
    write_file("elsewhere", good);
    ASSERT_EQ(symlink("elsewhere", "mancala.game"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resume_kept_game(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a plain file"), std::string::npos);
    remove("mancala.game");
    ASSERT_EQ(mkdir("mancala.game", 0700), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resume_kept_game(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a plain file"), std::string::npos);
    rmdir("mancala.game");

    // No file at all: a new game, and nothing to say.
    testing::internal::CaptureStderr();
    EXPECT_EQ(resume_kept_game(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The good ones are taken, a finished game's pits keeping their stones.
    for (const std::string* whole : {&good, &oware, &finished}) {
        write_file("mancala.game", *whole);
        EXPECT_EQ(resume_kept_game(), 1);
    }
}

}  // namespace
