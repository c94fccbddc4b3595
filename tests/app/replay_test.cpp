// Recorded games played back through the real game loop on the fake clock:
// each file of replays/ gives the settings, the buttons pressed and let go
// with their times, and the record the game must end with.
#include "app_env.h"

#include "support/board.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct Replay {
    int rules = -1, mode = -1, stones = 0, level = 0;
    struct Step {
        uint32_t ms;
        int button;
        bool down;
    };
    std::vector<Step> steps;
    Pits pits;
    int stores[2] = {-1, -1};
    int to_move = -1, game_over = -1;
    int cursors[2] = {-1, -1};
};

int button_named(const std::string& name)
{
    static const struct {
        const char* name;
        Gp2xButton button;
    } names[] = {
        {"UP", GP2X_BUTTON_UP},     {"DOWN", GP2X_BUTTON_DOWN}, {"LEFT", GP2X_BUTTON_LEFT},
        {"RIGHT", GP2X_BUTTON_RIGHT}, {"MENU", GP2X_BUTTON_MENU}, {"SELECT", GP2X_BUTTON_SELECT},
        {"A", GP2X_BUTTON_A},       {"B", GP2X_BUTTON_B},       {"X", GP2X_BUTTON_X},
        {"Y", GP2X_BUTTON_Y},       {"L", GP2X_BUTTON_L},       {"R", GP2X_BUTTON_R},
    };
    for (const auto& n : names)
        if (name == n.name)
            return n.button;
    return GP2X_BUTTON_NONE;
}

// Reads a replay; a line it cannot read fails the test with its number.
Replay read_replay(const std::string& path)
{
    Replay r;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first, rest;
        words >> first;
        std::getline(words >> std::ws, rest);
        bool ok = true;
        if (first == "rules") {
            r.rules = rest == "Awari" ? RULES_AWARI : rest == "Mancala" ? RULES_MANCALA : -1;
            ok = r.rules >= 0;
        } else if (first == "mode") {
            for (int m = GAME_MODE_MIN; m <= GAME_MODE_MAX; ++m)
                if (rest == game_mode_name(m))
                    r.mode = m;
            ok = r.mode >= 0;
        } else if (first == "stones") {
            ok = static_cast<bool>(std::istringstream(rest) >> r.stones);
        } else if (first == "level") {
            ok = static_cast<bool>(std::istringstream(rest) >> r.level);
        } else if (first == "expect") {
            std::istringstream what(rest);
            std::string field;
            what >> field;
            if (field == "pits") {
                r.pits.assign(PIT_COUNT, -1);
                for (int& n : r.pits)
                    ok = ok && static_cast<bool>(what >> n);
            } else if (field == "stores") {
                ok = static_cast<bool>(what >> r.stores[SOUTH] >> r.stores[NORTH]);
            } else if (field == "cursors") {
                ok = static_cast<bool>(what >> r.cursors[SOUTH] >> r.cursors[NORTH]);
            } else if (field == "to_move") {
                std::string side;
                what >> side;
                r.to_move = side == "South" ? SOUTH : side == "North" ? NORTH : -1;
                ok = r.to_move >= 0;
            } else if (field == "game_over") {
                ok = static_cast<bool>(what >> r.game_over);
            } else {
                ok = false;
            }
        } else {
            // A step: time in milliseconds, button, down or up.
            std::istringstream step(line);
            uint32_t ms = 0;
            std::string name, state;
            ok = static_cast<bool>(step >> ms >> name >> state);
            const int button = button_named(name);
            ok = ok && button != GP2X_BUTTON_NONE && (state == "down" || state == "up");
            ok = ok && (r.steps.empty() || r.steps.back().ms <= ms);
            if (ok)
                r.steps.push_back({ms, button, state == "down"});
        }
        EXPECT_TRUE(ok) << path << ":" << number << ": " << line;
    }
    return r;
}

struct Replays : ShellTest, ::testing::WithParamInterface<const char*> {};

TEST_P(Replays, EndAsRecorded)
{
    const Replay r = read_replay(std::string(MANCALA_REPLAYS_DIR "/") + GetParam() + ".replay");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(r.pits.size(), static_cast<size_t>(PIT_COUNT)) << "the replay expects no pits";
    game.game_rules = r.rules;
    game.game_mode = r.mode;
    game.init_stones = r.stones;
    game.level = r.level;
    new_game();
    srand(1);   // rand as at the program's start, which never seeds it
    // Every reading of the clock moves it on by a millisecond, and the
    // recorded steps reach SDL's queue when their time comes; while no
    // recorded button is held the clock goes straight on to the next step.
    clock.now_ms = 0;
    clock.ms_per_reading = 1;
    clock.skip_idle_time = true;
    for (const Replay::Step& s : r.steps)
        clock.push_button_at(s.ms, s.button, s.down);
    // Each pass returns once it has acted on a report, so the game is played
    // until the last recorded step has been read.
    for (int pass = 0; pass < 100000 && (!clock.buttons_done() || pending_events() > 0); ++pass)
        game_loop_pass();
    EXPECT_EQ(pits_now(), r.pits);
    EXPECT_EQ(game.store[SOUTH], r.stores[SOUTH]);
    EXPECT_EQ(game.store[NORTH], r.stores[NORTH]);
    // The tally leaves the pits showing their stones; the stores hold all.
    EXPECT_EQ(game.store[SOUTH] + game.store[NORTH], PIT_COUNT * r.stones);
    EXPECT_EQ(game.to_move, r.to_move);
    EXPECT_EQ(game.game_over, r.game_over);
    EXPECT_EQ(game.cursor[SOUTH], r.cursors[SOUTH]);
    EXPECT_EQ(game.cursor[NORTH], r.cursors[NORTH]);
}

INSTANTIATE_TEST_SUITE_P(Games, Replays, ::testing::Values("awari-two-players", "mancala-two-players",
                                                                 "awari-against-the-computer"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
