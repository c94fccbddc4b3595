// Surroundings for playing the real program (see harness.h).
#include "harness.h"

#include "display/display.h"

#include <png.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the game against a private Xvfb server and reads the result back as pictures and text. A
// running server gives a display name and a framebuffer directory; the window object needs both,
// and holds a reference to the server, so the server must outlive it. Input goes out as xdotool
// commands through run_command, while output comes back by grabbing the framebuffer, shrinking it
// to the game's 320x240 pixels and matching cells against the font. Long-lived programs are held
// by Process, which starts, polls and reaps its child. Failures are mostly reported as empty
// pictures, empty strings or negative statuses rather than exceptions, so callers check for those.
extern char** environ;

void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Uses the steady clock, so a change of the system time cannot stretch or cut short the deadlines
// computed from it.
int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- Pictures ------------------------------------------------------------------

Rgb Image::at(int x, int y) const
{
    // Pixels are packed three bytes each, row after row without padding: in a picture 320 wide,
    // (2, 1) starts at byte 3 * (320 + 2) = 966. Nothing is checked here, so the caller must keep
    // x and y inside the picture.
    const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return Rgb{p[0], p[1], p[2]};
}

Image read_png(const std::string& path)
{
    Image image;
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // Reads only the header. The size macro below depends on the format, so the format has to be
    // set between this call and the allocation.
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return image;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    // The size is filled in only after all pixels have been decoded, so a missing or half-written
    // file gives back a picture that still has its initial state.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb = std::move(pixels);
    return image;
}

bool write_png(const Image& image, const std::string& path)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that rows are tightly packed, which is how Image stores
    // them.
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool near(Rgb a, Rgb b, int tolerance)
{
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

// Stops at the first differing pixel and allows no tolerance. The box must lie within both
// pictures, since at() does not check its coordinates.
bool same_area(const Image& a, const Image& b, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            Rgb p = a.at(i, j), q = b.at(i, j);
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return false;
        }
    return true;
}

namespace {
// Number of pixels of the cell at (x, y) whose "in the colour" state differs
// from the glyph's bits.
int glyph_mismatch(const Image& image, int x, int y, Rgb colour, int code)
{
    int mismatches = 0;
    for (int r = 0; r < 10; ++r) {
        // A glyph takes ten bytes, one per row, with its six columns in the low bits: bit 5 is the
        // leftmost column and bit 0 the rightmost.
        const uint8_t bits = font_6x10[code * 10 + r];
        for (int k = 0; k < 6; ++k) {
            const bool set = bits & (1 << (5 - k));
            const bool coloured = near(image.at(x + k, y + r), colour);
            // Both kinds of error count: a glyph pixel that lacks the colour and a coloured pixel
            // outside the glyph. Without the second kind, a sparse glyph would match any denser
            // one that contains it.
            mismatches += set != coloured;
        }
    }
    return mismatches;
}
}  // namespace

std::string read_text(const Image& image, int x, int y, int max_chars, Rgb colour)
{
    std::string text;
    // Cells that would cross the right or bottom edge are not read, so the text may end before
    // max_chars, and a picture of size zero reads as an empty string. At x = 10 in a picture 320
    // wide, at most 51 cells fit.
    for (int i = 0; i < max_chars && x + 6 * i + 6 <= image.width && y + 10 <= image.height; ++i) {
        const int cx = x + 6 * i;
        // A cell has 60 pixels, so any real score beats the starting 1000. On equal scores the
        // lower character code stays, because the comparison below is strict.
        int best = '?', best_score = 1000;
        for (int code = 0x20; code < 0x7f; ++code) {
            const int score = glyph_mismatch(image, cx, y, colour, code);
            if (score < best_score) {
                best_score = score;
                best = code;
            }
        }
        // A few stray pixels of the backdrop may share the text's colour.
        text += best_score <= 3 ? static_cast<char>(best) : '?';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// ---- Processes -------------------------------------------------------------------

namespace {
// Builds the child's environment from this process's own. An inherited variable is dropped when it
// is named in unset_env or given anew in set_env, so no name appears with both its old and new
// value. The set_env entries are "NAME=value" and are added last, so a name in both lists ends up
// set; unset_env holds bare names.
std::vector<std::string> environment(const std::vector<std::string>& set_env,
                                     const std::vector<std::string>& unset_env)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& u : unset_env)
            drop = drop || name == u;
        for (const std::string& s : set_env)
            drop = drop || name == s.substr(0, s.find('='));
        if (!drop)
            env.push_back(entry);
    }
    for (const std::string& s : set_env)
        env.push_back(s);
    return env;
}

