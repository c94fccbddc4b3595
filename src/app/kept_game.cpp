// The kept game "./mancala.game": with the player aids on, the game in
// progress with its take-back and redo history, written after every move
// that ends and read back at start-up. One "key=value" line per key, lists
// as numbers separated by single spaces; a file that is odd in any way is
// not used, with one line on standard error saying why.
#include "app/app.h"

#include "setting_keys.h"
#include "core/core.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A whole position in the history lists is its POSITION_NUMBERS numbers, in
// core's order of them (position_numbers). A repetition position: the twelve
// pits and the side to move.
constexpr int SEEN_NUMBERS = 13;
// The largest mark of the repetition record a file may give.
constexpr int MARK_MAX = 1 << 24;

// What a file holds, checked before any of it reaches the game; the game to
// be written is staged in it too, so that both go through the same keys.
struct KeptGame {
    int32_t mode, rules, level, stones, cpu_side, first;
    GamePosition now;
    int32_t dropped;   // the repetition record's first index kept
    int seen_count;
    SeenPosition seen[REPETITION_POSITIONS];
    int before_count, redo_count;
    GamePosition before[HISTORY_MOVES];
    GamePosition redo[HISTORY_MOVES];
};
KeptGame kept;
// The staged numbers that the game keeps as they are, beside where it keeps
// them.
struct StagedNumber {
    int32_t* staged;
    int32_t* game;
};
const StagedNumber STAGED_NUMBERS[] = {
    {&kept.mode, &game.game_mode},
    {&kept.rules, &game.game_rules},
    {&kept.level, &game.level},
    {&kept.stones, &game.init_stones},
    {&kept.cpu_side, &game.cpu_side},
    {&kept.first, &first_side},
    {&kept.dropped, &repetitions.dropped},
};

char text[KEPT_GAME_MAX_BYTES + 1];      // the file as read, or as it is to be written
char written[KEPT_GAME_MAX_BYTES + 1];   // what the file was last known to hold
size_t written_length = 0;
bool write_failed = false;   // reported once, until a write lands again

// ---- The keys -----------------------------------------------------------------------
// The keys, in the order they are written and read back. A list key's value
// is a number of whole groups of `group` numbers; every other key has exactly
// `count`.
enum Key {
    K_MODE, K_RULES, K_LEVEL, K_STONES, K_CPU_SIDE, K_TO_MOVE, K_GAME_OVER, K_PITS, K_STORES,
    K_CURSORS, K_LAST_MOVE, K_REPETITIONS, K_SEEN, K_HISTORY, K_REDO, K_FIRST, KEY_COUNT
};
struct KeyShape {
    const char* name;
    int count;   // numbers of a fixed value, or 0 for a list
    int group;   // numbers per list entry
    int most;    // list entries at most
    bool oware;  // the repetition keys: there under Oware, and only there
    // A key a file of an older game lacks: missing, it reads as 0, and it is
    // written only when it is not 0, so that such a game is kept in the very
    // lines an older game wrote and reads.
    bool later = false;
};
// The settings the game is played with, and the side that opened it, are
// named as in the settings file.
constexpr KeyShape KEYS[KEY_COUNT] = {
    {SETTING_KEYS[SETTING_GAME_MODE].key, 1, 0, 0, false},
    {SETTING_KEYS[SETTING_GAME_RULES].key, 1, 0, 0, false},
    {SETTING_KEYS[SETTING_LEVEL].key, 1, 0, 0, false},
    {SETTING_KEYS[SETTING_INIT_STONES].key, 1, 0, 0, false},
    {"mancala_cpu_side", 1, 0, 0, false},
    {"mancala_to_move", 1, 0, 0, false},
    {"mancala_game_over", 1, 0, 0, false},
    {"mancala_pits", PIT_COUNT, 0, 0, false},
    {"mancala_stores", 2, 0, 0, false},
    {"mancala_cursors", 2, 0, 0, false},
    {"mancala_last_move", 2, 0, 0, false},
    {"mancala_repetitions", 3, 0, 0, true},
    {"mancala_seen", 0, SEEN_NUMBERS, REPETITION_POSITIONS, true},
    {"mancala_history", 0, POSITION_NUMBERS, HISTORY_MOVES, false},
    {"mancala_redo", 0, POSITION_NUMBERS, HISTORY_MOVES, false},
    {SETTING_KEYS[SETTING_FIRST].key, 1, 0, 0, false, true},   // 1 when North opened the game
};
// The numbers of the longest value, and of the longest list entry.
constexpr int MOST_NUMBERS = SEEN_NUMBERS * REPETITION_POSITIONS;
static_assert(MOST_NUMBERS >= POSITION_NUMBERS * HISTORY_MOVES, "room for the longest list");
constexpr int ENTRY_NUMBERS = POSITION_NUMBERS;
static_assert(ENTRY_NUMBERS >= SEEN_NUMBERS, "room for the longest entry");

