// Kept games for the end-to-end tests (see kept_games.h).
#include "kept_games.h"

#include "app/app.h"
#include "core/core.h"
#include "support/board.h"
#include "support/test_env.h"

#include <cstdio>

namespace {

// The game as it stands, written into the run folder.
KeptFixture keep_in(const std::string& run_dir)
{
    // The kept game is read back below by its bare name, so the run folder must be the current one
    // until the return value is built.
    WorkingDir here(run_dir);
    // The aids are on for the write alone and are left off afterwards, whatever they were before.
    player_aids = 1;
    forget_kept_game();
    keep_game();
    player_aids = 0;
    char score[32];
    snprintf(score, sizeof score, "North %02d South %02d", int(game.store[NORTH]), int(game.store[SOUTH]));
    return {read_file("mancala.game"), game.to_move == SOUTH ? "South to play" : "North to play", score};
}

}  // namespace

KeptFixture keep_long_oware_game(const std::string& run_dir)
{
    LongOwareGame long_game;
    long_game.start();
    for (int move = 0; move < 1100; ++move)
        long_game.move(move);
    return keep_in(run_dir);
}

KeptFixture keep_oware_before_a_third_repetition(const std::string& run_dir)
{
    const QuietLine line = long_quiet_oware_line();
    set_position(line.start);
    game.game_mode = MODE_HUMAN_VS_HUMAN;
    game.level = 3;
    // Plays all but the last pit of the line: with 5 pits, moves 0 to 3.
    for (size_t move = 0; move + 1 < line.pits.size(); ++move) {
        game.cursor[game.to_move] = column_of_pit(line.pits[move]);
        play_cursor_move();
    }
    // The last pit is only pointed at, so the file holds the position before that move.
    game.cursor[game.to_move] = column_of_pit(line.pits.back());
    return keep_in(run_dir);
}

KeptFixture keep_game_with_an_earlier_redo(const std::string& run_dir)
{
    LongOwareGame long_game;
    long_game.start();
    std::string earlier;
    for (int move = 0; move < 160; ++move) {
        long_game.move(move);
        // After move 9, moves 8 and 9 are taken back, their redo line is copied, and both are
        // redone so play goes on unchanged; after move 159 the two stay taken back.
        if (move == 9 || move == 159) {
            take_back_move();
            take_back_move();
        }
        if (move == 9) {
            earlier = line_value(keep_in(run_dir).text, "mancala_redo");
            redo_move();
            redo_move();
        }
    }
    KeptFixture kept = keep_in(run_dir);
    kept.text = with_line(kept.text, "mancala_redo", earlier.c_str());
    // Overwrites the file so that it matches the returned text; turn and score still fit, as only
    // the redo line changed.
    write_file(run_dir + "/mancala.game", kept.text);
    return kept;
}
