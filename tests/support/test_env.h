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

// A clock that never really sleeps: every sleep (the idle slices included) is
// counted and advances the fake time by its length. Installed while the
// object lives.
struct FakeClock {
    FakeClock();
    ~FakeClock();
    uint32_t now_ms = 1000;
    std::vector<uint32_t> sleeps;   // every sleep asked for, in microseconds
    std::function<void(uint32_t us)> on_sleep;   // called at every sleep, when set
    int count(uint32_t us) const;   // how many sleeps of exactly this length
    // Called at every reading of the clock (one per input poll) before the
    // time is read, e.g. to let an event arrive at a chosen poll.
    std::function<void()> on_reading;
};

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