// Where number i of a fixed key lies in the staged game: the one tie
// between a key and what it holds, for reading and writing alike.
int32_t& fixed_number(int key, int i)
{
    GamePosition& now = kept.now;
    switch (key) {
    case K_MODE: return kept.mode;
    case K_RULES: return kept.rules;
    case K_LEVEL: return kept.level;
    case K_STONES: return kept.stones;
    case K_CPU_SIDE: return kept.cpu_side;
    case K_TO_MOVE: return now.to_move;
    case K_GAME_OVER: return now.game_over;
    case K_PITS: return now.pits[i];
    case K_STORES: return now.store[i];
    case K_CURSORS: return now.cursor[i];
    case K_LAST_MOVE: return i == 0 ? now.last.pit : now.last.extra_turn;
    case K_REPETITIONS: return i == 0 ? kept.dropped : i == 1 ? now.positions_first : now.positions_end;
    }
    return kept.first;   // K_FIRST; a list has no fixed numbers
}

// The entries of a list key in the staged game, and one position of the
// history or of redo.
int& entries(int key)
{
    return key == K_SEEN ? kept.seen_count : key == K_HISTORY ? kept.before_count : kept.redo_count;
}
GamePosition& listed_position(int key, int i)
{
    return key == K_HISTORY ? kept.before[i] : kept.redo[i];
}

// Whether a file of the staged game's rule set may have the key: the
// repetition keys only under Oware.
bool key_belongs(int key)
{
    return !KEYS[key].oware || kept.rules == RULES_OWARE;
}

// ---- Reading -----------------------------------------------------------------------
// The reason the file read is not used, for the one line on standard error.
char why[160];
bool refuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(why, sizeof why, format, args);
    va_end(args);
    return false;
}

// The numbers of one value: decimal, an optional '-', separated by single
// spaces; at most `room`. False for anything else.
bool read_numbers(const char* value, const char* end, int32_t* numbers, int room, int* count)
{
    *count = 0;
    const char* c = value;
    while (c < end) {
        if (*count == room)
            return false;
        const bool negative = *c == '-';
        if (negative)
            ++c;
        const char* digits = c;
        int32_t n = 0;
        while (c < end && *c >= '0' && *c <= '9') {
            if (c - digits == 9)
                return false;   // longer than any number the file can hold
            n = 10 * n + (*c++ - '0');
        }
        if (c == digits)
            return false;
        numbers[(*count)++] = negative ? -n : n;
        if (c < end && (*c++ != ' ' || c == end))
            return false;
    }
    return true;
}

bool in(int32_t value, int lo, int hi)
{
    return value >= lo && value <= hi;
}

// Whether a position makes sense for the game's stones: every count in its
// range and every stone accounted for. A finished game's pits keep their
// stones after the tally, so then the stores alone hold them all.
bool position_sound(const GamePosition& p, int total)
{
    int pits = 0;
    for (int32_t n : p.pits) {
        if (!in(n, 0, total))
            return false;
        pits += n;
    }
    const int stores = p.store[SOUTH] + p.store[NORTH];
    if (!in(p.store[SOUTH], 0, total) || !in(p.store[NORTH], 0, total) || !in(p.cursor[SOUTH], 0, COLUMNS - 1) ||
        !in(p.cursor[NORTH], 0, COLUMNS - 1) || !in(p.to_move, SOUTH, NORTH) ||
        !in(p.game_over, GAME_PLAYING, GAME_RESIGNATION_ASKED) || !in(p.last.pit, -1, PIT_COUNT - 1) ||
        !in(p.last.extra_turn, 0, 1) || !in(p.positions_first, 0, MARK_MAX) ||
        !in(p.positions_end, p.positions_first, MARK_MAX))
        return false;
    if (p.game_over == GAME_OVER)
        return stores == total && pits <= total;
    return pits + stores == total;
}

