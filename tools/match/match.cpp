// Match tool: two computers play each other from random openings, each
// opening twice with the colours swapped, and the first one's score is
// printed (a draw counts half) with its 95 % margin. Built with the game,
// never run by the tests.
//
//   mancala_match [--tables DIR] RULES A B [GAMES [STONES [SEED]]]
//
// RULES is awari, mancala, oware or kalah. A and B name a computer as
// MODEL:LEVEL, MODEL being exact (the search of the game's own rules) or
// first (the game's first model: under Oware its Awari model, under Kalah
// its Mancala model, with its fall-back column, the next column to the right
// that the game accepts), LEVEL a search depth; or as max (the game's level
// Max) or max:PLAYS (Max on a budget of PLAYS plays a move), either followed
// by ,KEY=N for each part of Max's style changed: again=N (the half-plies a
// move that earns another turn takes), stores=N and rows=N (a leaf's weights
// of the stores' and the rows' differences; see MaxStyle), tables=0 (Max
// without the endgame tables). With --tables DIR first, the endgame tables
// are read from DIR. GAMES (200) is
// rounded up to a whole number of opening pairs; STONES (4) stones a pit;
// SEED (1) seeds the openings and rand(). An opening is four random legal moves; a game still going after
// 300 moves ends there, each row's stones to its owner. The line printed
// ends with Max's mean depth, the deepest it finished in each search.
#include "ai/ai.h"
#include "core/core.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>

