// The default settings and the settings file, on real files in a fresh folder.
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks how the nine settings travel between the program's globals and the file mancala.cfg,
// using real files. A test puts known values in the globals, loads or saves, and compares a
// snapshot of the globals, or the bytes and mode of the file, with what it expects. The fixture
// gives its tests a folder of their own as the working directory, since the program's calls take
// no path. Because the settings are globals shared with other tests, they have to be put back to
// the defaults afterwards. Saves that need another user or a size limit run in a forked child, so
// that the test process keeps its own rights.
struct Settings {
    // These five have no initialiser, so a braced list that stops before them makes them 0, not
    // PRESET's value. The tables fill the struct by position, so reordering the fields would
    // silently change the meaning of their rows.
    int mode, rules, level, stones, aids;
    int sound = 1;   // PRESET's, which a file without the sound's line leaves
    int pace = 2, first = 1, vary = 1;   // PRESET's, as the sound
};

// Takes the values by position, in the order of the struct's fields; a setting added to Settings
// needs its place here, in set() and in same().
Settings current()
{
    return {game.game_mode, game.game_rules, game.level, game.init_stones, player_aids, sound_setting,
            pace_setting, first_setting, vary_setting};
}

// Writes the globals directly, with no range check and no file involved, so whatever differs after
// a later load came from that load.
void set(Settings s)
{
    game.game_mode = s.mode;
    game.game_rules = s.rules;
    game.level = s.level;
    game.init_stones = s.stones;
    player_aids = s.aids;
    sound_setting = s.sound;
    pace_setting = s.pace;
    first_setting = s.first;
    vary_setting = s.vary;
}

::testing::AssertionResult same(Settings a, Settings b)
{
    // Compares the nine fields by hand; one left out here would let a wrong value pass unnoticed
    // in the tests that rely on it.
    if (a.mode == b.mode && a.rules == b.rules && a.level == b.level && a.stones == b.stones && a.aids == b.aids &&
        a.sound == b.sound && a.pace == b.pace && a.first == b.first && a.vary == b.vary)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got {" << a.mode << ", " << a.rules << ", " << a.level << ", " << a.stones << ", " << a.aids
           << ", " << a.sound << ", " << a.pace << ", " << a.first << ", " << a.vary << "}, expected {" << b.mode
           << ", " << b.rules << ", " << b.level << ", " << b.stones << ", " << b.aids << ", " << b.sound << ", "
           << b.pace << ", " << b.first << ", " << b.vary << "}";
}

// Looks at the globals themselves, not at a snapshot. Both limits count as inside, so level 13
// passes where LEVEL_MAX is 13.
bool all_in_range()
{
    return game.game_mode >= GAME_MODE_MIN && game.game_mode <= GAME_MODE_MAX &&
           game.game_rules >= GAME_RULES_MIN && game.game_rules <= GAME_RULES_MAX &&
           game.level >= LEVEL_MIN && game.level <= LEVEL_MAX &&
           game.init_stones >= INIT_STONES_MIN && game.init_stones <= INIT_STONES_MAX &&
           player_aids >= PLAYER_AIDS_MIN && player_aids <= PLAYER_AIDS_MAX &&
           sound_setting >= SOUND_MIN && sound_setting <= SOUND_MAX && pace_setting >= PACE_MIN &&
           pace_setting <= PACE_MAX && first_setting >= FIRST_MIN && first_setting <= FIRST_MAX &&
           vary_setting >= VARY_MIN && vary_setting <= VARY_MAX;
}

// The settings before each load: none of them a default, so that a line that
// sets a default shows.
const Settings PRESET = {1, 1, 5, 6, 1, 1};

// The base of the tests that need a folder: googletest builds a new object for each of them, so
// they start with an empty folder and PRESET in the globals.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { set(PRESET); }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT may leave the folder without write permission.
        // TearDown still runs then, and before the members are destroyed, so the folder is
        // writable again by the time dir goes.
        chmod(dir.path.c_str(), 0700);
        set({0, 0, 1, 4, 0, 0, 0, 0, 0});   // the defaults, for the tests after this one
    }
    std::string cfg() const { return dir.file("mancala.cfg"); }
    // Has to stand before cwd: members are built in the order of declaration and destroyed in
    // reverse, so the folder exists when cwd takes its path and is still there when cwd goes.
    TempDir dir;
    WorkingDir cwd{dir.path};
};

