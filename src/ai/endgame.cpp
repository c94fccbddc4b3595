// The endgame tables: for Awari and Oware, what best play gives the side to
// move from every position with few stones left on the board, read from a
// file the table generator wrote (tools/endgame). The game only reads them.
#include "ai/ai.h"

#include "core/core.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>

namespace {

// binomial[n][m] = n choose m, for the positions' numbering.
struct Binomials {
    uint32_t c[ENDGAME_STONES_MAX + PIT_COUNT + 1][PIT_COUNT + 1];
    constexpr Binomials() : c()
    {
        for (int n = 0; n <= ENDGAME_STONES_MAX + PIT_COUNT; n++) {
            c[n][0] = 1;
            for (int m = 1; m <= PIT_COUNT; m++)
                c[n][m] = n == 0 ? 0 : c[n - 1][m - 1] + c[n - 1][m];
        }
    }
};
constexpr Binomials binomials;

inline uint32_t choose(int n, int m)
{
    return binomials.c[n][m];
}

// What a table holds once read: its reach and its shares, two to a byte.
struct LoadedTable {
    int stones = -1;   // -1 while none is loaded
    uint8_t shares[endgame_table_bytes(ENDGAME_STONES)];
};
LoadedTable tables[2];   // Awari's and Oware's

LoadedTable* table_of(int rules)
{
    return rules == RULES_AWARI ? &tables[0] : rules == RULES_OWARE ? &tables[1] : nullptr;
}

inline uint32_t read_u32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Why a file is not used, or null when it is: it holds a header naming the
// rule set and a reach this game can hold, then exactly the shares of that
// many positions, whose checksum the header gives.
const char* read_table(FILE* file, int rules, LoadedTable* into)
{
    uint8_t header[ENDGAME_HEADER_BYTES];
    if (fread(header, 1, sizeof header, file) != sizeof header)
        return "too short";
    EndgameHeader h;
    if (!parse_endgame_header(header, &h))
        return "not an endgame table";
    if (h.rules != rules)
        return "for another rule set";
    if (h.stones > ENDGAME_STONES)
        return "larger than this version holds";
    const uint32_t bytes = endgame_table_bytes(h.stones);
    if (fread(into->shares, 1, bytes, file) != bytes)
        return "too short";
    if (fgetc(file) != EOF)
        return "too long";
    if (endgame_checksum(into->shares, bytes) != h.checksum)
        return "damaged";
    into->stones = h.stones;
    return nullptr;
}

}  // namespace

uint32_t endgame_positions(int stones)
{
    return stones < 0 ? 0 : choose(stones + PIT_COUNT, PIT_COUNT);
}

uint32_t endgame_index(const int8_t pits[PIT_COUNT], int to_move)
{
    int q[PIT_COUNT];
    int stones = 0;
    for (int i = 0; i < PIT_COUNT; i++) {
        q[i] = pits[(row_start(to_move) + i) % PIT_COUNT];
        stones += q[i];
    }
    // The positions of fewer stones come first; then, among those of as many,
    // in the order of their pits from the mover's first, fewer stones first.
    uint32_t index = endgame_positions(stones - 1);
    int left = stones;
    for (int i = 0; i < PIT_COUNT - 1; i++) {
        const int after = PIT_COUNT - 1 - i;
        index += choose(left + after, after) - choose(left - q[i] + after, after);
        left -= q[i];
    }
    return index;
}

uint32_t endgame_checksum(const uint8_t* bytes, uint32_t count)
{
    uint32_t h = 2166136261u;   // FNV-1a
    for (uint32_t i = 0; i < count; i++)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

void write_endgame_header(const EndgameHeader& h, uint8_t out[ENDGAME_HEADER_BYTES])
{
    memset(out, 0, ENDGAME_HEADER_BYTES);
    memcpy(out, ENDGAME_MAGIC, sizeof ENDGAME_MAGIC - 1);
    out[8] = ENDGAME_FORMAT;
    out[9] = static_cast<uint8_t>(h.rules);
    out[10] = static_cast<uint8_t>(h.stones);
    const uint32_t words[2] = {endgame_positions(h.stones), h.checksum};
    for (int w = 0; w < 2; w++)
        for (int b = 0; b < 4; b++)
            out[12 + 4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
}

int parse_endgame_header(const uint8_t in[ENDGAME_HEADER_BYTES], EndgameHeader* h)
{
    if (memcmp(in, ENDGAME_MAGIC, sizeof ENDGAME_MAGIC - 1) != 0 || in[8] != ENDGAME_FORMAT || in[11] != 0)
        return 0;
    for (int i = 20; i < ENDGAME_HEADER_BYTES; i++)
        if (in[i] != 0)
            return 0;
    if ((in[9] != RULES_AWARI && in[9] != RULES_OWARE) || in[10] > ENDGAME_STONES_MAX)
        return 0;
    if (read_u32(in + 12) != endgame_positions(in[10]))
        return 0;
    h->rules = in[9];
    h->stones = in[10];
    h->checksum = read_u32(in + 16);
    return 1;
}

const char* endgame_file_name(int rules)
{
    return rules == RULES_OWARE ? "endgame-oware.tbl" : "endgame-awari.tbl";
}

int load_endgame_tables()
{
    int loaded = 0;
    const int both[2] = {RULES_AWARI, RULES_OWARE};
    for (int rules : both) {
        LoadedTable* table = table_of(rules);
        table->stones = -1;
        const char* name = endgame_file_name(rules);
        FILE* file = open_regular_file(name, "rb");
        const char* why = file ? read_table(file, rules, table) : "missing";
        if (file)
            fclose(file);
        if (why) {
            table->stones = -1;
            fprintf(stderr, "mancala: %s not used (%s): the computer plays without it\n", name, why);
        } else {
            loaded++;
        }
    }
    return loaded;
}

void forget_endgame_tables()
{
    tables[0].stones = tables[1].stones = -1;
}

int endgame_reach(int rules)
{
    const LoadedTable* table = table_of(rules);
    return table ? table->stones : -1;
}

int endgame_share(const Board& b)
{
    const LoadedTable* table = table_of(b.rules);
    if (!table || table->stones < 0)
        return -1;
    int stones = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        stones += b.pits[p];
    if (stones > table->stones)
        return -1;
    const uint32_t i = endgame_index(b.pits, b.to_move);
    const int share = (table->shares[i / 2] >> (4 * (i % 2))) & 15;
    return share <= stones ? share : stones;   // a file whose checksum holds yet says more: the most it can be
}

int endgame_move_share(const Board& b, int pit)
{
    Board after = b;
    const int before = after.store[b.to_move];
    board_play(after, pit);
    const int taken = after.store[b.to_move] - before;
    const int child = endgame_share(after);
    if (child < 0)
        return -1;
    // The stones left on the board less the opponent's share, and what the
    // move took.
    int stones = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        stones += after.pits[p];
    return stones - child + taken;
}

int endgame_best_share(const Board& b)
{
    if (endgame_share(b) < 0)
        return -1;
    int best = -1;
    for (int p = row_start(b.to_move); p < row_start(b.to_move) + COLUMNS; p++)
        if (board_legal_pit(b, p)) {
            const int s = endgame_move_share(b, p);
            best = s > best ? s : best;
        }
    return best;
}

int endgame_margin(const Board& b, int* margin)
{
    const int share = endgame_best_share(b);
    if (share < 0)
        return 0;
    int stones = 0;
    for (int p = 0; p < PIT_COUNT; p++)
        stones += b.pits[p];
    *margin = b.store[b.to_move] - b.store[b.to_move ^ 1] + 2 * share - stones;
    return 1;
}