// The pointers lead into the given strings, which must therefore stay alive and unchanged until
// exec. The closing null pointer is the end mark that the exec calls require.
std::vector<char*> c_strings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::string temp_name(const char* what)
{
    char pattern[64];
    snprintf(pattern, sizeof pattern, "/tmp/mancala-e2e-%s-XXXXXX", what);
    // mkstemp creates the file as well as choosing its name, which reserves the name against other
    // tests running at the same time. The file stays behind for the caller to remove.
    int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    return pattern;
}

// Folds a wait status into one number: an exit keeps its 0 to 255, and a death by SIGKILL (9)
// becomes 137. Results are thus never negative for a finished process, which lets -1 mean "not
// finished" elsewhere.
int decode_status(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}
}  // namespace

Process::Process(const std::vector<std::string>& argv_in, const std::string& dir,
                 const std::vector<std::string>& set_env, const std::vector<std::string>& unset_env)
{
    out_path = temp_name("out");
    err_path = temp_name("err");
    // Argument and environment arrays are completed before the fork, so that the child has only
    // system calls left to make before exec.
    std::vector<std::string> argv = argv_in;
    std::vector<std::string> env = environment(set_env, unset_env);
    std::vector<char*> c_argv = c_strings(argv);
    std::vector<char*> c_env = c_strings(env);
    pid = fork();
    if (pid == 0) {
        // A process group of its own keeps signals sent to the test's group, such as Ctrl-C in a
        // terminal, from reaching the program directly.
        setpgid(0, 0);
        int in = open("/dev/null", O_RDONLY);
        // There is no O_CREAT because temp_name has already created both files.
        int out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
        int err = open(err_path.c_str(), O_WRONLY | O_TRUNC);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Runs before exec, so a relative program path is looked up from dir. An empty dir keeps
        // the current folder. Failure shows up as exit status 126 here and 127 when exec fails;
        // _exit leaves out the exit handlers and buffered output copied from the test process.
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(126);
        // Unlike run_command, this does not search PATH, so argv[0] must be a path to the program.
        execve(c_argv[0], c_argv.data(), c_env.data());
        _exit(127);
    }
}

Process::~Process()
{
    // running() has already reaped a child that has ended; one still alive is killed and then
    // waited for, so that no zombie remains.
    if (running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    unlink(out_path.c_str());
    unlink(err_path.c_str());
}

bool Process::running()
{
    // A child can be reaped only once, so its decoded status is kept and later calls answer from
    // it without asking the system again.
    if (pid <= 0 || status >= 0)
        return false;
    int raw = 0;
    pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == pid) {
        status = decode_status(raw);
        return false;
    }
    return true;
}

// Polls every 10 ms and looks at least once, even with a timeout of 0. A time-out does not stop
// the process, so the caller may wait again or kill it.
int Process::wait(int timeout_ms)
{
    const int64_t end = now_ms() + timeout_ms;
    while (running()) {
        if (now_ms() > end)
            return -1;
        sleep_ms(10);
    }
    return status;
}