// Takes one list entry's numbers into the staged game (a repeated position's
// numbers out of range made -1, which no position has).
void take_entry(int key, int i, const int32_t* n)
{
    if (key == K_SEEN) {
        for (int p = 0; p < PIT_COUNT; ++p)
            kept.seen[i].pits[p] = static_cast<int8_t>(in(n[p], 0, 127) ? n[p] : -1);
        kept.seen[i].to_move = static_cast<int8_t>(in(n[PIT_COUNT], 0, 1) ? n[PIT_COUNT] : -1);
    } else {
        position_from_numbers(n, &listed_position(key, i));
    }
}

// Which keys the file gave.
bool given[KEY_COUNT];
int32_t numbers[MOST_NUMBERS];

// Splits the text into its lines and their values; false, with the reason,
// at the first thing that is odd about their form.
bool read_lines(const char* start, size_t size)
{
    memset(&kept, 0, sizeof kept);   // a key not given reads as 0
    memset(given, 0, sizeof given);
    const char* end = start + size;
    for (const char* line = start; line < end;) {
        const char* newline = static_cast<const char*>(memchr(line, '\n', size_t(end - line)));
        if (!newline)
            return refuse("its last line is cut short");
        const char* equals = static_cast<const char*>(memchr(line, '=', size_t(newline - line)));
        if (!equals)
            return refuse("a line without '='");
        int key = 0;
        while (key < KEY_COUNT && (strlen(KEYS[key].name) != size_t(equals - line) ||
                                   memcmp(KEYS[key].name, line, size_t(equals - line)) != 0))
            ++key;
        if (key == KEY_COUNT)
            return refuse("an unknown key '%.*s'", int(equals - line < 40 ? equals - line : 40), line);
        const KeyShape& shape = KEYS[key];
        if (given[key])
            return refuse("%s given twice", shape.name);
        given[key] = true;
        const int room = shape.count ? shape.count : shape.group * shape.most;
        int count = 0;
        if (!read_numbers(equals + 1, newline, numbers, room, &count))
            return refuse("%s is not %s", shape.name, shape.count ? "its numbers" : "a list of numbers");
        if (shape.count) {
            if (count != shape.count)
                return refuse("%s needs %d numbers", shape.name, shape.count);
            for (int i = 0; i < count; ++i)
                fixed_number(key, i) = numbers[i];
        } else {
            if (count % shape.group != 0)
                return refuse("%s is not whole entries of %d numbers", shape.name, shape.group);
            entries(key) = count / shape.group;
            for (int i = 0; i < entries(key); ++i)
                take_entry(key, i, numbers + i * shape.group);
        }
        line = newline + 1;
    }
    return true;
}

// Whether the staged game makes sense as a whole.
bool kept_game_sound()
{
    const bool oware = kept.rules == RULES_OWARE;
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (!key_belongs(key)) {
            if (given[key])
                return refuse("%s under a rule set without repetitions", KEYS[key].name);
        } else if (!given[key] && !KEYS[key].later) {
            return refuse("no %s", KEYS[key].name);
        }
    }
    if (!in(kept.mode, GAME_MODE_MIN, GAME_MODE_MAX) || !in(kept.rules, GAME_RULES_MIN, GAME_RULES_MAX) ||
        !in(kept.level, LEVEL_MIN, LEVEL_MAX) || !in(kept.stones, INIT_STONES_MIN, INIT_STONES_MAX))
        return refuse("a setting outside its range");
    if (!in(kept.cpu_side, SOUTH, NORTH))
        return refuse("no side for the computer");
    if (!in(kept.first, SOUTH, NORTH))
        return refuse("no side that moved first");
    const int total = PIT_COUNT * kept.stones;
    if (!position_sound(kept.now, total))
        return refuse("the position does not add up");
    // The repetition record: the marks of every position within what it holds.
    int32_t lo = 0, hi = 0;
    if (oware) {
        lo = kept.dropped;
        hi = kept.dropped + kept.seen_count;
        if (!in(lo, 0, MARK_MAX) || kept.now.positions_first < lo)
            return refuse("the repetition marks do not match the position");
        for (int i = 0; i < kept.seen_count; ++i) {
            bool sound = in(kept.seen[i].to_move, SOUTH, NORTH);
            for (int8_t n : kept.seen[i].pits)
                sound = sound && in(n, 0, total);
            if (!sound)
                return refuse("a repeated position that does not add up");
        }
    }
    // Marks before the record's oldest position mean what take back makes
    // of them (an earlier version wrote them so once its record had filled).
    const auto marks_within = [&](GamePosition& p) {
        if (!oware)
            return p.positions_first == 0 && p.positions_end == 0;
        keep_marks_within(lo, &p.positions_first, &p.positions_end);
        return p.positions_end <= hi;
    };
    if (!marks_within(kept.now))
        return refuse("the repetition marks lie outside the record");
    if (kept.before_count + kept.redo_count > HISTORY_MOVES)
        return refuse("more history than the game keeps");
    for (int i = 0; i < kept.before_count + kept.redo_count; ++i) {
        GamePosition& p = i < kept.before_count ? kept.before[i] : kept.redo[i - kept.before_count];
        if (!position_sound(p, total) || !marks_within(p))
            return refuse("a %s position that does not add up", i < kept.before_count ? "history" : "redo");
    }
    return true;
}

