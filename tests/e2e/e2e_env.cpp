// The fixture of every end-to-end test (see e2e_env.h).
#include "e2e_env.h"
#include "support/test_env.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives each test its own temporary folder and game process, and reads the results off the
// window's picture. The constructor only makes the folder; SetUp fills it, and a start function
// then launches the program with `wrapper` and `extra_env` as they stand at that moment. The text
// checks and menu steps go through `window`, so they need start or start_command first.
// TestInstall separately runs the install step into its own folder and takes the launch command
// from the installed menu entry.
int shell(const std::string& command)
{
    return system(command.c_str());
}

// The command of the menu entry's Exec key: its one argument, with the key's
// escapes and then the argument's quoting undone.
std::string exec_command(const std::string& desktop_entry)
{
    std::istringstream lines(desktop_entry);
    std::string line;
    while (std::getline(lines, line) && line.rfind("Exec=", 0) != 0) {
    }
    std::string value;
    // The first pass starts after the five characters of "Exec=" and merges only doubled
    // backslashes. A dollar sign written as \\$ becomes \$ here, and the second pass makes it a
    // plain $.
    for (size_t i = 5; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\')
            ++i;
        value += line[i];
    }
    // An unquoted value has no second layer of escapes, so it is returned after the first pass
    // alone.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string command;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        command += value[i];
    }
    return command;
}
}  // namespace

TestInstall::TestInstall(const Xvfb& x)
{
    char pattern[] = "/tmp/mancala-e2e-install-XXXXXX";
    // On failure base and launcher stay empty, so made() is false and the destructor deletes
    // nothing.
    if (!mkdtemp(pattern))
        return;
    base = pattern;
    prefix = base + "/pre fix";
    int status = -1;
    said = run_command({MANCALA_CMAKE, "--install", MANCALA_BUILD_DIR, "--component", "mancala", "--prefix", prefix},
                       x.display, 60000, &status);
    // launcher is filled only after a successful install, which is what made() relies on.
    if (status == 0)
        launcher = exec_command(read_file(prefix + "/share/applications/mancala.desktop"));
}

TestInstall::~TestInstall()
{
    if (!base.empty() && shell("rm -rf '" + base + "'") != 0)
        fprintf(stderr, "could not remove %s\n", base.c_str());
}

GameTest::GameTest(int screen_w, int screen_h) : x(screen_w, screen_h)
{
    char pattern[] = "/tmp/mancala-e2e-run-XXXXXX";
    if (mkdtemp(pattern))
        run_dir = pattern;
}

GameTest::~GameTest()
{
    // Both are released here because members outlive the destructor's body: left to themselves,
    // they would still exist while the folder is being deleted.
    window.reset();
    game.reset();
    // Write permission comes back first, since rm cannot empty a folder that a test made
    // read-only.
    if (!run_dir.empty())
        shell("chmod -R u+w '" + run_dir + "' 2>/dev/null; rm -rf '" + run_dir + "'");
}

void GameTest::SetUp()
{
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    ASSERT_FALSE(run_dir.empty());
    // The "/." copies the folder's contents, hidden files included, rather than nesting the folder
    // itself inside run_dir.
    ASSERT_EQ(shell("cp -R '" MANCALA_RUN_DIR "'/. '" + run_dir + "'"), 0);
    ASSERT_EQ(access(file("mancala").c_str(), X_OK), 0) << "no program in the run folder";
}

void GameTest::remove(const std::string& name) const
{
    ::unlink(file(name).c_str());
}

void GameTest::start(bool fast)
{
    std::vector<std::string> argv = wrapper;
    // The fast program lies outside the copy but still runs with run_dir as its working directory.
    argv.push_back(fast ? MANCALA_FAST_PROGRAM : file("mancala"));
    start_command(argv, run_dir);
}

void GameTest::start_command(const std::vector<std::string>& argv, const std::string& dir,
                             const std::vector<std::string>& unset)
{
    std::vector<std::string> env = {"DISPLAY=" + x.display, "SDL_AUDIODRIVER=dummy"};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    // Either variable could steer SDL away from the X server named in DISPLAY.
    std::vector<std::string> dropped = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    dropped.insert(dropped.end(), unset.begin(), unset.end());
    game = std::make_unique<Process>(argv, dir, env, dropped);
    window = std::make_unique<GameWindow>(x);
    // A failed ASSERT leaves only this function, so the calling test carries on unless it checks
    // for the failure itself.
    ASSERT_TRUE(window->found()) << "no window; the program said: " << game->stderr_text();
}

