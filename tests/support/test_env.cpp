// Shared test surroundings (see test_env.h).
#include "support/test_env.h"

#include "core/core.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The unit tests run SDL on its dummy video driver, which the desktop refuses
// a player: every test program that links these surroundings asks for it.
[[maybe_unused]] const bool hidden_video = (platform_allow_hidden_video(1), true);
}  // namespace

void open_test_screen()
{
    // A screen already in game.screen marks SDL as up, so later calls do nothing.
    if (game.screen)
        return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        abort();
    }
    game.screen = platform_open_screen();
    if (!game.screen) {
        fprintf(stderr, "opening the screen: %s\n", SDL_GetError());
        abort();
    }
}

namespace {
FakeClock* active_clock = nullptr;
}  // namespace

FakeClock::FakeClock()
{
    active_clock = this;
    // Both sleep hooks lead to one function, so idle slices land in sleeps like the others.
    ClockHooks hooks = {ticks, sleep, sleep, date};
    set_clock_hooks(&hooks);
}

FakeClock::~FakeClock()
{
    set_clock_hooks(nullptr);
    active_clock = nullptr;
}

int64_t FakeClock::date()
{
    // 0 stands for "not set", so the epoch's own second cannot be chosen as a date.
    if (active_clock->date_seconds != 0)
        return active_clock->date_seconds;
    struct timeval now;
    gettimeofday(&now, nullptr);
    return int64_t(now.tv_sec);
}

int FakeClock::count(uint32_t us) const
{
    int n = 0;
    for (uint32_t s : sleeps)
        n += s == us;
    return n;
}

void FakeClock::push_button_at(uint32_t ms, int button, bool down)
{
    timed.push_back({ms, button, down});
}

// One reading: the callback, the jump over idle time, the buttons now due, then the time. The
// callback comes first so that an event it pushes is seen by pending_events and holds the jump
// back.
uint32_t FakeClock::ticks()
{
    FakeClock& c = *active_clock;
    if (c.on_reading)
        c.on_reading();
    if (c.skip_idle_time && c.held == 0 && !c.timed.empty() && pending_events() == 0) {
        uint32_t next = c.timed.front().ms;
        // The list is in the order given, not by time, so the earliest is searched for: at 1000
        // with events at 5000 and 3000, the clock goes to 3000 and that event is pushed in this
        // same reading.
        for (const TimedButton& t : c.timed)
            next = t.ms < next ? t.ms : next;
        if (c.now_ms < next)
            c.now_ms = next;
    }
    for (auto t = c.timed.begin(); t != c.timed.end();) {
        if (t->ms <= c.now_ms) {
            push_button(t->button, t->down);
            // A press keeps held above 0, so no time is skipped until its release has been pushed.
            c.held += t->down ? 1 : -1;
            t = c.timed.erase(t);
        } else {
            ++t;
        }
    }
    // The step counts from the next reading: with ms_per_reading 5 the first gives 1000, the
    // second 1005.
    const uint32_t now = c.now_ms;
    c.now_ms += c.ms_per_reading;
    return now;
}

void FakeClock::sleep(uint32_t us)
{
    FakeClock& c = *active_clock;
    c.sleeps.push_back(us);
    // Whole milliseconds only: 1500 moves the clock by 1, and less than 1000 not at all. Buttons
    // that fall due wait for the next reading.
    c.now_ms += us / 1000;
    if (c.on_sleep)
        c.on_sleep(us);
}

void push_button(int number, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(number);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL_PushEvent gives 0 here once the event is queued; anything else fails the running test
    // but lets it go on.
    if (SDL_PushEvent(&event) != 0)
        ADD_FAILURE() << "SDL's event queue is full";
}

void push_press(int number)
{
    push_button(number, true);
    push_button(number, false);
}

void push_motion()
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    if (SDL_PushEvent(&event) != 0)
        ADD_FAILURE() << "SDL's event queue is full";
}

int pending_events()
{
    // Pumps first, so that what the driver holds is counted too; peeking then leaves the events
    // queued for the game.
    SDL_PumpEvents();
    SDL_Event events[256];
    return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

TempDir::TempDir(bool with_assets)
{
    char pattern[] = "/tmp/mancala-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        abort();
    path = made;
    if (with_assets) {
        // The "/." copies what is in the assets folder, not the folder itself.
        std::string command = "cp -R '" MANCALA_ASSETS_DIR "'/. '" + path + "'";
        if (system(command.c_str()) != 0)
            abort();
    }
}

TempDir::~TempDir()
{
    // Write permission comes back first, or rm could not empty a folder that a test had made
    // read-only.
    std::string command = "chmod -R u+w '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", path.c_str());
}

WorkingDir::WorkingDir(const std::string& dir)
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer) || chdir(dir.c_str()) != 0)
        abort();
    previous = buffer;
}

// InRunFolder declares its WorkingDir after its TempDir, so the old directory is restored before
// the folder is removed.
WorkingDir::~WorkingDir()
{
    if (chdir(previous.c_str()) != 0)
        abort();
}

// A missing file reads as "", the same as an empty one.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// A key that is not in the text leaves it unchanged: nothing is added.
std::string with_line(std::string text, const std::string& key, const char* value)
{
    const size_t at = text.find(key + "=");
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at);
    // On a last line without a newline, end + 1 wraps to 0 and the huge count erases the rest of
    // the text.
    text.erase(at, end + 1 - at);
    if (value)
        text.insert(at, key + "=" + value + "\n");
    return text;
}

std::string line_value(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key + "=") + key.size() + 1;
    return text.substr(at, text.find('\n', at) - at);
}

std::string temporary_files(const std::string& folder)
{
    std::string found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            struct stat st;
            // lstat keeps symbolic links out, and a file named just ".tmp" does not count.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                found += name + " ";
        }
        closedir(d);
    }
    return found;
}

bool file_exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

int killed_while_writing(const std::vector<std::string>& paths, size_t bytes)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string data(bytes, 'x');
        for (const std::string& path : paths) {
            ReplacingFile replacing;
            FILE* file = start_replacing(&replacing, path.c_str(), 0644);
            // Flushed, because bytes still in stdio's buffer would be lost with the kill and not
            // reach the file.
            if (!file || fwrite(data.data(), 1, bytes, file) != bytes || fflush(file) != 0)
                _exit(1);
        }
        raise(SIGKILL);
    }
    int status = 0;
    // The child must have died of SIGKILL: one that left through _exit(1) gives -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return -1;
    return int(pid);
}