// ---- Whether the game could have been played -------------------------------------------
// The rules themselves say whether the staged game follows move by move:
// core's Board operations replay each step.

SeenPosition seen_of(const GamePosition& p)
{
    SeenPosition s;
    for (int i = 0; i < PIT_COUNT; ++i)
        s.pits[i] = static_cast<int8_t>(p.pits[i]);
    s.to_move = static_cast<int8_t>(p.to_move);
    return s;
}

Board board_from(const SeenPosition& s)
{
    Board b{};
    memcpy(b.pits, s.pits, sizeof b.pits);
    b.to_move = s.to_move;
    b.rules = static_cast<int8_t>(kept.rules);
    return b;
}

// A position as the rules play it. Once the game is over its stores hold the
// tally as well, which comes off again; false when they are short of it.
bool board_before_tally(const GamePosition& p, Board* b)
{
    *b = board_from(seen_of(p));
    Board rows = *b;   // each row's stones, tallied into empty stores
    if (p.game_over == GAME_OVER)
        board_tally(rows);
    for (int s = 0; s < 2; ++s) {
        if (p.store[s] < rows.store[s])
            return false;
        b->store[s] = static_cast<int8_t>(p.store[s] - rows.store[s]);
    }
    return true;
}

// The record's positions of p: from the last capture (or the record's
// oldest) to p's own, the newest.
const SeenPosition* positions_of(const GamePosition& p, int* count)
{
    *count = p.positions_end - p.positions_first;
    return kept.seen + (p.positions_first - kept.dropped);
}

// Whether the record ends at p's own position; a position taken back past
// the record's oldest one has none.
bool record_ends_at(const GamePosition& p)
{
    int count = 0;
    const SeenPosition* seen = positions_of(p, &count);
    if (count == 0)
        return p.positions_first == kept.dropped;
    const SeenPosition own = seen_of(p);
    return times_among(seen + count - 1, 1, own.pits, own.to_move) == 1;
}