// One file and the settings that loading it over PRESET should give. The expected values name only
// what matters: {1, 1, 3, 6, 1} leaves out the last four, which then become 1, 2, 1, 1 as in
// PRESET.
struct LoadCase {
    const char* name;
    const char* contents;   // null: no file at all
    Settings expected;
};

TEST_F(SettingsFile, ReadingOverridesTheSettingsKeyByKey)
{
    // One # and 510 letters make 511 bytes, so whatever is appended to this string starts exactly
    // at the reader's second piece.
    const std::string long_comment = "#" + std::string(510, 'x');        // exactly the 511-byte buffer
    // After 505 letters only 6 bytes of the buffer are left, so the first piece ends in "mancal"
    // and the key is split across two reads.
    const std::string long_junk = std::string(505, 'x') + "mancala_level=7\n";
    // The second piece begins with a complete key, so a reader that took each piece for a line of
    // its own would set level 9. The level has to stay 5.
    const std::string long_comment_line = long_comment + "mancala_level=9\n";
    const std::string commented_rules = "#" + std::string(510, 'c') + "mancala_game_rules=3\n";
    // The # and 3 * 511 - 1 letters are 1533 bytes, three full pieces, so the level's key opens
    // the fourth and is still part of the comment. The stones' key follows a real line end and
    // counts, which gives 5 and 7.
    const std::string comment_of_pieces = "#" + std::string(3 * 511 - 1, 'x') + "mancala_level=9\r\nmancala_init_stones=7\n";
    // Here the comment fills the buffer and its line end comes only with the next read. That must
    // end the comment without swallowing the line after it, so level 9 is taken.
    const std::string full_comment_then_key = long_comment + "\r\nmancala_level=9\n";
    // The value lies in the first piece and the tail runs beyond it. Level 3 must be kept, the
    // rest of the line skipped, and the stones' line after it read as usual.
    const std::string value_then_long_tail = "mancala_level=3 " + std::string(600, 'x') + "\nmancala_init_stones=7\n";
    // The key's 14 bytes, 400 spaces and the digit come to 415 bytes, so the 3 is within the first
    // 511 although the line goes on past them.
    const std::string value_in_the_buffer = "mancala_level=" + std::string(400, ' ') + "3" + std::string(200, ' ') + "\n";
    // 14 + 497 + 1 bytes: the 3 is byte 512, one past the buffer. The level becomes its default 1,
    // neither the 3 of the full number nor PRESET's 5.
    const std::string digits_past_the_buffer = "mancala_level=" + std::string(497, '0') + "3\n";   // 512 bytes
    // The buffer holds nothing but the key and spaces, as the digit is byte 615; the key still
    // counts as present, so the level goes to its default and is not left at 5.
    const std::string spaces_past_the_buffer = "mancala_level=" + std::string(600, ' ') + "3\n";
    // One zero fewer than in the string for byte 512, so the 3 is the last byte that fits and the
    // level is 3. The two together pin the limit from both sides.
    const std::string digits_up_to_the_buffer = "mancala_level=" + std::string(496, '0') + "3\n";   // 511 bytes
    // The rows start from PRESET, so a setting left alone and one put to its default can be told
    // apart: a level not mentioned stays 5, while mancala_level=14 gives 1. 4294967299 is 2^32 + 3
    // and would become a valid 3 if cut to 32 bits. The c_str() pointers stay good because the
    // strings above outlive the table.
    const LoadCase cases[] = {
        {"no file keeps everything", nullptr, PRESET},
        {"the writer's own file",
         "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n", {0, 0, 1, 4, 1}},
        {"any order, keys missing", "mancala_init_stones=8\nmancala_game_mode=2\n", {2, 1, 5, 8, 1}},
        {"a space before the = makes no match", "mancala_level =3\n", PRESET},
        {"a space after the = does no harm", "mancala_level= 3\n", {1, 1, 3, 6, 1}},
        {"a space before the key makes no match", " mancala_level=3\n", PRESET},
        {"keys in capitals", "MANCALA_LEVEL=3\nMancala_Game_Rules=0\n", {1, 0, 3, 6, 1}},
        {"digits followed by letters", "mancala_level=7abc\n", {1, 1, 7, 6, 1}},
        {"a sign is taken", "mancala_level=+8\n", {1, 1, 8, 6, 1}},
        {"letters only read as 0, in range for the mode", "mancala_game_mode=abc\n", {0, 1, 5, 6, 1}},
        {"letters only read as 0, out of range for the level", "mancala_level=abc\n", {1, 1, 1, 6, 1}},
        {"an empty value", "mancala_level=\nmancala_game_rules=\n", {1, 0, 1, 6, 1}},
        {"a comment line", "#mancala_level=3\n", PRESET},
        {"a comment only at the first character", " #x\nmancala_level=3\n", {1, 1, 3, 6, 1}},
        {"CR LF line ends", "mancala_level=3\r\nmancala_init_stones=7\r\n", {1, 1, 3, 7, 1}},
        {"no line end at the end of the file", "mancala_game_mode=2\nmancala_level=9", {2, 1, 9, 6, 1}},
        {"CR line ends, as old Macs wrote", "mancala_level=3\rmancala_init_stones=7\rmancala_game_mode=2",
         {2, 1, 3, 7, 1}},
        {"mixed line ends", "mancala_level=3\r\n\rmancala_init_stones=7\n\r\nMANCALA_GAME_RULES=0\r",
         {1, 0, 3, 7, 1}},
        {"the later of two lines wins", "mancala_level=3\nmancala_level=4\n", {1, 1, 4, 6, 1}},
        {"lines without = and unknown keys", "hello\nmancala_levels=3\nlevel=3\n=3\n", PRESET},
        {"a second = belongs to the value", "mancala_level==3\n", {1, 1, 1, 6, 1}},
        {"level 13, Max", "mancala_level=13\n", {1, 1, 13, 6, 1}},
        // Out of range: the setting's default.
        {"level 14", "mancala_level=14\n", {1, 1, 1, 6, 1}},
        {"level 0", "mancala_level=0\n", {1, 1, 1, 6, 1}},
        {"each setting just outside",
         "mancala_game_mode=3\nmancala_game_rules=4\nmancala_init_stones=9\n", {0, 0, 5, 4, 1}},
        {"each setting just below",
         "mancala_game_mode=-1\nmancala_game_rules=-1\nmancala_level=0\nmancala_init_stones=3\n", {0, 0, 1, 4, 1}},
        {"each setting at its limits",
         "mancala_game_mode=2\nmancala_game_rules=3\nmancala_level=13\nmancala_init_stones=8\n", {2, 3, 13, 8, 1}},
        {"a number beyond 32 bits does not wrap into range", "mancala_level=4294967299\n", {1, 1, 1, 6, 1}},
        {"a huge negative number", "mancala_init_stones=-99999999999999999999\n", {1, 1, 5, 4, 1}},
        {"an out-of-range line overrides an earlier good one", "mancala_level=7\nmancala_level=70\n", {1, 1, 1, 6, 1}},
        {"a good line after a bad one", "mancala_level=70\nmancala_level=7\n", {1, 1, 7, 6, 1}},
        // The aids' line, the fifth: read like the others, 0 outside 0..1.
        {"the aids turned off", "mancala_player_aids=0\n", {1, 1, 5, 6, 0}},
        {"the aids key in capitals", "MANCALA_PLAYER_AIDS=0\n", {1, 1, 5, 6, 0}},
        {"the later aids line wins", "mancala_player_aids=0\nmancala_player_aids=1\n", PRESET},
        {"aids 2 is off", "mancala_player_aids=2\n", {1, 1, 5, 6, 0}},
        {"aids -1 is off", "mancala_player_aids=-1\n", {1, 1, 5, 6, 0}},
        {"aids as letters are off", "mancala_player_aids=on\n", {1, 1, 5, 6, 0}},
        // The sound's line, the sixth: the same, 0 (off) outside 0..1.
        {"the sound turned off", "mancala_sound=0\n", {1, 1, 5, 6, 1, 0}},
        {"the sound key in capitals", "MANCALA_SOUND=0\n", {1, 1, 5, 6, 1, 0}},
        {"the later sound line wins", "mancala_sound=0\nmancala_sound=1\n", PRESET},
        {"sound 2 is off", "mancala_sound=2\n", {1, 1, 5, 6, 1, 0}},
        {"sound -1 is off", "mancala_sound=-1\n", {1, 1, 5, 6, 1, 0}},
        {"sound as letters is off", "mancala_sound=on\n", {1, 1, 5, 6, 1, 0}},
        {"the sound and the aids on one another's keys", "mancala_sound_aids=0\nmancala_player_sound=0\n", PRESET},
        {"the normal pace", "mancala_pace=0\n", {1, 1, 5, 6, 1, 1, 0}},
        {"the fast pace", "mancala_pace=1\n", {1, 1, 5, 6, 1, 1, 1}},
        {"pace 3 is normal", "mancala_pace=3\n", {1, 1, 5, 6, 1, 1, 0}},
        {"pace -1 is normal", "MANCALA_PACE=-1\n", {1, 1, 5, 6, 1, 1, 0}},
        {"South first", "mancala_first=0\n", {1, 1, 5, 6, 1, 1, 2, 0}},
        {"first 2 is South", "mancala_first=2\n", {1, 1, 5, 6, 1, 1, 2, 0}},
        {"no variety", "mancala_vary=0\n", {1, 1, 5, 6, 1, 1, 2, 1, 0}},
        {"variety 7 is none", "mancala_vary=7\n", {1, 1, 5, 6, 1, 1, 2, 1, 0}},
        {"the three later keys", "mancala_vary=0\nmancala_first=0\nmancala_pace=1\n", {1, 1, 5, 6, 1, 1, 1, 0, 0}},
        // A line is one line whatever its length.
        {"the tail of a long comment is no line", long_comment_line.c_str(), PRESET},
        {"no rules from the tail of a long comment", commented_rules.c_str(), PRESET},
        {"a comment of many buffers, then a key", comment_of_pieces.c_str(), {1, 1, 5, 7, 1}},
        {"a comment that fills the buffer, then its end and a key", full_comment_then_key.c_str(),
         {1, 1, 9, 6, 1}},
        {"a key cut by the buffer's end", long_junk.c_str(), PRESET},
        {"a value and a long tail", value_then_long_tail.c_str(), {1, 1, 3, 7, 1}},
        {"a value inside the buffer of a long line", value_in_the_buffer.c_str(), {1, 1, 3, 6, 1}},
        {"digits that run past the buffer are out of range", digits_past_the_buffer.c_str(), {1, 1, 1, 6, 1}},
        {"a value beyond the buffer is out of range", spaces_past_the_buffer.c_str(), {1, 1, 1, 6, 1}},
        {"digits that end with the buffer", digits_up_to_the_buffer.c_str(), {1, 1, 3, 6, 1}},
        // A UTF-8 byte-order mark, as some editors write, at the start only.
        {"a byte-order mark before the first key", "\xEF\xBB\xBFmancala_level=3\nmancala_init_stones=7\n",
         {1, 1, 3, 7, 1}},
        {"a byte-order mark before a comment", "\xEF\xBB\xBF#x\nmancala_level=3\n", {1, 1, 3, 6, 1}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", PRESET},
        {"a byte-order mark of a later line is part of its key", "mancala_level=3\n\xEF\xBB\xBFmancala_init_stones=7\n",
         {1, 1, 3, 6, 1}},
        {"the start of a mark only", "\xEF\xBBmancala_level=3\n", PRESET},
        {"a file shorter than a mark", "\xEF", PRESET},
    };
    // The cases share one folder, so the file and the globals are renewed for each. The check is
    // an EXPECT, which lets the remaining rows run after one fails.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the row with no contents would read the file of an earlier row. On the
        // first pass there is nothing to remove, and the result is ignored.
        remove("mancala.cfg");
        if (c.contents)
            write_file(cfg(), c.contents);
        set(PRESET);
        load_config();
        EXPECT_TRUE(same(current(), c.expected));
    }
}

