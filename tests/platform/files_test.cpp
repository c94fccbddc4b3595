// The files the game reads and writes: only regular files are read, and
// their opening never waits; a file is written under a name of its own, never
// through a link or into another's file, and renamed into place whole; what
// a write cut short left is removed at start-up, and nothing else; a picture
// is decoded only when its bytes are a whole PNG of a usable size.
#include "platform/files.h"
#include "platform/pictures.h"
#include "png/png_files.h"
#include "support/png_chunks.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets a new fixture object, and with it a folder of its own. dir stands first because
// regular and link are initialised from it, in order of declaration. link is just a name at first:
// a test that wants something there makes it, while regular exists with one line before the test
// body runs.
struct Files : ::testing::Test {
    TempDir dir;
    std::string regular = dir.file("regular.txt");
    std::string link = dir.file("link");
    void SetUp() override { write_file(regular, "one line\n"); }
};

// What open_regular_file gives for each kind of name: the file's first line,
// or "missing".
std::string read_first_line(const std::string& path)
{
    // A refused open comes back as null, which the table below writes as "missing".
    FILE* file = open_regular_file(path.c_str(), "r");
    if (!file)
        return "missing";
    char line[64] = "";
    // An empty file gives "" here, which keeps it apart from a refused one. fgets keeps the
    // newline, so the expected texts end in one.
    if (!fgets(line, sizeof line, file))
        line[0] = '\0';
    fclose(file);
    return line;
}

