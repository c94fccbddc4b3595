// Kept games for the end-to-end tests: played in the test by the game's own
// rules and written into the run folder by the game's own writer, with the
// aids on, as the program would have kept them.
#pragma once
#include <string>

struct KeptFixture {
    std::string text;    // what the file holds
    std::string turn;    // the turn line the board shows, "South to play" or "North to play"
    std::string score;   // the stores' line, "North 00 South 00"
};
// Oware between two players, 8 stones a pit, 1100 moves, quiet but for a few
// captures: a game past the repetition record's fill.
KeptFixture keep_long_oware_game(const std::string& run_dir);
// Oware between two players, longer without a capture than the repetition
// record holds, the mover's cursor on the move that brings a position the
// third time.
KeptFixture keep_oware_before_a_third_repetition(const std::string& run_dir);
// The long Oware game after 160 moves, two taken back, its moves to redo
// replaced by the ones it had 150 moves earlier.
KeptFixture keep_game_with_an_earlier_redo(const std::string& run_dir);