std::string Process::stderr_text() const
{
    std::ifstream in(err_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string run_command(const std::vector<std::string>& argv_in, const std::string& display,
                        int timeout_ms, int* status)
{
    std::vector<std::string> argv = argv_in;
    std::vector<std::string> env = environment({"DISPLAY=" + display}, {});
    std::vector<char*> c_argv = c_strings(argv);
    std::vector<char*> c_env = c_strings(env);
    int pipe_fd[2];
    // On this path *status is left untouched, so a caller should look at the output too.
    if (pipe(pipe_fd) != 0)
        return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fd[1], 1);
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        // Searches PATH, which is why commands such as xdotool can be given by bare name.
        execvpe(c_argv[0], c_argv.data(), c_env.data());
        _exit(127);
    }
    // The parent must give up its write end, or read would never report the end of the output once
    // the child is done.
    close(pipe_fd[1]);
    std::string output;
    const int64_t end = now_ms() + timeout_ms;
    for (;;) {
        // One deadline covers the whole command: each poll gets only the time that is left, so
        // steady output cannot prolong it.
        const int64_t left = end - now_ms();
        if (left <= 0)
            break;
        pollfd p = {pipe_fd[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[4096];
        ssize_t n = read(pipe_fd[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_fd[0]);
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &raw, 0);
    }
    if (status)
        *status = decode_status(raw);
    return output;
}

// ---- The X server --------------------------------------------------------------------

Xvfb::Xvfb(int width, int height)
{
    char pattern[] = "/tmp/mancala-e2e-fb-XXXXXX";
    if (mkdtemp(pattern))
        fb_dir = pattern;
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0)
        return;
    // Xvfb picks a free display number itself and writes it to the pipe.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The pipe's write end is inherited across exec under the same number, so its number can be
    // passed as an argument. With -noreset the server keeps its state when its last client leaves,
    // which matters as every xdotool run is a short-lived client.
    std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe_fd[1]),
                                     "-screen", "0", screen, "-fbdir", fb_dir,
                                     "-nolisten", "tcp", "-noreset"};
    server = new Process(argv, "", {}, {});
    close(pipe_fd[1]);
    std::string number;
    const int64_t end = now_ms() + 10000;
    while (now_ms() < end) {
        pollfd p = {pipe_fd[0], POLLIN, 0};
        // The short poll lets a server that died at startup be noticed within about 200 ms instead
        // of after the full ten seconds.
        if (poll(&p, 1, 200) <= 0) {
            if (!server->running())
                break;
            continue;
        }
        char c;
        if (read(pipe_fd[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipe_fd[0]);
    // display stays empty when no number arrived, which is how a failed start can be told.
    if (!number.empty())
        display = ":" + number;
}

Xvfb::~Xvfb()
{
    if (server && server->running()) {
        // SIGTERM comes first so that the server can clean up its own lock and socket; SIGKILL
        // follows after three seconds. Deleting the Process then reaps it, and the framebuffer
        // folder goes last, when nothing uses it any more.
        kill(server->pid, SIGTERM);
        if (server->wait(3000) < 0)
            kill(server->pid, SIGKILL);
    }
    delete server;
    if (!fb_dir.empty()) {
        std::string command = "rm -rf '" + fb_dir + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", fb_dir.c_str());
    }
}

Image Xvfb::grab() const
{
    Image image;
    std::ifstream in(fb_dir + "/Xvfb_screen0", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The highest field read below, number 19, ends at byte 80, so this check covers all the
    // header accesses.
    if (file.size() < 100)
        return image;
    // Joins four bytes, highest first: 00 00 05 00 gives 1280.
    auto field = [&](int i) {
        const uint8_t* p = &file[4 * i];
        return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    // The XWD header: big-endian fields; the pixels follow the colour map.
    const uint32_t header_size = field(0), width = field(4), height = field(5);
    const uint32_t bits_per_pixel = field(11), bytes_per_line = field(12), colours = field(19);
    // The header size is read from the file because it varies with the window name stored after
    // the fixed fields. Each colour map entry takes 12 bytes.
    const size_t offset = header_size + 12 * colours;
    if (bits_per_pixel != 32 || file.size() < offset + static_cast<size_t>(bytes_per_line) * height)
        return image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.resize(3 * static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Steps by the file's own line length, which may be more than width * 4.
        const uint8_t* row = &file[offset + y * bytes_per_line];
        uint8_t* out = &image.rgb[3 * static_cast<size_t>(y) * width];
        for (uint32_t x = 0; x < width; ++x, row += 4, out += 3) {
            out[0] = row[2];   // little-endian 0x00RRGGBB
            out[1] = row[1];
            out[2] = row[0];
        }
    }
    return image;
}

// ---- The game's window -------------------------------------------------------------------

GameWindow::GameWindow(const Xvfb& server, int timeout_ms) : x(server)
{
    int status = 0;
    // With --sync xdotool itself waits for a match, so timeout_ms is the real limit: when it runs
    // out the command is killed and the status is not 0. The anchors keep out windows that merely
    // contain the word.
    std::string found = run_command({"xdotool", "search", "--sync", "--name", "^Mancala$"},
                                    x.display, timeout_ms, &status);
    if (status != 0 || found.empty())
        return;
    // Several matches come one per line; the first is taken. Setting id is what makes found()
    // true.
    id = found.substr(0, found.find('\n'));
    name = run_command({"xdotool", "getwindowname", id}, x.display, 5000);
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    // The --shell form prints lines such as WIDTH=1280, which the loop below splits at the equals
    // sign; other keys are ignored.
    std::string shell = run_command({"xdotool", "getwindowgeometry", "--shell", id}, x.display, 5000);
    std::istringstream lines(shell);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = atoi(line.c_str() + eq + 1);
        if (key == "X")
            left = value;
        else if (key == "Y")
            top = value;
        else if (key == "WIDTH")
            width = value;
        else if (key == "HEIGHT")
            height = value;
    }
    // Whole-number division: a window 1280 wide gives 4. Below 320 it gives 0, for which view()
    // returns an empty picture.
    scale = width / 320;
    // Keys go to the window under the pointer, as there is no window manager.
    run_command({"xdotool", "mousemove", "--window", id, "1", "1"}, x.display, 5000);
    run_command({"xdotool", "windowfocus", id}, x.display, 5000);
}

namespace {
std::string seconds(int ms)
{
    char text[32];
    // The three-digit padding matters: 40 ms must become "0.040", as "0.40" would be ten times as
    // long.
    snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    return text;
}
}  // namespace

// Each gesture is one xdotool command, its steps chained with xdotool's own
// sleep: starting a program per step can take longer than the game's repeat
// time on a busy machine, which would turn one press into two.
Image settled_view(const GameWindow& window)
{
    Image last = window.view();
    for (int i = 0; i < 100; ++i) {
        sleep_ms(60);
        Image now = window.view();
        if (!now.empty() && same_area(now, last, 0, 0, 320, 240))
            return now;
        last = now;
    }
    return last;
}

void GameWindow::key(const std::string& keysym, int hold_ms)
{
    run_command({"xdotool", "keydown", keysym, "sleep", seconds(hold_ms), "keyup", keysym},
                x.display, 5000);
}

std::string GameWindow::at(int game_pixel) const
{
    // Aiming at the middle keeps the pointer well inside the square: at scale 4, game pixel 35
    // covers 140 to 143 and this gives 142.
    return std::to_string(game_pixel * scale + scale / 2);
}

void GameWindow::tap(int sx, int sy, int hold_ms)
{
    run_command({"xdotool", "mousemove", "--window", id, at(sx), at(sy), "sleep", "0.020",
                 "mousedown", "1", "sleep", seconds(hold_ms), "mouseup", "1"},
                x.display, 5000);
}

void GameWindow::hold_key_while_pointer_moves(const std::string& keysym, int moves)
{
    std::vector<std::string> argv = {"xdotool", "keydown", keysym};
    for (int i = 0; i < moves; ++i) {
        // x runs from 20 to 299 and then starts over, while y alternates between 200 and 220, so
        // no move repeats the position before it and each one really moves the pointer.
        const std::vector<std::string> move = {"mousemove", "--window", id, at(20 + i % 280),
                                               at(200 + i % 2 * 20)};
        argv.insert(argv.end(), move.begin(), move.end());
    }
    argv.push_back("keyup");
    argv.push_back(keysym);
    run_command(argv, x.display, 20000);
}

void GameWindow::swipe(int sx, int from_y, int to_y)
{
    std::vector<std::string> argv = {"xdotool", "mousemove", "--window", id, at(sx), at(from_y),
                                     "mousedown", "1"};
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing keeps the steps even and makes the last one land exactly on
        // to_y: from 200 to 100 the stops are 175, 150, 125 and 100.
        const std::vector<std::string> move = {"sleep", "0.030", "mousemove", "--window", id,
                                               at(sx), at(from_y + (to_y - from_y) * step / 4)};
        argv.insert(argv.end(), move.begin(), move.end());
    }
    for (const char* tail : {"sleep", "0.030", "mouseup", "1"})
        argv.push_back(tail);
    run_command(argv, x.display, 5000);
}

Image GameWindow::view() const
{
    Image screen = x.grab();
    Image image;
    // An empty picture stands for "nothing to see yet": no framebuffer, a window too small, or one
    // reaching past the right or bottom edge of the screen.
    if (screen.empty() || scale < 1 || left + 320 * scale > screen.width ||
        top + 240 * scale > screen.height)
        return image;
    image.width = 320;
    image.height = 240;
    image.rgb.resize(320 * 240 * 3);
    for (int y = 0; y < 240; ++y)
        for (int i = 0; i < 320; ++i) {
            // Takes the top left pixel of each square, so at scale 4 game pixel (10, 20) comes
            // from 40 right and 80 down of the window's corner. Whether the rest of the square
            // agrees is left to crisp().
            Rgb p = screen.at(left + i * scale, top + y * scale);
            uint8_t* out = &image.rgb[3 * (static_cast<size_t>(y) * 320 + i)];
            out[0] = static_cast<uint8_t>(p.r);
            out[1] = static_cast<uint8_t>(p.g);
            out[2] = static_cast<uint8_t>(p.b);
        }
    return image;
}

// Compares every screen pixel of a square with its top left one at tolerance 0, so even slight
// smoothing from scaling makes it false. At scale 1 each square is a single pixel and the check
// passes trivially.
bool GameWindow::crisp() const
{
    Image screen = x.grab();
    if (screen.empty())
        return false;
    for (int y = 0; y < 240; ++y)
        for (int i = 0; i < 320; ++i) {
            Rgb first = screen.at(left + i * scale, top + y * scale);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (!near(screen.at(left + i * scale + dx, top + y * scale + dy), first, 0))
                        return false;
        }
    return true;
}
