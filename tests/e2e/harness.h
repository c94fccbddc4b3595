// Surroundings for playing the real program as a player does: an X server of
// its own (Xvfb), the program started in a copy of the run folder, keys and
// clicks through xdotool, and eyes on the window through Xvfb's framebuffer.
#pragma once
#include "display/display.h"
#include "png/png_files.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// ---- Pictures ------------------------------------------------------------------
// Pictures are Images (png/png_files.h): what the window shows is RGB.
// The colour of a pixel.
Rgb colour_at(const Image& image, int x, int y);
// Whether two colours differ by at most tolerance in every channel.
bool near(Rgb a, Rgb b, int tolerance = 12);
// Whether the two pictures' pixels in the box (x, y, w, h) are all equal.
bool same_area(const Image& a, const Image& b, int x, int y, int w, int h);

// Reads the text drawn in the 6x10 font at (x, y) in colour, up to max_chars
// cells, by matching every cell against the font's glyphs. Unknown cells read
// as '?'; trailing spaces are dropped.
std::string read_text(const Image& image, int x, int y, int max_chars, Rgb colour);

// ---- Processes -------------------------------------------------------------------
// A program started with its own working directory, environment additions
// and removals, and its standard output and error in files.
struct Process {
    Process(const std::vector<std::string>& argv, const std::string& dir,
            const std::vector<std::string>& set_env, const std::vector<std::string>& unset_env);
    ~Process();
    // The exit status, -1 on a time-out (the process is then still running),
    // 128 + n when killed by signal n.
    int wait(int timeout_ms);
    bool running();
    std::string stderr_text() const;
    pid_t pid = -1;
    int status = -1;
    std::string out_path, err_path;
};

// Runs a command to its end (killed after timeout_ms), returning its output.
std::string run_command(const std::vector<std::string>& argv, const std::string& display,
                        int timeout_ms, int* status = nullptr);

// ---- The X server --------------------------------------------------------------------
struct Xvfb {
    Xvfb(int width, int height);
    ~Xvfb();
    std::string display;   // ":N"
    std::string fb_dir;
    Process* server = nullptr;
    // The whole screen as it stands, from the framebuffer file.
    Image grab() const;
};

// ---- The game's window -------------------------------------------------------------------
struct GameWindow {
    // Waits up to timeout_ms for the window titled "Mancala".
    GameWindow(const Xvfb& x, int timeout_ms = 15000);
    const Xvfb& x;
    std::string id;
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    int scale = 1;
    bool found() const { return !id.empty(); }

    // A key pressed and let go (an X keysym name such as "Return").
    void key(const std::string& keysym, int hold_ms = 40);
    // A short touch of the stylus at a game screen pixel.
    void tap(int x, int y, int hold_ms = 60);
    // A vertical stroke of the stylus at game column x, in four steps.
    void swipe(int x, int from_y, int to_y);
    // A key held down while the pointer crosses the window `moves` times
    // (each move one motion event), then let go: one burst of events.
    void hold_key_while_pointer_moves(const std::string& keysym, int moves);
    // The game's 320x240 picture, one pixel of each scale x scale square.
    Image view() const;
    // Whether every scale x scale square of the window is one colour.
    bool crisp() const;
    // Waits until the view satisfies the test; false after timeout_ms.
    template <typename Test>
    bool wait_for(Test test, int timeout_ms = 10000) const;

private:
    // The window coordinate of the middle of a game pixel's square.
    std::string at(int game_pixel) const;
};

// The view once the window has stopped changing (a sowing has ended): two
// looks 60 ms apart that agree; the last look after about 6 s.
Image settled_view(const GameWindow& window);

void sleep_ms(int ms);
int64_t now_ms();

template <typename Test>
bool GameWindow::wait_for(Test test, int timeout_ms) const
{
    const int64_t end = now_ms() + timeout_ms;
    for (;;) {
        if (test(view()))
            return true;
        if (now_ms() > end)
            return false;
        sleep_ms(20);
    }
}