namespace {

constexpr int OPENING_MOVES = 4;
constexpr int MOVES_MAX = 300;

struct Player {
    bool exact;
    int level;         // 0 for Max
    int32_t plays;     // Max's budget
    MaxStyle style;    // Max's search
    bool tuned;        // its style named on the command line
    bool tables;       // Max reads the endgame tables (when they are read)
};

// Max's style (p.style, the rule set's as the game plays it) changed by the
// name's ",KEY=VALUE" tail: again (the half-plies an extra turn takes),
// stores and rows (the leaf's weights).
bool parse_tuning(const char* text, Player& p)
{
    static const struct {
        const char* key;
        int MaxStyle::*field;
    } keys[] = {
        {"again", &MaxStyle::extra_turn_cost},
        {"stores", &MaxStyle::store_weight},
        {"rows", &MaxStyle::row_weight},
    };
    while (*text == ',') {
        text++;
        if (!strncmp(text, "tables=", 7) && (text[7] == '0' || text[7] == '1')) {
            p.tables = text[7] == '1';
            text += 8;
            continue;
        }
        const char* equals = strchr(text, '=');
        if (!equals)
            return false;
        bool known = false;
        for (const auto& k : keys)
            if (size_t(equals - text) == strlen(k.key) && !strncmp(text, k.key, strlen(k.key))) {
                char* end = nullptr;
                p.style.*k.field = static_cast<int>(strtol(equals + 1, &end, 10));
                text = end;
                known = true;
            }
        if (!known)
            return false;
        p.tuned = true;
    }
    return *text == 0;
}

bool parse_player(const char* text, Player& p)
{
    const char* colon = strchr(text, ':');
    if (!strncmp(text, "max", 3) && (text[3] == 0 || text[3] == ':' || text[3] == ',')) {
        p.exact = true;
        p.level = 0;
        p.plays = MAX_PLAYS;
        p.tables = true;
        const char* tail = text + 3;
        if (*tail == ':') {
            char* end = nullptr;
            p.plays = static_cast<int32_t>(strtol(tail + 1, &end, 10));
            tail = end;
        }
        return p.plays > 0 && parse_tuning(tail, p);
    }
    if (!colon)
        return false;
    const size_t n = static_cast<size_t>(colon - text);
    if (n == 5 && !strncmp(text, "exact", 5))
        p.exact = true;
    else if (n == 5 && !strncmp(text, "first", 5))
        p.exact = false;
    else
        return false;
    p.level = atoi(colon + 1);
    return p.level >= 1 && p.level <= SEARCH_DEPTH_MAX;
}

int parse_rules(const char* text)
{
    for (int r = GAME_RULES_MIN; r <= GAME_RULES_MAX; r++)
        if (!strcasecmp(text, game_rules_name(r)))
            return r;
    return -1;
}

// Max's searches: how many, and the depths they finished.
long max_searches = 0, max_depths = 0;

// The column the player chooses for the side to move.
int choose(const Player& p)
{
    if (p.level != 0)
        return model_column(p.exact ? 1 : 0, p.level);
    const MaxStyle kept = max_styles[game.game_rules];
    if (p.tuned)
        max_styles[game.game_rules] = p.style;
    max_tuning.endgame = p.tables;
    const int column = max_model_column(p.plays);
    max_styles[game.game_rules] = kept;
    if (max_report.depth > 0) {
        max_searches++;
        max_depths += max_report.depth;
    }
    return column;
}

// Plays one game from the opening; gives A's score (1, 0.5 or 0).
double play_game(int rules, int stones, const int* opening, const Player& a, const Player& b, int a_side,
                 int& moves)
{
    game.game_rules = rules;
    game.init_stones = stones;
    new_game();
    for (int k = 0; k < OPENING_MOVES; k++) {
        game.cursor[game.to_move] = opening[k];
        play_cursor_move();
    }
    for (moves = OPENING_MOVES; moves < MOVES_MAX && !no_legal_move(); moves++) {
        game.cursor[game.to_move] = choose(game.to_move == a_side ? a : b);
        play_cursor_move();
    }
    final_tally();
    const int mine = game.store[a_side], theirs = game.store[a_side ^ 1];
    return mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0;
}

// A random opening: OPENING_MOVES legal columns from a new game, after
// which the game must still go on (redrawn otherwise).
void random_opening(std::mt19937& random, int rules, int stones, int* opening)
{
    for (;;) {
        game.game_rules = rules;
        game.init_stones = stones;
        new_game();
        int k = 0;
        for (; k < OPENING_MOVES && !no_legal_move(); k++) {
            do
                opening[k] = static_cast<int>(random() % COLUMNS);
            while (!is_legal_pit(column_to_pit(opening[k])));
            game.cursor[game.to_move] = opening[k];
            play_cursor_move();
        }
        if (k == OPENING_MOVES && !no_legal_move())
            return;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // --tables DIR: the endgame tables read from DIR first.
    if (argc > 2 && !strcmp(argv[1], "--tables")) {
        if (chdir(argv[2]) != 0 || load_endgame_tables() == 0)
            return 1;
        argv += 2;
        argc -= 2;
    }
    Player a{}, b{};
    const int rules = argc > 1 ? parse_rules(argv[1]) : -1;
    if (rules >= 0)
        a.style = b.style = max_styles[rules];
    if (argc < 4 || rules < 0 || !parse_player(argv[2], a) || !parse_player(argv[3], b)) {
        fprintf(stderr, "mancala_match awari|mancala|oware|kalah exact|first:LEVEL|max[:PLAYS][,KEY=N...] "
                        "exact|first:LEVEL|max[:PLAYS][,KEY=N...] [GAMES [STONES [SEED]]]\n");
        return 2;
    }
    const int games = argc > 4 ? atoi(argv[4]) : 200;
    const int stones = argc > 5 ? atoi(argv[5]) : 4;
    const unsigned seed = argc > 6 ? static_cast<unsigned>(atoi(argv[6])) : 1u;
    std::mt19937 random(seed);
    srand(seed);
    const auto start = std::chrono::steady_clock::now();
    double total = 0, squares = 0;
    int played = 0, wins = 0, draws = 0, cut = 0;
    long all_moves = 0;
    while (played < games) {
        int opening[OPENING_MOVES];
        random_opening(random, rules, stones, opening);
        for (int a_side = SOUTH; a_side <= NORTH; a_side++) {
            int moves = 0;
            const double score = play_game(rules, stones, opening, a, b, a_side, moves);
            total += score;
            squares += score * score;
            wins += score == 1.0;
            draws += score == 0.5;
            cut += moves == MOVES_MAX;
            all_moves += moves;
            played++;
        }
    }
    const double mean = total / played;
    const double variance = played > 1 ? (squares - played * mean * mean) / (played - 1) : 0;
    const double margin = 1.96 * std::sqrt(variance / played);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char depths[64] = "";
    if (max_searches > 0)
        snprintf(depths, sizeof depths, "; Max's depth %.1f", double(max_depths) / double(max_searches));
    printf("%s, %d stones: %s against %s, %d games: %.1f %% ± %.1f %% "
           "(%d won, %d drawn, %d lost; %d cut at %d moves; %.0f moves a game%s; %.0f s)\n",
           game_rules_name(rules), stones, argv[2], argv[3], played, 100 * mean, 100 * margin, wins, draws,
           played - wins - draws, cut, MOVES_MAX, double(all_moves) / played, depths, seconds);
    return 0;
}