void GameTest::start_without_display()
{
    std::vector<std::string> argv = wrapper;
    argv.push_back(file("mancala"));
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    // `window` is not set here, so a test that starts this way can use `game` but none of the
    // checks that read the picture.
    game = std::make_unique<Process>(
        argv, run_dir, env, std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
}

std::string GameTest::text_at(int tx, int ty, int max_chars, Rgb c) const
{
    return read_text(window->view(), tx, ty, max_chars, c);
}

::testing::AssertionResult GameTest::shows(int tx, int ty, const std::string& text, Rgb c,
                                           int timeout_ms)
{
    // Reading two characters more than expected exposes a longer text with the same beginning: for
    // the 13 characters of "South to play", 15 are read.
    const int chars = static_cast<int>(text.size()) + 2;
    std::string seen;
    const bool ok = window->wait_for(
        [&](const Image& view) {
            if (view.empty())
                return false;
            seen = read_text(view, tx, ty, chars, c);
            return seen == text;
        },
        timeout_ms);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected \"" << text << "\" at (" << tx << ", " << ty << "), read \"" << seen << "\"";
}

namespace {
// The index of the highlighted menu row, -1 when none is.
int highlighted_row(const Image& view)
{
    if (view.empty())
        return -1;
    // A row counts as highlighted when cyan text can be read at its place.
    for (int i = 0; i < MENU_ITEM_COUNT; ++i)
        if (!read_text(view, 10, menu_row_y(i), 18, colour::CYAN).empty())
            return i;
    return -1;
}
}  // namespace

::testing::AssertionResult GameTest::select_menu_row(int y)
{
    int target = -1;
    for (int i = 0; i < MENU_ITEM_COUNT; ++i)
        if (menu_row_y(i) == y)
            target = i;
    if (target < 0)
        return ::testing::AssertionFailure() << "no menu item at y = " << y;
    int now = -1;
    // The limit leaves room for presses that overshoot or have no effect, yet ends the loop if the
    // highlight never arrives.
    for (int presses = 0; presses <= 2 * MENU_ITEM_COUNT; ++presses) {
        if (!window->wait_for([&](const Image& view) { return (now = highlighted_row(view)) >= 0; }))
            return ::testing::AssertionFailure() << "no menu item is highlighted";
        if (now == target)
            return ::testing::AssertionSuccess();
        // The direction is chosen afresh from the row just read. With target 4, a press from row 5
        // that counts twice lands on 3, and the next round presses DOWN.
        window->key(now < target ? keys::DOWN : keys::UP);
        const int before = now;
        // The result is ignored on purpose: if the highlight has not moved after five seconds, the
        // next round looks and presses again.
        window->wait_for([&](const Image& view) { return highlighted_row(view) != before; }, 5000);
    }
    return ::testing::AssertionFailure() << "the highlight stays on row " << now << ", not " << target;
}

::testing::AssertionResult GameTest::menu_on(const std::string& label, int y)
{
    return shows(10, y, label, colour::CYAN);
}

void GameTest::exit_through_menu()
{
    ASSERT_TRUE(select_menu_row(menu_y::EXIT));
    window->key(keys::X);
    ASSERT_TRUE(shows(140, 100, "press X to confirm !", colour::RED));
    window->key(keys::X);
    EXPECT_EQ(game->wait(10000), 0) << game->stderr_text();
}

void GameTest::keep_view(const std::string& name) const
{
    // The result is not checked, as the folder may exist from an earlier test.
    mkdir(MANCALA_VIEWS_DIR, 0755);
    write_png(std::string(MANCALA_VIEWS_DIR) + "/" + name + ".png", window->view());
}

Image GameTest::saved_screenshot(int number, int timeout_ms) const
{
    const std::string path = file("scr/screenshot_" + std::to_string(number) + ".png");
    const int64_t end = now_ms() + timeout_ms;
    for (;;) {
        Image image = read_png(path);
        // The file is tried before the clock, so even a zero time-out gives one read. After the
        // time-out the caller gets an empty image and must check for it.
        if (!image.empty() || now_ms() > end)
            return image;
        sleep_ms(50);
    }
}
