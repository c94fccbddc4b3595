// The sounds and their playing, through SDL's real audio: the disk driver
// writes what the device plays into a file, read back here.
#include "app/app.h"
#include "core/core.h"
#include "sound/sound.h"
#include "support/board.h"
#include "support/test_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<int16_t> sound_of(int sound)
{
    make_sounds();
    int count = 0;
    const int16_t* samples = sound_samples(sound, &count);
    return std::vector<int16_t>(samples, samples + count);
}

TEST(Sounds, AreShortAndStartAndEndAtSilenceWithoutClipping)
{
    struct Case {
        int sound;
        int min_ms, max_ms;
    };
    const Case cases[] = {
        {SOUND_STONE, 20, 80},       {SOUND_CAPTURE, 100, 400},  {SOUND_EXTRA_TURN, 100, 400},
        {SOUND_REFUSED, 100, 400},   {SOUND_GAME_END, 300, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        const std::vector<int16_t> samples = sound_of(c.sound);
        const int ms = int(samples.size() * 1000 / SOUND_RATE);
        EXPECT_GE(ms, c.min_ms);
        EXPECT_LE(ms, c.max_ms);
        int peak = 0;
        double squares = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
            squares += double(s) * s;
        }
        // Loud enough to hear, below half of full scale (two at once do not clip).
        EXPECT_GE(peak, 32767 / 4);
        EXPECT_LE(peak, 32767 / 2);
        EXPECT_GE(std::sqrt(squares / samples.size()), 32767 / 32.0);
        EXPECT_EQ(samples.front(), 0);
        EXPECT_LE(std::abs(int(samples.back())), 64);
    }
}

TEST(Sounds, AreMadeOnceAndStayTheSame)
{
    const std::vector<int16_t> first = sound_of(SOUND_CAPTURE);
    make_sounds();
    EXPECT_EQ(sound_of(SOUND_CAPTURE), first);
    EXPECT_NE(sound_of(SOUND_CAPTURE), sound_of(SOUND_EXTRA_TURN));
}

