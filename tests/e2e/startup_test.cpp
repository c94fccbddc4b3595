// Start-up and shutdown of the real program: the symbol that the console's SDL
// looks for, and the way back to the console's launcher however the game ends.
#include "e2e_env.h"
#include "support/test_env.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct StartUp : GameTest {};

TEST_F(StartUp, ExportsSdlVideofdForTheConsolesSdl)
{
    extra_env = {"LD_PRELOAD=" MANCALA_VIDEOFD_PROBE};
    start_without_display();
    EXPECT_EQ(game->wait(10000), 1) << game->stderr_text();
    EXPECT_EQ(game->stderr_text().rfind("SDL_videofd=0\n", 0), 0u) << game->stderr_text();
}

// The game started in a mount namespace of its own, where "/usr" holds what
// the real one holds and also "/usr/gp2x/gp2xmenu", the stand-in launcher.
// The real "/usr" is bound under the scaffold folder for the links to reach.
const char* const WITH_LAUNCHER = R"(set -e
scaffold=$1
launcher=$2
shift 2
mount --bind /usr "$scaffold/real"
for entry in "$scaffold"/real/*; do ln -s "$entry" "$scaffold/usr/"; done
mkdir "$scaffold/usr/gp2x"
cp "$launcher" "$scaffold/usr/gp2x/gp2xmenu"
mount --bind "$scaffold/usr" /usr
exec "$@"
)";

struct Launcher : GameTest {
    void SetUp() override
    {
        GameTest::SetUp();
        char pattern[] = "/tmp/mancala-e2e-usr-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scaffold = pattern;
        ASSERT_EQ(mkdir((scaffold + "/real").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((scaffold + "/usr").c_str(), 0755), 0);
        const std::string probe = "unshare --mount --propagation private mount --bind '" +
                                  scaffold + "/real' '" + scaffold + "/real' >/dev/null 2>&1";
        if (system(probe.c_str()) != 0)
            GTEST_SKIP() << "no mount namespace to be had here (needs root)";
        wrapper = {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                   WITH_LAUNCHER, "sh", scaffold, MANCALA_FAKE_LAUNCHER};
        extra_env = {"MANCALA_LAUNCHER_REPORT=" + report()};
    }
    // The mounts lived only in the game's namespace: "real" is an empty
    // folder here, and rmdir leaves it be if it were not.
    ~Launcher() override
    {
        if (scaffold.empty())
            return;
        game.reset();
        ::unlink(report().c_str());
        const std::string remove = "rm -rf --one-file-system '" + scaffold + "/usr'";
        if (system(remove.c_str()) != 0 || rmdir((scaffold + "/real").c_str()) != 0 ||
            rmdir(scaffold.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", scaffold.c_str());
    }
    std::string report() const { return scaffold + "/report"; }
    std::string scaffold;
};

constexpr const char* STARTED_AS_LAUNCHER =
    "argc=1\nargv0=/usr/gp2x/gp2xmenu\ncwd=/usr/gp2x\nstdout=closed\nstderr=closed\n";
constexpr int LAUNCHER_STATUS = 42;   // the stand-in's own

TEST_F(Launcher, ConfirmedExitStartsTheLauncher)
{
    start(true);
    ASSERT_TRUE(menu_on("Back to game", menu_y::BACK));
    ASSERT_TRUE(select_menu_row(menu_y::EXIT));
    window->key(keys::X);
    ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
    window->key(keys::X);
    EXPECT_EQ(game->wait(10000), LAUNCHER_STATUS) << game->stderr_text();
    EXPECT_EQ(read_file(report()), STARTED_AS_LAUNCHER);
}

TEST_F(Launcher, FailedStartUpStartsTheLauncherToo)
{
    start_without_display();
    EXPECT_EQ(game->wait(10000), LAUNCHER_STATUS) << game->stderr_text();
    EXPECT_EQ(read_file(report()), STARTED_AS_LAUNCHER);
    EXPECT_NE(game->stderr_text().find("unable to start the video ("), std::string::npos);
}

}  // namespace
