// The endgame table generator: for Awari and Oware, every position with at
// most ENDGAME_STONES stones on the board, solved by retrograde analysis
// with core's own rules, written as endgame-awari.tbl and endgame-oware.tbl.
//
//   mancala_endgame DIR            writes both tables into DIR
//   mancala_endgame --check DIR    0 when DIR's tables are what it computes
//   mancala_endgame --stones N DIR the same with a smaller reach (for tests)
//
// A capture leaves fewer stones, so the positions are solved a number of
// stones at a time, fewest first: a move that captures reaches a position
// already solved. Among positions of as many stones, moves go round in
// circles, so two bounds are found for each, as fixed points of the same
// step: the least share the side to move can force when play that never ends
// counts as its worst (`low`), and the most it can get when such play counts
// as its best (`high`). Both settle after a few sweeps. Where they differ,
// neither side can force the game out of the circle, and the position is
// given its own row, which the third repetition gives, held within them.
#include "ai/ai.h"
#include "core/core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int8_t UNKNOWN_LOW = -1;   // no share can be forced yet

// One side's move from a position, as the sweeps read it: a position of as
// many stones (its index among them), or the share the move is known to give.
struct Move {
    int32_t code;   // >= 0: the position reached; < 0: -(1 + share)
};

struct Level {
    int stones;
    uint32_t first;   // the index of its first position
    uint32_t count;
    std::vector<int8_t> low, high;
    std::vector<Move> moves;        // up to 6 a position
    std::vector<uint8_t> move_count;
    std::vector<int8_t> own_row;    // the mover's row, what a circle gives
};

// Every way of putting stones into the twelve pits, in the numbering's
// order: fewer stones in the first pit first, and so on.
template <typename Visit>
void each_position_from(int8_t* pits, int i, int left, Visit& visit)
{
    if (i == PIT_COUNT - 1) {
        pits[i] = static_cast<int8_t>(left);
        visit(static_cast<const int8_t*>(pits));
        return;
    }
    for (int v = 0; v <= left; v++) {
        pits[i] = static_cast<int8_t>(v);
        each_position_from(pits, i + 1, left - v, visit);
    }
}

template <typename Visit>
void each_position(int stones, Visit visit)
{
    int8_t pits[PIT_COUNT] = {};
    each_position_from(pits, 0, stones, visit);
}

void describe(Level& level, int rules, const std::vector<uint8_t>& shares)
{
    level.low.resize(level.count);
    level.high.resize(level.count);
    level.moves.resize(size_t(level.count) * 6);
    level.move_count.resize(level.count);
    level.own_row.resize(level.count);
    const int k = level.stones;
    uint32_t at = 0;
    each_position(k, [&](const int8_t* pits) {
        Board b{};
        memcpy(b.pits, pits, PIT_COUNT);
        b.to_move = SOUTH;
        b.rules = static_cast<int8_t>(rules);
        const uint32_t me = at++;
        if (endgame_index(pits, SOUTH) != level.first + me) {
            fprintf(stderr, "the numbering does not follow the positions' order\n");
            exit(1);
        }
        level.own_row[me] = static_cast<int8_t>(pits[0] + pits[1] + pits[2] + pits[3] + pits[4] + pits[5]);
        level.move_count[me] = 0;
        if (board_ended(b)) {
            Board end = b;
            board_tally(end);
            level.low[me] = level.high[me] = end.store[SOUTH];
            return;
        }
        level.low[me] = UNKNOWN_LOW;
        level.high[me] = static_cast<int8_t>(k + 1);
        int n = 0;
        for (int p = 0; p < COLUMNS; p++) {
            if (!board_legal_pit(b, p))
                continue;
            Board after = b;
            board_play(after, p);
            const int taken = after.store[SOUTH];
            const uint32_t index = endgame_index(after.pits, after.to_move);
            Move m;
            if (taken > 0)
                m.code = -(1 + (k - shares[index]));
            else
                m.code = int32_t(index - level.first);
            level.moves[size_t(me) * 6 + n++] = m;
        }
        level.move_count[me] = static_cast<uint8_t>(n);
    });
}