TEST_F(Files, OnlyRegularFilesAreReadAndNoOpenWaits)
{
    // Every name is made before the first read, so each case differs only in what stands under it.
    ASSERT_EQ(symlink(regular.c_str(), link.c_str()), 0);
    const std::string fifo = dir.file("fifo"), to_zero = dir.file("zero"), folder = dir.file("folder"),
                      dangling = dir.file("dangling");
    // Nobody opens this FIFO for writing, so a plain blocking open would hang the whole test
    // instead of failing one line of it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", to_zero.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The target is never created: the link itself exists, but following it finds nothing.
    ASSERT_EQ(symlink(dir.file("nothing").c_str(), dangling.c_str()), 0);
    const struct {
        std::string path, first_line;
    } cases[] = {
        {regular, "one line\n"},
        {link, "one line\n"},   // a link to a regular file is followed
        {fifo, "missing"},      // would wait for a writer
        {to_zero, "missing"},   // would never end
        {folder, "missing"},
        {dangling, "missing"},
        {dir.file("nothing"), "missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_first_line(c.path), c.first_line) << c.path;
}

// The temporary name a save of this process tries n-th.
std::string temporary_name(const std::string& path, int n)
{
    // Must match the name start_replacing builds: for process 1234, the first try at "settings" is
    // "settings.1234-0.tmp". The process number keeps two running copies apart, and n counts on
    // from 0 past names already taken.
    return path + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
}

TEST_F(Files, AReplacementIsWrittenUnderANameOfItsOwnAndLandsWhole)
{
    // 0600 differs from the 0644 asked for below, so the final mode tells which of the two was
    // used.
    ASSERT_EQ(chmod(regular.c_str(), 0600), 0);
    ReplacingFile replacing;
    FILE* file = start_replacing(&replacing, regular.c_str(), 0644);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(replacing.temporary, temporary_name(regular, 0));
    fputs("fresh\n", file);
    // This reads the target and not the temporary file, so it holds whether or not the new text
    // has left stdio's buffer yet.
    EXPECT_EQ(read_file(regular), "one line\n") << "the old file stays until the new one is whole";
    ASSERT_EQ(finish_replacing(&replacing, true), 0);
    EXPECT_EQ(read_file(regular), "fresh\n");
    struct stat st;
    // lstat describes the name itself, so a link left in its place would not pass for the file it
    // leads to.
    ASSERT_EQ(lstat(regular.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the old file's mode";
    // The rename moved the temporary file onto the target, so its own name must be gone.
    EXPECT_FALSE(file_exists(temporary_name(regular, 0)));
}

// Names taken by others (a link to a victim, a file another copy is writing)
// are skipped, and neither followed nor removed.
TEST_F(Files, AReplacementNeverTakesANameThatIsThereAlready)
{
    const std::string victim = dir.file("victim"), path = dir.file("settings");
    write_file(victim, "the victim\n");
    // Try 0 is a link and try 1 a regular file, so the first free name is number 2. Opening try 0
    // without insisting on a new file would write into the victim.
    ASSERT_EQ(symlink(victim.c_str(), temporary_name(path, 0).c_str()), 0);
    write_file(temporary_name(path, 1), "another's, half written");
    ReplacingFile replacing;
    FILE* file = start_replacing(&replacing, path.c_str(), 0644);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(replacing.temporary, temporary_name(path, 2));
    fputs("mine\n", file);
    ASSERT_EQ(finish_replacing(&replacing, true), 0);
    EXPECT_EQ(read_file(path), "mine\n");
    EXPECT_EQ(read_file(victim), "the victim\n");
    // Reading this name goes through the link, so the victim's text shows both that the link is
    // still there and that its target is unchanged.
    EXPECT_EQ(read_file(temporary_name(path, 0)), "the victim\n") << "the link stays";
    EXPECT_EQ(read_file(temporary_name(path, 1)), "another's, half written");
    EXPECT_FALSE(file_exists(temporary_name(path, 2)));
}

// The mode a replacement lands with, by what stood under the name before:
// the old file's own only for a regular file of the player's; otherwise the
// caller's under the umask, never writable by others, and never the mode of
// whatever a link leads to.
TEST_F(Files, AReplacementTakesTheOldModeOnlyFromThePlayersOwnRegularFile)
{
    const std::string own = dir.file("own"), path = dir.file("saved");
    const struct {
        const char* name;
        // Null leaves nothing at path. Otherwise path already holds a regular file when this runs,
        // and a nonzero result means that one of its calls failed.
        int (*make)(const std::string& path, const std::string& own);   // what stands at path
        // Where the old mode does not count, expected is asked without the umask's bits and
        // without 022: 0644 under 077 gives 0600, and 0666 under 0 gives 0644.
        mode_t asked, umask, expected;
        bool needs_root = false;   // giving a file away needs root
    } cases[] = {
        {"nothing there", nullptr, 0644, 0, 0644},
        {"nothing there, under umask 077", nullptr, 0644, 077, 0600},
        {"nothing there, others' writing asked for", nullptr, 0666, 0, 0644},
        {"the player's file of 0600", [](const std::string& p, const std::string&) { return chmod(p.c_str(), 0600); },
         0644, 022, 0600},
        {"the player's file of 0664, umask or not", [](const std::string& p, const std::string&) {
             // Applying umask 077 would turn 0664 into 0600, and barring others' writing would
             // give 0644. Expecting 0664 shows that the player's own mode is kept as it was.
             return chmod(p.c_str(), 0664);
         }, 0644, 077, 0664},
        {"a link to /dev/null", [](const std::string& p, const std::string&) {
             return unlink(p.c_str()) | symlink("/dev/null", p.c_str());
         }, 0644, 0, 0644},
        {"a link to the player's file of 0600", [](const std::string& p, const std::string& o) {
             // own is 0600, so a mode looked up through the link would show as 0600 instead of the
             // 0644 asked for.
             return unlink(p.c_str()) | chmod(o.c_str(), 0600) | symlink(o.c_str(), p.c_str());
         }, 0644, 0, 0644},
        {"a FIFO of 0666", [](const std::string& p, const std::string&) {
             return unlink(p.c_str()) | mkfifo(p.c_str(), 0666) | chmod(p.c_str(), 0666);
         }, 0644, 0, 0644},
        {"someone else's file of 0666", [](const std::string& p, const std::string&) {
             // Root runs this case, so a file handed to user 65534 is no longer the running user's
             // and its 0666 must not be carried over.
             return chmod(p.c_str(), 0666) | chown(p.c_str(), 65534, 65534);
         }, 0644, 0, 0644, true},
    };
    // The umask belongs to the whole process. It stays 0 between cases so that the files made here
    // get their modes unmasked, and the old value is put back at the end.
    const mode_t umask_before = umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && geteuid() != 0)
            continue;
        write_file(own, "own\n");
        // Clears what the last case left; the result is ignored because the first case finds
        // nothing to remove.
        unlink(path.c_str());
        if (c.make) {
            write_file(path, "old\n");
            ASSERT_EQ(c.make(path, own), 0);
        }
        // The case's umask covers just the call that creates the temporary file.
        umask(c.umask);
        ReplacingFile replacing;
        FILE* file = start_replacing(&replacing, path.c_str(), c.asked);
        umask(0);
        ASSERT_NE(file, nullptr);
        fputs("new\n", file);
        ASSERT_EQ(finish_replacing(&replacing, true), 0);
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // 07777 takes in the set-id and sticky bits too, so a stray one would fail the comparison.
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        EXPECT_EQ(read_file(own), "own\n") << "nothing written through a link";
    }
    umask(umask_before);
}

TEST_F(Files, AReplacementThatFailsLeavesTheOldFileAndNoTemporaryOne)
{
    ReplacingFile replacing;
    ASSERT_NE(start_replacing(&replacing, regular.c_str(), 0644), nullptr);
    fputs("half", replacing.file);
    // false gives the new text up: the result is 1 even though nothing went wrong in writing.
    EXPECT_EQ(finish_replacing(&replacing, false), 1);
    EXPECT_EQ(read_file(regular), "one line\n");
    EXPECT_FALSE(file_exists(temporary_name(regular, 0)));
    EXPECT_EQ(start_replacing(&replacing, dir.file("no/such/folder").c_str(), 0644), nullptr);
    // After a failed start, finishing reports 1 even when told that all went well, so a caller can
    // pass through it on either path.
    EXPECT_EQ(finish_replacing(&replacing, true), 1);
}

// ---- Leftovers -----------------------------------------------------------------

// A process that runs while the object lives: a child that has started
// replacing path, written into it, and waits, as a copy of the game would
// in the middle of a save.
struct WritingChild {
    pid_t pid = -1;
    int hold[2] = {-1, -1};   // the child waits until this pipe closes
    explicit WritingChild(const std::string& path)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(hold) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(hold[1]);
            ReplacingFile replacing;
            FILE* file = start_replacing(&replacing, path.c_str(), 0644);
            const bool written = file && fputs("half a save", file) >= 0 && fflush(file) == 0;
            if (write(ready[1], written ? "y" : "n", 1) != 1)
                _exit(1);
            char c;
            (void)read(hold[0], &c, 1);
            _exit(0);
        }
        close(ready[1]);
        char answer = 'n';
        if (pid < 0 || read(ready[0], &answer, 1) != 1 || answer != 'y')
            pid = -1;
        close(ready[0]);
        close(hold[0]);
    }
    // Lets the child end, and reaps it.
    void end()
    {
        if (hold[1] >= 0)
            close(hold[1]);
        hold[1] = -1;
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    ~WritingChild() { end(); }
};

std::string temporary_of(const std::string& path, long pid, int n)
{
    return path + "." + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

// A write killed midway leaves its temporary files (about 40 KB for a
// screenshot); at start-up those of a process that no longer runs go, for
// each name the game saves under, in its own folder.
TEST_F(Files, TheLeftoversOfAKilledWriteAreRemoved)
{
    ASSERT_EQ(mkdir(dir.file("scr").c_str(), 0755), 0);
    const std::string settings = dir.file("settings"), shot = dir.file("scr/shot.png");
    const int killed = killed_while_writing({settings, shot, settings}, 40000);
    ASSERT_GT(killed, 0);
    const std::string left[] = {temporary_of(settings, killed, 0), temporary_of(settings, killed, 1),
                                temporary_of(shot, killed, 0)};
    for (const std::string& path : left)
        ASSERT_EQ(read_file(path).size(), 40000u) << path;
    write_file(settings, "the settings\n");
    EXPECT_EQ(remove_leftovers(settings.c_str()), 2);
    EXPECT_FALSE(file_exists(left[0]));
    EXPECT_FALSE(file_exists(left[1]));
    EXPECT_TRUE(file_exists(left[2])) << "another name's";
    EXPECT_EQ(read_file(settings), "the settings\n");
    EXPECT_EQ(remove_leftovers(shot.c_str()), 1);
    EXPECT_FALSE(file_exists(left[2]));
    EXPECT_EQ(remove_leftovers(shot.c_str()), 0);
    EXPECT_EQ(remove_leftovers(dir.file("no/such/folder/file").c_str()), 0);
}

// The temporary file of a process that runs stays, whatever it holds, until
// that process has gone; one of this process's own number is left over
// (start-up has written nothing yet), and so is one of a number no process
// has.
TEST_F(Files, ATemporaryFileStaysWhileItsProcessRuns)
{
    const std::string path = dir.file("settings");
    WritingChild writing(path);
    ASSERT_GT(writing.pid, 0);
    const std::string theirs = temporary_of(path, writing.pid, 0), own = temporary_of(path, getpid(), 0),
                      first = temporary_of(path, 1, 0);
    write_file(own, "an earlier run's of the same number");
    write_file(first, "the first process's, which runs");
    EXPECT_EQ(remove_leftovers(path.c_str()), 1);
    EXPECT_EQ(read_file(theirs), "half a save");
    EXPECT_FALSE(file_exists(own));
    EXPECT_TRUE(file_exists(first));
    writing.end();
    EXPECT_EQ(remove_leftovers(path.c_str()), 1);
    EXPECT_FALSE(file_exists(theirs));
    EXPECT_TRUE(file_exists(first));
}

// Only the names the writer gives, as the player's own regular files: a
// link, a folder, a FIFO, someone else's file and every other shape of name
// stay, even of a process that has gone, and nothing a link leads to is
// touched.
TEST_F(Files, NothingButTheWritersOwnTemporaryFilesIsRemoved)
{
    const std::string path = dir.file("settings"), victim = dir.file("victim");
    write_file(victim, "the victim\n");
    const int gone = killed_while_writing({}, 0);
    ASSERT_GT(gone, 0);
    const std::string g = std::to_string(gone);
    const char* const regular_names[] = {
        ".-0.tmp", ".0-0.tmp", ".%-0.tmp.x", ".%-0.tmp~", ".%-0.TMP", ".%-0", ".%.tmp", ".%-00.tmp", ".%-01.tmp",
        ".%-100.tmp", ".%--1.tmp", ".%-+1.tmp", ".0%-0.tmp", ".+%-0.tmp", ".-%-0.tmp", ". %-0.tmp", ".%x-0.tmp",
        ".99999999999999999999-0.tmp", "x.%-0.tmp", "%-0.tmp",
    };
    std::vector<std::string> kept;
    for (const char* name : regular_names) {
        std::string shape = name;
        if (const size_t at = shape.find('%'); at != std::string::npos)
            shape.replace(at, 1, g);
        kept.push_back(path + shape);
        write_file(kept.back(), "another shape");
    }
    kept.push_back(dir.file("other.txt") + "." + g + "-0.tmp");
    write_file(kept.back(), "another file's");
    kept.push_back(temporary_of(path, gone, 0));
    ASSERT_EQ(symlink(victim.c_str(), kept.back().c_str()), 0);
    kept.push_back(temporary_of(path, gone, 1));
    ASSERT_EQ(mkdir(kept.back().c_str(), 0755), 0);
    kept.push_back(temporary_of(path, gone, 2));
    ASSERT_EQ(mkfifo(kept.back().c_str(), 0644), 0);
    if (geteuid() == 0) {
        kept.push_back(temporary_of(path, gone, 3));
        write_file(kept.back(), "nobody's");
        ASSERT_EQ(chown(kept.back().c_str(), 65534, 65534), 0);
    }
    const std::string removed = temporary_of(path, gone, 99);
    write_file(removed, "the last name the writer tries");
    EXPECT_EQ(remove_leftovers(path.c_str()), 1);
    EXPECT_FALSE(file_exists(removed));
    for (const std::string& name : kept) {
        struct stat st;
        EXPECT_EQ(lstat(name.c_str(), &st), 0) << name;
    }
    EXPECT_EQ(read_file(victim), "the victim\n");
}

// ---- Pictures ----------------------------------------------------------------

struct Surface {
    // Owned by this holder and freed when it goes out of scope, also when an ASSERT leaves the
    // test early. A copy would free the same surface twice.
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() { SDL_FreeSurface(s); }
};

// A whole small PNG, then bytes spoilt in each way the check refuses.
TEST(Pictures, OnlyWholePngsOfAUsableSizeAreDecoded)
{
    const std::string good = zero_png(3, 2);
    std::string bad_crc = good;
    // The IEND chunk is the last 12 bytes, so the 13th from the end is the last byte of the CRC
    // before it. Flipping one bit is enough.
    bad_crc[bad_crc.size() - 13] ^= 1;   // the IDAT's CRC
    std::string bad_header_crc = good;
    // 8 bytes of signature, 8 of length and type and 13 of header data put the first byte of the
    // IHDR's CRC at index 29.
    bad_header_crc[8 + 8 + 13] ^= 1;
    const std::string ihdr = png_ihdr(3, 2);
    // Everything behind the header, to be put after headers of other sizes. The pixel data then no
    // longer fit the size declared, and the 1024 x 1024 case shows that the check accepts that.
    const std::string after_ihdr = good.substr(8 + ihdr.size());
    // Two rows, each a filter byte and three pixels of 4 bytes: 2 * 13 = 26 bytes before
    // compression.
    const std::string idat = png_chunk("IDAT", zlib_zeros(2 * (1 + 3 * 4)));
    const std::string trns = png_chunk("tRNS", std::string(6, '\0'));
    const struct {
        const char* name;
        std::string bytes;
        // The longest side allowed, itself included: 1024 passes under PICTURE_MAX_SIDE and 1025
        // does not, in either direction.
        int max_side;
        bool usable;
    } cases[] = {
        {"a whole PNG", good, PICTURE_MAX_SIDE, true},
        {"a GIF", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x00;", 26),
         PICTURE_MAX_SIDE, false},
        {"an XPM", "/* XPM */\nstatic char *x[] = {\n\"1 1 1 1\",\n\"a c #000000\",\n\"a\"};\n",
         PICTURE_MAX_SIDE, false},
        {"nothing", "", PICTURE_MAX_SIDE, false},
        {"the signature alone", png_signature(), PICTURE_MAX_SIDE, false},
        {"cut in its IDAT", good.substr(0, good.size() - 20), PICTURE_MAX_SIDE, false},
        {"cut before its IEND", good.substr(0, good.size() - 12), PICTURE_MAX_SIDE, false},
        {"ending after a tRNS", png_signature() + png_ihdr(4, 4, 8, 2) + trns, PICTURE_MAX_SIDE, false},
        {"a wrong CRC", bad_crc, PICTURE_MAX_SIDE, false},
        {"a wrong CRC in its IHDR", bad_header_crc, PICTURE_MAX_SIDE, false},
        {"no IHDR first", png_signature() + idat + ihdr + png_chunk("IEND", ""), PICTURE_MAX_SIDE, false},
        {"a chunk longer than a PNG chunk may be",
         png_signature() + ihdr + "\xff\xff\xff\xf0IDAT" + std::string(64, '\0'), PICTURE_MAX_SIDE, false},
        {"1024 x 1024", png_signature() + png_ihdr(1024, 1024) + after_ihdr, PICTURE_MAX_SIDE, true},
        {"1025 wide", png_signature() + png_ihdr(1025, 1) + after_ihdr, PICTURE_MAX_SIDE, false},
        {"1025 high", png_signature() + png_ihdr(1, 1025) + after_ihdr, PICTURE_MAX_SIDE, false},
        {"no pixels", png_signature() + png_ihdr(0, 1) + after_ihdr, PICTURE_MAX_SIDE, false},
        {"16383 x 32772", png_signature() + png_ihdr(16383, 32772) + after_ihdr, PICTURE_MAX_SIDE, false},
        {"an icon of 256 x 256", zero_png(256, 256), ICON_MAX_SIDE, true},
        {"an icon of 4000 x 4000", zero_png(4000, 4000), ICON_MAX_SIDE, false},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(picture_bytes_usable(bytes, c.bytes.size(), c.max_side), c.usable) << c.name;
        // The decoder must refuse whatever the check refuses. Usable cases are not decoded here,
        // since some have a header that does not match their pixels.
        if (!c.usable) {
            EXPECT_EQ(decode_picture(bytes, c.bytes.size(), c.max_side), nullptr) << c.name;
        }
    }
    // The unspoilt PNG is decoded for real, so the refusals above cannot come from a decoder that
    // refuses everything.
    Surface decoded(decode_picture(reinterpret_cast<const uint8_t*>(good.data()), good.size(),
                                   PICTURE_MAX_SIDE));
    ASSERT_NE(decoded.s, nullptr);
    EXPECT_EQ(decoded.s->w, 3);
    EXPECT_EQ(decoded.s->h, 2);
    EXPECT_EQ(decoded.s->format->BitsPerPixel, 32);
}

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Palette pictures whose palettes are shorter than 256 colours, their pixels
// within the palette or past it: the picture the game blits holds a colour
// for every index a pixel may have, those past the palette black, so that
// no blit reads past its colour map (the classic SDL 1.2 sizes the map by
// the palette's count), and the picture shows its own colours and black.
TEST(Pictures, APaletteHoldsAColourForEveryIndex)
{
    std::string every_index, first_two;
    for (int i = 0; i < 256; ++i) {
        every_index += char(i);
        first_two += char(i % 2);
    }
    std::string full;
    for (int i = 0; i < 256; ++i)
        full += {char(i), char(255 - i), char(i / 2)};
    const struct {
        const char* name;
        std::string plte, indices;
    } cases[] = {
        {"one colour, every index", "\xc8\x64\x32", every_index},
        {"two colours, every index", std::string("\xff\0\0\0\xff\0", 6), every_index},
        {"two colours, the pixels within them", std::string("\xff\0\0\0\xff\0", 6), first_two},
        {"all 256 colours", full, every_index},
    };
    open_test_screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = palette_png(16, 16, c.plte, c.indices);
        Surface picture(decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), PICTURE_MAX_SIDE));
        ASSERT_NE(picture.s, nullptr);
        ASSERT_EQ(picture.s->format->BitsPerPixel, 8);
        const int plte_colours = int(c.plte.size() / 3);
        const auto colour = [&](int i) {
            const auto* p = reinterpret_cast<const uint8_t*>(c.plte.data()) + 3 * i;
            return i < plte_colours ? rgb(p[0], p[1], p[2]) : 0;
        };
        Surface shown(SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xFF, 0xFF00, 0xFF0000, 0));
        ASSERT_NE(shown.s, nullptr);
        ASSERT_EQ(SDL_BlitSurface(picture.s, nullptr, shown.s, nullptr), 0);
        for (int p = 0; p < 256; ++p) {
            const auto* q = static_cast<const uint8_t*>(shown.s->pixels) + p / 16 * shown.s->pitch + 4 * (p % 16);
            EXPECT_EQ(rgb(q[0], q[1], q[2]), colour(uint8_t(c.indices[p]))) << "pixel " << p;
        }
        const SDL_Palette* palette = picture.s->format->palette;
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->ncolors, 256);
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& entry = palette->colors[i];
            EXPECT_EQ(rgb(entry.r, entry.g, entry.b), colour(i)) << "entry " << i;
        }
    }
}

