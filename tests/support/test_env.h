// Shared test surroundings: a real SDL screen on the dummy video driver, a
// fake clock through the time seam, and temporary run folders on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Brings up SDL video and opens the game's screen through the platform's back
// end into game.screen, as start-up does. Safe to call often.
void open_test_screen();

// The tests' one clock, through the time seam: nothing really sleeps. Every
// sleep (the idle slices included) is counted and moves the clock on by its
// length, and every reading moves it on by ms_per_reading once it has been
// read (0: it stands still between sleeps). Button events given to
// push_button_at reach SDL's queue at the first reading at or after their
// time. Installed while the object lives.
struct FakeClock {
    FakeClock();
    ~FakeClock();
    uint32_t now_ms = 1000;
    uint32_t ms_per_reading = 0;
    int64_t date_seconds = 0;   // set: the date the clock gives; 0, the real date
    std::vector<uint32_t> sleeps;   // every sleep asked for, in microseconds
    int count(uint32_t us) const;   // how many sleeps of exactly this length

    // A button event pushed when its time comes: down, or let go.
    void push_button_at(uint32_t ms, int button, bool down);
    // Whether every event given to push_button_at has been pushed.
    bool buttons_done() const { return timed.empty(); }
    // While none of those buttons is held and nothing waits in SDL's queue,
    // nothing the game does depends on how long it waits: set, a reading then
    // goes straight on to the next event's time instead of a step at a time.
    bool skip_idle_time = false;

    // Called at every reading (one per input poll) before the time is read,
    // e.g. to let an event arrive at a chosen poll.
    std::function<void()> on_reading;
    std::function<void(uint32_t us)> on_sleep;   // called at every sleep

private:
    struct TimedButton {
        uint32_t ms;
        int button;
        bool down;
    };
    std::vector<TimedButton> timed;   // still to come, in the order given
    int held = 0;                     // of those pushed, the buttons still down
    // The hooks, on the clock that is installed.
    static uint32_t ticks();
    static void sleep(uint32_t us);
    static int64_t date();
};

// ---- The console's controls through the real SDL event queue ----------------
// A joystick button event of GP2X button number: down, or let go.
void push_button(int number, bool down);
// A press and its release, one after the other in the queue.
void push_press(int number);
// A pointer motion: an event that changes nothing the game reads.
void push_motion();
// The events waiting in SDL's queue.
int pending_events();

// A fresh empty folder under the system's temporary folder; removed (with its
// contents) when the object dies. The constructor can copy the shipped assets in.
struct TempDir {
    explicit TempDir(bool with_assets = false);
    ~TempDir();
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Changes the working directory for the lifetime of the object.
struct WorkingDir {
    explicit WorkingDir(const std::string& dir);
    ~WorkingDir();
    std::string previous;
};

// A test that runs in a copy of the shipped files as its working folder, on
// the fake clock: the surroundings of start-up and of the shell.
struct InRunFolder : ::testing::Test {
    FakeClock clock;
    TempDir dir{true};   // the shipped pictures and texts
    WorkingDir here{dir.path};
};

std::string read_file(const std::string& path);
// The regular files in the folder whose names end in ".tmp", what a write cut
// short would leave behind, each followed by a space; "" when there is none.
std::string temporary_files(const std::string& folder);
void write_file(const std::string& path, const std::string& contents);
bool file_exists(const std::string& path);
// A write killed midway: a child process starts replacing each of paths,
// writes that many bytes into each and is killed (SIGKILL) before it
// finishes any. Gives the child's number once it has been reaped, so that it
// is known to run no more, with its temporary files left behind; -1 when the
// child did not get that far.
int killed_while_writing(const std::vector<std::string>& paths, size_t bytes);
// A "key=value" text with the line of key replaced (a null value drops it),
// and a key's value as the text has it.
std::string with_line(std::string text, const std::string& key, const char* value);
std::string line_value(const std::string& text, const std::string& key);