// One sweep over positions [from, to): each bound raised or lowered to what
// its moves give. Gives how many changed.
uint32_t sweep(Level& level, uint32_t from, uint32_t to)
{
    const int k = level.stones;
    uint32_t changed = 0;
    for (uint32_t i = from; i < to; i++) {
        const int n = level.move_count[i];
        if (n == 0)
            continue;
        int low = UNKNOWN_LOW, high = UNKNOWN_LOW;
        const Move* m = &level.moves[size_t(i) * 6];
        for (int j = 0; j < n; j++) {
            int l, h;
            if (m[j].code < 0) {
                l = h = -m[j].code - 1;
            } else {
                // The opponent's bounds, swapped: what it can force caps
                // what this side can hope for, and the other way round.
                l = k - __atomic_load_n(&level.high[m[j].code], __ATOMIC_RELAXED);
                h = k - __atomic_load_n(&level.low[m[j].code], __ATOMIC_RELAXED);
            }
            low = l > low ? l : low;
            high = h > high ? h : high;
        }
        if (low != level.low[i] || high != level.high[i]) {
            __atomic_store_n(&level.low[i], static_cast<int8_t>(low), __ATOMIC_RELAXED);
            __atomic_store_n(&level.high[i], static_cast<int8_t>(high), __ATOMIC_RELAXED);
            changed++;
        }
    }
    return changed;
}

// Sweeps until nothing changes, on every core; gives the sweeps made.
int settle(Level& level)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    int sweeps = 0;
    for (;;) {
        sweeps++;
        std::vector<uint32_t> changed(threads, 0);
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; t++)
            workers.emplace_back([&, t] {
                const uint32_t from = uint32_t(uint64_t(level.count) * t / threads);
                const uint32_t to = uint32_t(uint64_t(level.count) * (t + 1) / threads);
                changed[t] = sweep(level, from, to);
            });
        uint32_t total = 0;
        for (unsigned t = 0; t < threads; t++) {
            workers[t].join();
            total += changed[t];
        }
        if (total == 0)
            return sweeps;
    }
}

// The shares of every position of the rule set, in the numbering's order.
std::vector<uint8_t> solve(int rules, int reach, bool quiet)
{
    std::vector<uint8_t> shares(endgame_positions(reach));
    for (int k = 0; k <= reach; k++) {
        Level level;
        level.stones = k;
        level.first = endgame_positions(k - 1);
        level.count = endgame_positions(k) - level.first;
        describe(level, rules, shares);
        const int sweeps = settle(level);
        uint32_t circling = 0;
        for (uint32_t i = 0; i < level.count; i++) {
            const int low = level.low[i], high = level.high[i];
            int share = level.own_row[i];
            share = share < low ? low : share > high ? high : share;
            circling += low != high;
            shares[level.first + i] = static_cast<uint8_t>(share);
        }
        if (!quiet)
            printf("%s %2d stones: %9u positions, %3d sweeps, %8u settled by their own row\n",
                   game_rules_name(rules), k, level.count, sweeps, circling);
    }
    return shares;
}

std::vector<uint8_t> table_file(int rules, int reach, bool quiet)
{
    const std::vector<uint8_t> shares = solve(rules, reach, quiet);
    std::vector<uint8_t> file(ENDGAME_HEADER_BYTES + endgame_table_bytes(reach), 0);
    uint8_t* packed = file.data() + ENDGAME_HEADER_BYTES;
    for (size_t i = 0; i < shares.size(); i++)
        packed[i / 2] = static_cast<uint8_t>(packed[i / 2] | shares[i] << (4 * (i % 2)));
    EndgameHeader h{rules, reach, endgame_checksum(packed, endgame_table_bytes(reach))};
    write_endgame_header(h, file.data());
    return file;
}

std::vector<uint8_t> read_all(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    bool check = false;
    int reach = ENDGAME_STONES;
    int a = 1;
    for (; a < argc - 1; a++) {
        if (strcmp(argv[a], "--check") == 0)
            check = true;
        else if (strcmp(argv[a], "--stones") == 0 && a + 2 < argc)
            reach = atoi(argv[++a]);
        else
            break;
    }
    if (a != argc - 1 || reach < 0 || reach > ENDGAME_STONES_MAX) {
        fprintf(stderr, "usage: %s [--check] [--stones N] DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[a];
    int status = 0;
    const int both[2] = {RULES_AWARI, RULES_OWARE};
    for (int rules : both) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint8_t> file = table_file(rules, reach, check);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string path = dir + "/" + endgame_file_name(rules);
        if (check) {
            if (read_all(path) != file) {
                fprintf(stderr, "%s is not what the generator computes: run `make endgame`\n", path.c_str());
                status = 1;
            }
            continue;
        }
        FILE* f = fopen(path.c_str(), "wb");
        if (!f || fwrite(file.data(), 1, file.size(), f) != file.size() || fclose(f) != 0) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        printf("%s: %zu bytes, %.1f s\n", path.c_str(), file.size(), seconds);
    }
    return status;
}