TEST_F(SettingsFile, SavingWritesTheNineLinesAndReadsBackTheSame)
{
    // No single record differs from PRESET in all nine fields, but between them each setting gets
    // at least one value that PRESET does not have. A line that was not written or not read back
    // would therefore show.
    const Settings saved[] = {{2, 1, 10, 8, 1, 0, 0, 0, 0}, {0, 0, 1, 4, 0, 1, 1, 1, 1}, {1, 0, 7, 5, 1, 1, 2, 0, 1}};
    for (const Settings& s : saved) {
        set(s);
        // An ASSERT, as the checks below would only compare the leavings of an earlier save if
        // this one failed.
        ASSERT_EQ(save_config(), 0);
        // A save that succeeds must leave nothing under a temporary name beside the settings file.
        EXPECT_EQ(temporary_files(dir.path), "");
        set(PRESET);
        load_config();
        EXPECT_TRUE(same(current(), s));
    }
    // The file now holds the last record only. The first one, with its level 10, was a byte
    // longer, so an append or a rewrite without truncation would show here. The comparison also
    // fixes the order of the keys.
    EXPECT_EQ(read_file(cfg()),
              "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=7\nmancala_init_stones=5\n"
              "mancala_player_aids=1\nmancala_sound=1\nmancala_pace=2\nmancala_first=0\nmancala_vary=1\n");
}