TEST_F(Files, PicturesComeOnlyFromRegularFilesOfPngs)
{
    // The FIFO and the padded file carry a .png name, so the name alone must not get them
    // accepted.
    const std::string png = dir.file("picture.png"), bmp = dir.file("picture.bmp"),
                      fifo = dir.file("fifo.png"), padded = dir.file("padded.png");
    ASSERT_TRUE(write_solid_png(png, 4, 3, 10, 20, 30));
    // A BMP that SDL itself writes is a sound picture, so its refusal is down to its format and
    // not to damage.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(SDL_SaveBMP(picture, bmp.c_str()), 0);
    SDL_FreeSurface(picture);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A whole PNG with more bytes after its end than any picture needs.
    write_file(padded, read_file(png) + std::string(PICTURE_MAX_BYTES, '\0'));
    Surface loaded(load_picture(png.c_str()));
    ASSERT_NE(loaded.s, nullptr);
    EXPECT_EQ(loaded.s->w, 4);
    EXPECT_EQ(loaded.s->h, 3);
    // regular is plain text, and padded is over PICTURE_MAX_BYTES by the length of the PNG at its
    // start.
    for (const std::string& refused : {bmp, fifo, padded, regular, dir.file("nothing.png")})
        EXPECT_EQ(load_picture(refused.c_str()), nullptr) << refused;
}

}  // namespace