// Whether each position of the record is one legal move from the one before
// (the stores play no part in Oware's sowing or legality).
bool record_follows()
{
    for (int i = 1; i < kept.seen_count; ++i) {
        const Board before = board_from(kept.seen[i - 1]);
        bool found = false;
        for (int p = row_start(before.to_move); p < row_start(before.to_move) + COLUMNS; ++p) {
            Board after = before;
            if (board_legal_pit(before, p)) {
                board_play(after, p);
                found = found || times_among(&kept.seen[i], 1, after.pits, after.to_move) == 1;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Whether `after` is what the move its last-move mark names makes of
// `before`: a legal move of the side to move in a game that goes on, the
// same pits, stores and side to move (tallied when the game ended there),
// the extra-turn mark, and under Oware the record's marks moved on by one
// position, anew after a capture. Only the game's own position may have
// ended before a move to redo: a resignation after a take back.
bool follows(const GamePosition& before, bool is_now, const GamePosition& after)
{
    Board b;
    if ((before.game_over != GAME_PLAYING && !is_now) || !board_before_tally(before, &b) || board_ended(b))
        return false;
    int count = 0;
    const SeenPosition* seen = positions_of(before, &count);
    if (kept.rules == RULES_OWARE && times_among(seen, count, b.pits, b.to_move) >= 3)
        return false;
    const int pit = after.last.pit;
    if (!pit_in_row(b.to_move, pit) || !board_legal_pit(b, pit))
        return false;
    Board played = b;
    const int captured = board_play(played, pit);
    Board shown = played;
    if (after.game_over == GAME_OVER)
        board_tally(shown);
    bool same = after.to_move == played.to_move && after.last.extra_turn == (played.to_move == b.to_move) &&
                after.store[SOUTH] == shown.store[SOUTH] && after.store[NORTH] == shown.store[NORTH];
    for (int p = 0; p < PIT_COUNT; ++p)
        same = same && after.pits[p] == played.pits[p];
    if (!same || kept.rules != RULES_OWARE)
        return same;
    if (count == 0)   // taken back past the record's oldest position
        return after.positions_first == kept.dropped && after.positions_end <= kept.dropped + 1;
    return after.positions_first == (captured ? before.positions_end : before.positions_first) &&
           after.positions_end == before.positions_end + 1;
}

// Whether the staged game could have been played: the record a chain of
// moves ending at each position, the history a chain of moves to the game's
// position, and the moves to redo a chain from it.
bool kept_game_follows()
{
    if (kept.rules == RULES_OWARE) {
        if (!record_follows())
            return refuse("a repeated position that does not follow from the one before");
        bool ends = record_ends_at(kept.now);
        for (int i = 0; i < kept.before_count + kept.redo_count; ++i)
            ends = ends && record_ends_at(i < kept.before_count ? kept.before[i] : kept.redo[i - kept.before_count]);
        if (!ends)
            return refuse("the repetition record does not end at a position of the game");
    }
    for (int i = 1; i < kept.before_count; ++i)
        if (!follows(kept.before[i - 1], false, kept.before[i]))
            return refuse("a history position that does not follow from the one before");
    if (kept.before_count > 0 && !follows(kept.before[kept.before_count - 1], false, kept.now))
        return refuse("the position does not follow from its history");
    for (int i = 0; i < kept.redo_count; ++i)
        if (!follows(i == 0 ? kept.now : kept.redo[i - 1], i == 0, kept.redo[i]))
            return refuse("a redo position that does not follow from the one before");
    return true;
}

// Puts the staged game in place of the game's.
void resume_staged()
{
    for (const StagedNumber& n : STAGED_NUMBERS)
        *n.game = *n.staged;
    memcpy(repetitions.seen, kept.seen, sizeof(SeenPosition) * size_t(kept.seen_count));
    put_position(kept.now);
    restore_moves(kept.before, kept.before_count, kept.redo, kept.redo_count);
    redraw_needed = 1;
}

// ---- Writing ------------------------------------------------------------------------
size_t length = 0;
bool overflow = false;

void put(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text + length, sizeof text - length, format, args);
    va_end(args);
    if (n < 0 || size_t(n) >= sizeof text - length)
        overflow = true;
    else
        length += size_t(n);
}

// The game staged as the file holds it: its numbers, its position, its
// history and moves to redo, their marks within the record as take back
// would bring them, and under Oware every position the record still holds
// that the game or its history can reach.
void stage_game()
{
    for (const StagedNumber& n : STAGED_NUMBERS)
        *n.staged = *n.game;
    position_of_game(&kept.now);
    kept.before_count = moves_remembered();
    for (int i = 0; i < kept.before_count; ++i)
        kept.before[i] = position_before_move(i);
    kept.redo_count = moves_redoable();
    for (int i = 0; i < kept.redo_count; ++i)
        kept.redo[i] = position_to_redo(i);
    int hi = repetitions.end;
    for (int key : {K_HISTORY, K_REDO}) {
        for (int i = 0; i < entries(key); ++i) {
            GamePosition& p = listed_position(key, i);
            hi = std::max(hi, int(p.positions_end));
            keep_marks_within(repetitions.dropped, &p.positions_first, &p.positions_end);
        }
    }
    kept.seen_count = kept.rules == RULES_OWARE ? hi - repetitions.dropped : 0;
    memcpy(kept.seen, repetitions.seen, sizeof(SeenPosition) * size_t(kept.seen_count));
}

// One list entry's numbers from the staged game, as take_entry takes them.
void entry_numbers(int key, int i, int32_t* n)
{
    if (key == K_SEEN) {
        for (int p = 0; p < PIT_COUNT; ++p)
            n[p] = kept.seen[i].pits[p];
        n[PIT_COUNT] = kept.seen[i].to_move;
    } else {
        position_numbers(listed_position(key, i), n);
    }
}

// The game as the file holds it, into text: the staged game through the
// keys in their order, each one the file of its rule set has (a later key
// only when it is not 0), its numbers separated by single spaces.
void describe_game()
{
    length = 0;
    overflow = false;
    stage_game();
    for (int key = 0; key < KEY_COUNT; ++key) {
        const KeyShape& shape = KEYS[key];
        if (!key_belongs(key) || (shape.later && fixed_number(key, 0) == 0))
            continue;
        put("%s=", shape.name);
        if (shape.count) {
            for (int i = 0; i < shape.count; ++i)
                put(i ? " %d" : "%d", int(fixed_number(key, i)));
        } else {
            int32_t n[ENTRY_NUMBERS];
            for (int e = 0; e < entries(key); ++e) {
                entry_numbers(key, e, n);
                for (int i = 0; i < shape.group; ++i)
                    put(e || i ? " %d" : "%d", int(n[i]));
            }
        }
        put("\n");
    }
}

void report_write_failure(const char* reason)
{
    if (!write_failed)
        fprintf(stderr, "mancala.game not written: %s\n", reason);
    write_failed = true;
}
}  // namespace

int read_kept_game(const char* bytes, size_t size)
{
    if (size > KEPT_GAME_MAX_BYTES)
        return refuse("it is larger than %d bytes", KEPT_GAME_MAX_BYTES);
    if (!read_lines(bytes, size))
        return 0;
    if (!kept_game_sound() || !kept_game_follows())
        return 0;
    resume_staged();
    return 1;
}

// The file exists only while the aids are on (turning them off removes it),
// so a kept game that reads whole brings the aids back on with it, whatever
// the settings file says: it may never have been saved with them on.
int resume_kept_game()
{
    struct stat st;
    if (lstat(KEPT_GAME_FILE, &st) != 0)
        return 0;   // no kept game: nothing to say
    bool usable = false;
    size_t size = 0;
    if (!S_ISREG(st.st_mode)) {
        refuse("it is not a plain file");
    } else if (st.st_size > KEPT_GAME_MAX_BYTES) {
        refuse("it is larger than %d bytes", KEPT_GAME_MAX_BYTES);
    } else {
        FILE* file = open_regular_file(KEPT_GAME_FILE, "rb");
        if (!file) {
            refuse("it cannot be read");
        } else {
            // One byte more than a file may hold shows one that grew meanwhile.
            size = fread(text, 1, sizeof text, file);
            if (ferror(file))
                refuse("it cannot be read");
            else
                usable = read_kept_game(text, size) == 1;
            fclose(file);
        }
    }
    if (!usable) {
        fprintf(stderr, "mancala.game not used: %s\n", why);
        new_game();
        return 0;
    }
    player_aids = 1;
    return 1;
}

void mark_game_kept()
{
    describe_game();
    memcpy(written, text, length);
    written_length = overflow ? 0 : length;
}

int keep_game()
{
    if (!player_aids)
        return 0;
    describe_game();
    if (overflow) {
        report_write_failure("the game does not fit the file");
        return 1;
    }
    if (length == written_length && memcmp(text, written, length) == 0)
        return 0;
    ReplacingFile replacing;
    FILE* file = start_replacing(&replacing, KEPT_GAME_FILE, 0644);
    if (!file) {
        report_write_failure(strerror(errno));
        return 1;
    }
    const bool ok = fwrite(text, 1, length, file) == length;
    if (finish_replacing(&replacing, ok) != 0) {
        report_write_failure("the file could not be replaced");
        return 1;
    }
    write_failed = false;
    memcpy(written, text, length);
    written_length = length;
    return 0;
}

void forget_kept_game()
{
    remove_file(KEPT_GAME_FILE);
    written_length = 0;
}
