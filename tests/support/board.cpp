// Boards set up by hand (see board.h).
#include "support/board.h"

#include <map>

// Sets the global game up for tests and finds long Oware games. set_position wipes the record,
// starts a new game and writes the wanted board over it, so the screen and font have to be carried
// across the wipe. The column picker tries moves on Board copies, and LongOwareGame then plays its
// choice through the cursor. The line search plays on Board values of its own and returns a start
// with its moves.
void set_position(const Position& at)
{
    SDL_Surface* const screen = game.screen;
    const uint8_t* const font = game.font;
    game = GameContext{};
    game.screen = screen;
    game.font = font;
    game.init_stones = 4;
    new_game();
    game.game_rules = at.rules;
    game.to_move = at.to_move;
    game.game_over = at.game_over;
    for (int p = 0; p < PIT_COUNT; ++p)
        game.pits[p] = at.pits[p];
    game.store[SOUTH] = at.store[SOUTH];
    game.store[NORTH] = at.store[NORTH];
    forget_positions();   // under Oware the record starts here
    redraw_needed = 0;
}

Pits pits_now()
{
    return Pits(game.pits, game.pits + PIT_COUNT);
}

int stones_in_play()
{
    int total = game.store[SOUTH] + game.store[NORTH];
    for (int n : game.pits)
        total += n;
    return total;
}

namespace {
// The hooks take no argument, so they find the living object here: one ShownCounter at a time, or
// the later takes the counts.
ShownCounter* counter = nullptr;
void count_step() { ++counter->steps; }
void count_finish() { ++counter->finishes; }
}  // namespace

ShownCounter::ShownCounter()
{
    counter = this;
    set_animation_step(count_step);
    set_finish_redraw(count_finish);
}

// Unhooks before clearing counter, which count_step and count_finish follow without a null check.
ShownCounter::~ShownCounter()
{
    set_animation_step(nullptr);
    set_finish_redraw(nullptr);
    counter = nullptr;
}

int column_of_pit(int p)
{
    return game.to_move == SOUTH ? p : facing_pit(p);
}

int mostly_quiet_column(std::mt19937& random, bool capture)
{
    int quiet[COLUMNS], captures[COLUMNS], quiet_count = 0, capture_count = 0;
    const Board now = board_of_game();
    for (int p = row_start(now.to_move); p < row_start(now.to_move) + COLUMNS; ++p) {
        Board after = now;
        if (board_legal_pit(now, p)) {
            if (board_play(after, p))
                captures[capture_count++] = p;
            else
                quiet[quiet_count++] = p;
        }
    }
    // Without a quiet pit a capture is taken unasked: 2 captures, 0 quiet, capture false draws
    // from the two.
    if (capture_count > 0 && (capture || quiet_count == 0))
        return column_of_pit(captures[random() % capture_count]);
    return quiet_count > 0 ? column_of_pit(quiet[random() % quiet_count]) : -1;
}

void LongOwareGame::start()
{
    game.game_rules = RULES_OWARE;
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.level = 3;
    game.init_stones = 8;
    new_game();
    random.seed(8);
    late_captures = 0;
}

bool LongOwareGame::move(int number)
{
    const bool late = number >= 800;
    // Asks for a capture at moves 800, 810 and so on to 990.
    const int column = mostly_quiet_column(random, late && number < 1000 && number % 10 == 0);
    if (column < 0 || no_legal_move())
        return false;
    game.cursor[game.to_move] = column;
    const int stored = game.store[SOUTH] + game.store[NORTH];
    play_cursor_move();
    late_captures += late && game.store[SOUTH] + game.store[NORTH] > stored;
    return true;
}

namespace {

// The search for a long quiet line: depth first, each position's comings
// kept by their index in the line.
struct LineSearch {
    std::mt19937 random;
    std::map<std::vector<int8_t>, std::vector<int>> comings;
    std::vector<int> pits;
    long steps = 0;

    static std::vector<int8_t> key(const Board& b)
    {
        // The stores are left out: the line has no captures, so pits and side tell its positions
        // apart.
        std::vector<int8_t> k(b.pits, b.pits + PIT_COUNT);
        k.push_back(b.to_move);
        return k;
    }
    // How often the position at index i has come among the newest
    // REPETITION_POSITIONS before it, counting the comings from index since.
    int times_before(const std::vector<int>& at, int i, int since) const
    {
        int times = 0;
        // Position i is itself one of the newest, so a coming exactly REPETITION_POSITIONS before
        // it is already out.
        for (int j : at)
            times += j > i - REPETITION_POSITIONS && j >= since;
        return times;
    }
    // Carries the line on from b, depth first. On failure pits is as it was on entry, and so are
    // the indices in comings.
    bool extend(const Board& b)
    {
        const int i = static_cast<int>(pits.size()) + 1;   // the index of the position a move gives
        // steps is shared by the whole recursion: once past 200000 no call goes deeper and the
        // search unwinds.
        if (++steps > 200000 || board_ended(b) || i > REPETITION_POSITIONS + 200)
            return false;
        const int first = static_cast<int>(random() % COLUMNS);
        for (int k = 0; k < COLUMNS; ++k) {
            const int p = row_start(b.to_move) + (first + k) % COLUMNS;
            Board after = b;
            if (!board_legal_pit(b, p) || board_play(after, p))
                continue;
            std::vector<int>& at = comings[key(after)];
            if (times_before(at, i, 0) == 2) {
                // A third coming ends the line only if both earlier ones lie at index
                // REPETITION_POSITIONS or later; otherwise the move is passed over.
                if (times_before(at, i, REPETITION_POSITIONS) == 2) {
                    pits.push_back(p);
                    return true;
                }
                continue;
            }
            at.push_back(i);
            pits.push_back(p);
            if (extend(after))
                return true;
            pits.pop_back();
            // The last entry is i again, as deeper calls that failed removed theirs.
            comings[key(after)].pop_back();
        }
        return false;
    }
};

}  // namespace

QuietLine long_quiet_oware_line()
{
    for (unsigned seed = 1;; ++seed) {
        LineSearch search{std::mt19937(seed), {}, {}, 0};
        const int stones = 4 + static_cast<int>(seed % 2);
        // Seed 1 gives 5 stones and stores of 22 and 21: 48 in all, four for each pit.
        QuietLine line{{RULES_OWARE, SOUTH, GAME_PLAYING, Pits(PIT_COUNT, 0), {22, 26 - stones}}, {}};
        Board b{};
        b.rules = RULES_OWARE;
        for (int k = 0; k < stones; ++k)
            ++b.pits[search.random() % PIT_COUNT];
        for (int p = 0; p < PIT_COUNT; ++p)
            line.start.pits[p] = b.pits[p];
        search.comings[LineSearch::key(b)].push_back(0);
        if (search.extend(b)) {
            line.pits = search.pits;
            return line;
        }
    }
}