long file_size(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

std::vector<int16_t> samples_in(const std::string& path)
{
    const std::string bytes = read_file(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy(bytes.data(), bytes.data() + samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

// Where a sound is heard in samples: from the first to the last one louder
// than a quiet floor; 0 when none is.
constexpr int QUIET = 256;
long heard_span(const std::vector<int16_t>& samples)
{
    long first = -1, last = -1;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) > QUIET) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    return first < 0 ? 0 : last - first + 1;
}

double rms(const std::vector<int16_t>& samples)
{
    double squares = 0;
    for (int16_t s : samples)
        squares += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(squares / samples.size());
}

int loudest(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// The disk audio driver writing into a fresh folder, the game's view and its
// hook installed, the sound off and the device closed at the start and the
// end.
struct DiskAudio : ::testing::Test {
    FakeClock clock;
    TempDir dir{true};   // the shipped pictures, for the board drawn at each step
    WorkingDir here{dir.path};
    std::string played = dir.file("played.raw");

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        open_test_screen();
        set_position({RULES_AWARI, SOUTH, GAME_PLAYING, NEW_GAME, {0, 0}});
        install_game_view();
        sound_setting = 0;
    }
    void TearDown() override
    {
        sound_setting = 0;
        follow_sound_setting(0);
        set_game_event(nullptr);
        set_animation_step(nullptr);
        set_finish_redraw(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Waits until the device has written what it played of a sound of count
    // samples started when the file held start bytes: past the file's own
    // buffer and the device's buffers. A waiting, never a timing: the bound
    // only stops a device that writes nothing at all.
    void wait_past(long start, size_t count)
    {
        const long wanted = start + long(count) * 2 + 32768;
        for (int i = 0; i < 6000 && file_size(played) < wanted; ++i)
            SDL_Delay(5);
        ASSERT_GE(file_size(played), wanted) << "the disk audio driver stopped writing";
    }
};

// Each event of the game, told through the hook start-up installs, plays its
// own sound. The device may take another rate and channels than the sounds'
// (SDL converts), so a sound is known by its length, as a share of the
// device's samples that is the same for all five, and by its peak.
TEST_F(DiskAudio, EachEventPlaysItsSound)
{
    struct Case {
        int event, sound;
    };
    const Case cases[] = {
        {GAME_EVENT_STONE, SOUND_STONE},           {GAME_EVENT_CAPTURE, SOUND_CAPTURE},
        {GAME_EVENT_EXTRA_TURN, SOUND_EXTRA_TURN}, {GAME_EVENT_REFUSED, SOUND_REFUSED},
        {GAME_EVENT_GAME_END, SOUND_GAME_END},
    };
    std::vector<double> scales;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        remove(played.c_str());
        sound_setting = 1;
        ASSERT_EQ(follow_sound_setting(1), 1);
        const long start = file_size(played);
        ASSERT_GE(start, 0);
        report_game_event(c.event);
        const std::vector<int16_t> sound = sound_of(c.sound);
        wait_past(start, 4 * sound.size());
        follow_sound_setting(0);
        const std::vector<int16_t> samples = samples_in(played);
        ASSERT_GT(heard_span(samples), 0);
        scales.push_back(double(heard_span(samples)) / heard_span(sound));
        EXPECT_NEAR(double(loudest(samples)) / loudest(sound), 1.0, 0.1);
    }
    const auto [least, most] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_LT(*most / *least, 1.03) << "a sound of another length played";
    EXPECT_GE(*least, 0.97);   // the device plays at the sounds' rate or above
}

// Sounds that play at once add up: none is cut off by the next.
TEST_F(DiskAudio, SoundsAtOnceAddUp)
{
    const std::vector<int16_t> stone = sound_of(SOUND_STONE);
    double one = 0;
    for (int at_once : {1, 4}) {
        SCOPED_TRACE(at_once);
        remove(played.c_str());
        ASSERT_EQ(follow_sound_setting(1), 1);
        const long start = file_size(played);
        for (int i = 0; i < at_once; ++i)
            play_sound(SOUND_STONE);
        wait_past(start, 4 * stone.size());
        follow_sound_setting(0);
        std::vector<int16_t> samples = samples_in(played);
        const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(int(s)) > QUIET; });
        ASSERT_NE(first, samples.end());
        const std::vector<int16_t> heard(first, first + std::min<long>(samples.end() - first, 4 * stone.size()));
        if (at_once == 1)
            one = rms(heard);
        else
            EXPECT_GT(rms(heard), 2.5 * one);
    }
}

// A move with the sound on at start-up is heard; the device, with nothing
// to play, writes only silence.
TEST_F(DiskAudio, AMoveIsHeardWithTheSoundOn)
{
    sound_setting = 1;
    follow_sound_setting(sound_setting);   // as start-up does
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const long start = file_size(played);
    SDL_Delay(50);
    const long quiet_end = file_size(played);
    game.cursor[SOUTH] = 2;
    request_move();
    EXPECT_EQ(clock.count(SOW_DELAY_US), 4);   // the pauses stay as they are
    wait_past(quiet_end, sound_of(SOUND_STONE).size());
    follow_sound_setting(0);
    const std::vector<int16_t> samples = samples_in(played);
    ASSERT_GE(long(samples.size()) * 2, start);
    EXPECT_EQ(loudest(std::vector<int16_t>(samples.begin(), samples.begin() + start / 2)), 0);
    EXPECT_GE(loudest(samples), 32767 / 4);
}

// With the sound off, nothing audio-related happens: no audio started, no
// file written, whatever the game does; the pauses are those of a silent game.
TEST_F(DiskAudio, TheSoundOffOpensNothing)
{
    const auto play = [this] {
        set_position({RULES_AWARI, SOUTH, GAME_PLAYING, NEW_GAME, {0, 0}});
        clock.sleeps.clear();
        follow_sound_setting(sound_setting);
        game.cursor[SOUTH] = 2;
        request_move();
        game.cursor[NORTH] = 0;
        request_move();
        game.cursor[SOUTH] = 2;
        request_move();   // refused: empty
        request_resign();
        finish_game();
        return clock.sleeps;
    };
    const std::vector<uint32_t> heard = play();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(file_exists(played));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SOW_DELAY_US), 9);
    set_game_event(nullptr);   // as a game without sound
    EXPECT_EQ(play(), heard);
}

// The setting turned on after start-up opens the device at the next event,
// and turned off closes it at the next one.
TEST_F(DiskAudio, TheDeviceFollowsTheSettingAtEachEvent)
{
    follow_sound_setting(sound_setting);
    report_game_event(GAME_EVENT_REFUSED);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    sound_setting = 1;
    report_game_event(GAME_EVENT_REFUSED);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(file_exists(played));
    sound_setting = 0;
    report_game_event(GAME_EVENT_REFUSED);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A machine without audio, or whose device will not open, plays silently:
// the game goes on, and one line on standard error says so, however often
// the sound is tried. In a child process of its own, where no line has been
// said yet.
TEST(NoAudio, PlaysSilentlyAndSaysSoOnce)
{
    struct Case {
        const char* driver;
        const char* file;   // for the disk driver
    };
    const Case cases[] = {{"none", nullptr}, {"disk", "/nonexistent-folder/played.raw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        TempDir dir;
        const std::string said = dir.file("stderr.txt");
        fflush(stderr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            setenv("SDL_AUDIODRIVER", c.driver, 1);
            if (c.file)
                setenv("SDL_DISKAUDIOFILE", c.file, 1);
            open_test_screen();
            set_position({RULES_AWARI, SOUTH, GAME_PLAYING, NEW_GAME, {0, 0}});
            set_game_event(nullptr);
            install_game_view();
            set_animation_step(nullptr);
            sound_setting = 1;
            int open = follow_sound_setting(1);
            game.cursor[SOUTH] = 2;
            request_move();
            report_game_event(GAME_EVENT_GAME_END);
            sound_setting = 0;
            report_game_event(GAME_EVENT_REFUSED);
            sound_setting = 1;
            report_game_event(GAME_EVENT_REFUSED);   // tried again, said no more
            open += follow_sound_setting(1);
            _exit(open == 0 && game.pits[2] == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string text = read_file(said);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("no sound: ", 0), 0u) << text;
    }
}

}  // namespace