TEST_F(SettingsFile, SavingOverAnOldFileKeepsItsPermissions)
{
    write_file(cfg(), "old\n");
    // Closed to group and others, so that a replacement made with wider default permissions would
    // be noticed.
    chmod(cfg().c_str(), 0600);
    ASSERT_EQ(save_config(), 0);
    struct stat st;
    ASSERT_EQ(stat(cfg().c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits together with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The mode would also be right if nothing had been written, so this shows that the save did
    // take place.
    EXPECT_NE(read_file(cfg()), "old\n");
}

// Runs save_config in a child process, optionally as the unprivileged user
// "nobody" (so that the kernel's own permission checks apply, not root's
// exemptions) or with a file size limit (a disk that takes no more bytes).
// Gives save_config's result, or -1 when the child could not be set up.
int save_in_child(bool as_nobody, bool full_disk)
{
    // Giving up root cannot be undone in the same process, and the size limit would hit the test's
    // own writes as well; in a child both end with it. The child also gets a copy of the globals,
    // so it saves what the caller set.
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group to this one.
        if (as_nobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        if (full_disk) {
            // The signal's default action would kill the child, which the parent would report as
            // -1 and not as a refused save.
            signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
            // With a limit of 0 a file can still be created, but not even its first byte can be
            // written, so the save fails after it has begun.
            struct rlimit limit = {0, 0};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(100);
        }
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // could print the test's output twice. The save's result travels as the exit status, where
        // 100 is kept for a failed set-up.
        _exit(save_config());
    }
    int status = 0;
    // The order matters: status means something only after waitpid has returned this child, and
    // its exit code only if the child exited by itself.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return -1;
    return WEXITSTATUS(status);
}

// Describes the state before a save that has to fail. Rows without an old file give a file_mode of
// 0, which is then not used.
struct RefusedCase {
    const char* name;
    bool old_file;        // an old settings file exists
    mode_t file_mode;     // its mode
    mode_t folder_mode;   // the folder's mode
    bool as_nobody;       // the folder (and the old file) belong to "nobody", who saves
    bool root_owns_file;  // ... except the old file, which is root's
    bool full_disk;
};

TEST_F(SettingsFile, AFailedSaveGivesOneAndLeavesTheOldFileAsItWas)
{
    // When the tests run as root, the kernel would normally let root write to a 0444 file or into
    // a 0555 folder. The rows named "as root" therefore expect save_config to refuse by the modes,
    // while the rows of a user meet the kernel's checks.
    const RefusedCase cases[] = {
        {"read-only file, as root", true, 0444, 0700, false, false, false},
        {"folder without write permission, no old file, as root", false, 0, 0555, false, false, false},
        {"folder without write permission, old file, as root", true, 0644, 0555, false, false, false},
        {"read-only file, as a user", true, 0444, 0700, true, false, false},
        {"someone else's file, as a user", true, 0644, 0700, true, true, false},
        {"folder without write permission, no old file, as a user", false, 0, 0555, true, false, false},
        {"folder without write permission, old file, as a user", true, 0644, 0555, true, false, false},
        {"full disk", true, 0644, 0700, false, false, true},
        {"full disk, no old file", false, 0, 0700, false, false, true},
    };
    // Level 3 and a comment line are nothing that the save of level 10 would write, so even a
    // partial rewrite changes the contents.
    const std::string old_contents = "mancala_level=3\n# kept as it was\n";
    const bool root = geteuid() == 0;
    set({2, 1, 10, 8, 1});
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.as_nobody && !root)
            continue;   // changing owners needs root
        // The row before may have left the folder at 0555, in which an ordinary user could not
        // remove or create the file.
        chmod(dir.path.c_str(), 0700);
        remove("mancala.cfg");
        if (c.old_file) {
            // Written before its mode is set, because a 0444 file would refuse this write to
            // anyone but root.
            write_file(cfg(), old_contents);
            chmod(cfg().c_str(), c.file_mode);
        }
        // Owners are set again for each row, also back to 0, as an earlier row may have given the
        // folder to 65534.
        if (root) {
            uid_t owner = c.as_nobody ? 65534 : 0;
            ASSERT_EQ(chown(dir.path.c_str(), owner, owner), 0);
            // With root_owns_file the folder is the user's but the file is not. The user could
            // replace it by way of the folder, yet the save is still expected to refuse.
            uid_t file_owner = c.root_owns_file ? 0 : owner;
            if (c.old_file) {
                ASSERT_EQ(chown(cfg().c_str(), file_owner, file_owner), 0);
            }
        }
        // Comes last, since a folder at 0555 would keep an ordinary user from putting the old file
        // in place.
        chmod(dir.path.c_str(), c.folder_mode);

        // Only these rows need a child; the others save with the identity the tests run under.
        if (c.as_nobody || c.full_disk)
            EXPECT_EQ(save_in_child(c.as_nobody, c.full_disk), 1);
        else
            EXPECT_EQ(save_config(), 1);

        chmod(dir.path.c_str(), 0700);
        // Works both ways: the old file is still there, and where there was none the failed save
        // has not left a new one.
        EXPECT_EQ(file_exists(cfg()), c.old_file);
        if (c.old_file) {
            EXPECT_EQ(read_file(cfg()), old_contents);
            struct stat st;
            ASSERT_EQ(stat(cfg().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.file_mode);
        }
        // Matters most for the full disk, where a temporary file can be created before the first
        // write fails.
        EXPECT_EQ(temporary_files(dir.path), "");
    }
    if (root) {
        ASSERT_EQ(chown(dir.path.c_str(), 0, 0), 0);
    }
}

// A link put under the temporary name that the save tries first, or another
// copy's file there, is passed by: the game writes under a name of its own,
// nothing is written through the link, and what stood there stays.
TEST_F(SettingsFile, SavingNeverWritesThroughWhatStandsUnderTheTemporaryName)
{
    const std::string victim = dir.file("victim");
    // Built from this process's id and the counter 0. It matches only while save_config runs in
    // this process, not in a child, and while no earlier save here has taken that name for good.
    const std::string first_name = cfg() + "." + std::to_string(getpid()) + "-0.tmp";
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "another's file");
        write_file(victim, "someone else's\n");
        // A mode unlike the usual 0644, so that a chmod that followed the link would show as well
        // as a write.
        chmod(victim.c_str(), 0640);
        // Removes the link itself and not its target. If the link of the first round stayed, the
        // write of the second round would go through it into the victim.
        remove(first_name.c_str());
        if (link) {
            ASSERT_EQ(symlink(victim.c_str(), first_name.c_str()), 0);
        } else {
            write_file(first_name, "another copy's, half written\n");
        }
        // An occupied name is no reason to fail: the save has to find another one and still give
        // 0.
        ASSERT_EQ(save_config(), 0);
        EXPECT_EQ(read_file(victim), "someone else's\n");
        struct stat st;
        ASSERT_EQ(stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // In the link's round this read follows the link, so getting the victim's text shows that
        // the link still stands and points where it did.
        EXPECT_EQ(read_file(first_name), link ? "someone else's\n" : "another copy's, half written\n");
        // The helper's list is empty while only the link is there; a regular file is named,
        // followed by a space. No second temporary name may appear in either round.
        EXPECT_EQ(temporary_files(dir.path), link ? "" : "mancala.cfg." + std::to_string(getpid()) + "-0.tmp ");
        // Nothing changes the globals after SetUp, so both rounds write PRESET's values.
        EXPECT_EQ(read_file(cfg()),
                  "mancala_game_mode=1\nmancala_game_rules=1\nmancala_level=5\nmancala_init_stones=6\n"
                  "mancala_player_aids=1\nmancala_sound=1\nmancala_pace=2\nmancala_first=1\nmancala_vary=1\n");
    }
    remove(first_name.c_str());
}

