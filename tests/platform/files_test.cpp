// The files the game reads and writes: only regular files are read, and
// their opening never waits; new files are made only under a name that is
// the game's own, never through a link or into an existing file.
#include "platform/platform.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    FILE* file = open_regular_file(path.c_str(), "r");
    if (!file)
        return "missing";
    char line[64] = "";
    if (!fgets(line, sizeof line, file))
        line[0] = '\0';
    fclose(file);
    return line;
}

TEST_F(Files, OnlyRegularFilesAreReadAndNoOpenWaits)
{
    ASSERT_EQ(symlink(regular.c_str(), link.c_str()), 0);
    const std::string fifo = dir.file("fifo"), to_zero = dir.file("zero"), folder = dir.file("folder"),
                      dangling = dir.file("dangling");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", to_zero.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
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

TEST_F(Files, ANewFileNeverWritesThroughALinkOrIntoAnOldFile)
{
    const std::string name = dir.file("new.tmp");
    // A link under the name points at a victim; then an old file stands there.
    ASSERT_EQ(symlink(regular.c_str(), name.c_str()), 0);
    for (int round = 0; round < 2; ++round) {
        FILE* file = create_new_file(name.c_str(), 0600);
        ASSERT_NE(file, nullptr) << "round " << round;
        fputs("fresh\n", file);
        ASSERT_EQ(fclose(file), 0);
        struct stat st;
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "round " << round;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "round " << round;
        EXPECT_EQ(read_file(name), "fresh\n");
    }
    EXPECT_EQ(read_file(regular), "one line\n") << "the link's target is left alone";
}

TEST_F(Files, ANewFileCannotBeMadeWhereTheFolderIsMissing)
{
    EXPECT_EQ(create_new_file(dir.file("no/such/folder.tmp").c_str(), 0644), nullptr);
}

TEST_F(Files, PicturesComeOnlyFromRegularFiles)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(picture, nullptr);
    const std::string bmp = dir.file("picture.bmp"), fifo = dir.file("fifo.png");
    ASSERT_EQ(SDL_SaveBMP(picture, bmp.c_str()), 0);
    SDL_FreeSurface(picture);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    SDL_Surface* loaded = load_picture(bmp.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 4);
    EXPECT_EQ(loaded->h, 3);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(load_picture(fifo.c_str()), nullptr);
    EXPECT_EQ(load_picture(regular.c_str()), nullptr) << "not a picture";
    EXPECT_EQ(load_picture(dir.file("nothing.png").c_str()), nullptr);
}

}  // namespace