// Anything but a regular file under the settings' name is no settings file:
// start-up neither waits for a writer nor reads for ever.
TEST_F(SettingsFile, OnlyARegularFileIsRead)
{
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They return the
        // system call's result, 0 on success.
        int (*make)(const char* path);
    } cases[] = {
        {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
        {"a link to /dev/zero", [](const char* path) { return symlink("/dev/zero", path); }},
        {"a folder", [](const char* path) { return mkdir(path, 0755); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These calls fail when the name is already taken, so the previous row's object must be
        // gone by now.
        ASSERT_EQ(c.make("mancala.cfg"), 0);
        set(PRESET);
        // The kinds go wrong in different ways: opening a FIFO for reading normally blocks until a
        // writer comes, and /dev/zero never ends. A mistake here would show as a test that hangs.
        load_config();
        EXPECT_TRUE(same(current(), PRESET));
        ASSERT_EQ(system("rm -rf mancala.cfg"), 0);
    }
}

TEST_F(SettingsFile, ASettingsFileThatIsAFolderCannotBeReplaced)
{
    ASSERT_EQ(mkdir("mancala.cfg", 0755), 0);
    EXPECT_EQ(save_config(), 1);
    EXPECT_EQ(temporary_files(dir.path), "");
    // The globals still hold PRESET from SetUp, since the refused save must not alter them and a
    // folder gives the load nothing to read.
    load_config();
    EXPECT_TRUE(same(current(), PRESET));
}

TEST_F(SettingsFile, TheUserCanSaveInTheirOwnFolder)
{
    // The checks above refuse for the right reasons: a user's writable folder
    // and file are saved to.
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    write_file(cfg(), "old\n");
    ASSERT_EQ(chown(dir.path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(cfg().c_str(), 65534, 65534), 0);
    set({2, 0, 4, 7, 0});
    // The child saves the values set just above, which it received with the fork. The parent then
    // goes back to PRESET, so what it loads can only have come through the file.
    EXPECT_EQ(save_in_child(true, false), 0);
    set(PRESET);
    load_config();
    // The parentheses around Settings{...} are needed: the preprocessor does not treat braces as
    // grouping and would split the macro's argument at the commas.
    EXPECT_TRUE(same(current(), (Settings{2, 0, 4, 7, 0})));
    ASSERT_EQ(chown(dir.path.c_str(), 0, 0), 0);
}

// Random files, some made of random bytes, some of pieces of real lines:
// reading never crashes and never lets a value outside its range through.
TEST_F(SettingsFile, RandomFilesNeverBringAnOutOfRangeValue)
{
    // Two of these in a row already exceed the 511-byte buffer, so long lines turn up by chance
    // too. It is static, and the pointer in the table stays good.
    static const std::string long_run(300, 'y');
    // The numbers lie inside, just outside and far outside the ranges: 2147483648 is one more than
    // a 32-bit int holds, and the twenty nines do not fit in 64 bits.
    const char* pieces[] = {
        "mancala_game_mode=", "mancala_game_rules=", "mancala_level=", "MANCALA_INIT_STONES=",
        "mancala_init_stones=", "mancala_player_aids=", "mancala_sound=", "=", "#", " ", "\r", "\n", "\r\n", "-", "+", "0", "1", "7", "9",
        "11", "-3", "2147483648", "99999999999999999999", "x", long_run.c_str(),
    };
    // The seed is fixed and the standard defines this generator's sequence, so a failing round
    // comes back with the same file on the next run.
    std::mt19937 random(20240521);
    int changed = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string contents;
        // From 0 to 1399, so empty files occur as well. The last piece may overshoot the length,
        // by 299 bytes at most with the long run.
        int length = int(random() % 1400);
        bool bytes_only = round % 3 == 0;
        while (int(contents.size()) < length) {
            // In two rounds of three, a quarter of the additions are still single random bytes,
            // which breaks up keys and values that would otherwise be well formed.
            if (bytes_only || random() % 4 == 0)
                contents += char(random() % 256);
            else
                contents += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        write_file(cfg(), contents);
        set(PRESET);
        load_config();
        ASSERT_TRUE(all_in_range()) << "round " << round;
        changed += !same(current(), PRESET);
    }
    // Without a lower bound the test would pass even if no file were ever read. The count comes
    // mainly from the 1000 rounds with pieces, as random bytes hardly ever spell a key.
    EXPECT_GT(changed, 300);   // the file did reach the settings
}

// Stands outside the fixture, so it makes its own folder and puts the defaults back itself at the
// end.
TEST(LoadSettingsAndNewGame, SetsTheDefaultsThenTheFileThenANewGame)
{
    open_test_screen();
    TempDir dir;
    WorkingDir cwd(dir.path);
    struct Case {
        const char* contents;   // null: no file
        Settings expected;
    };
    // The expected rows spell out all nine values, because fields left out would take PRESET's and
    // not the defaults. The first row uses the constants and the others plain numbers, so a
    // changed default shows. A stones value of 12 falls back to 4.
    const Case cases[] = {
        {nullptr,
         {GAME_MODE_DEFAULT, GAME_RULES_DEFAULT, LEVEL_DEFAULT, INIT_STONES_DEFAULT, PLAYER_AIDS_DEFAULT, SOUND_DEFAULT,
          PACE_DEFAULT, FIRST_DEFAULT, VARY_DEFAULT}},
        {"mancala_init_stones=6\nmancala_level=3\n", {0, 0, 3, 6, 0, 0, 0, 0, 0}},
        {"mancala_game_mode=2\nmancala_init_stones=12\n", {2, 0, 1, 4, 0, 0, 0, 0, 0}},
        // An older game's four lines: the aids and the sound stay off.
        {"mancala_game_mode=1\nmancala_game_rules=1\nmancala_level=2\nmancala_init_stones=5\n", {1, 1, 2, 5, 0, 0, 0, 0, 0}},
        {"mancala_player_aids=1\n", {0, 0, 1, 4, 1, 0, 0, 0, 0}},
        {"mancala_sound=1\n", {0, 0, 1, 4, 0, 1, 0, 0, 0}},
        {"mancala_pace=2\nmancala_first=1\nmancala_vary=1\n", {0, 0, 1, 4, 0, 0, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "no file");
        remove("mancala.cfg");
        if (c.contents)
            write_file(dir.file("mancala.cfg"), c.contents);
        set({2, 1, 9, 8, 1, 1});
        // Stale values that the call has to replace, so that a field it forgot to reset would be
        // caught by the checks below.
        game.frame_colour = 123;
        game.screenshot_requested = 1;
        game.white = 0;
        game.to_move = NORTH;
        game.game_over = GAME_OVER;
        game.pits[3] = 0;
        load_settings_and_new_game();
        EXPECT_TRUE(same(current(), c.expected));
        EXPECT_EQ(game.white, map_rgb(255, 255, 255));
        // The stale value was 0, so the comparison above would prove nothing if map_rgb gave 0 for
        // white.
        EXPECT_NE(game.white, 0u);
        EXPECT_EQ(game.frame_colour, 0u);
        EXPECT_EQ(game.screenshot_requested, 0);
        EXPECT_EQ(game.to_move, c.expected.first ? NORTH : SOUTH);   // the side the file says starts
        EXPECT_EQ(game.game_over, GAME_PLAYING);
        // The pits must be filled after the file is read: with mancala_init_stones=6 they hold 6,
        // neither the default 4 nor the 8 set before.
        for (int p = 0; p < PIT_COUNT; ++p)
            EXPECT_EQ(game.pits[p], c.expected.stones);
    }
    set({0, 0, 1, 4, 0, 0, 0, 0, 0});
}

}  // namespace
