// The game's events as the rules tell them (the sound's hook): each kind at
// its moment, in order with the animation steps and the end's redraw.
#include "support/board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the rules told and showed, one letter each: S a stone, C a capture,
// X an extra turn, R a refusal, E the end; '.' an animation step, 'f' the
// end's redraw.
std::string told;

void tell(int event)
{
    static const char LETTERS[GAME_EVENT_COUNT + 1] = "SCXRE";
    told += event >= 0 && event < GAME_EVENT_COUNT ? LETTERS[event] : '?';
}
void show_step() { told += '.'; }
void show_finish() { told += 'f'; }

struct Listening {
    Listening()
    {
        told.clear();
        set_game_event(tell);
        set_animation_step(show_step);
        set_finish_redraw(show_finish);
    }
    ~Listening()
    {
        set_game_event(nullptr);
        set_animation_step(nullptr);
        set_finish_redraw(nullptr);
    }
};

TEST(GameEvents, AMoveTellsEachStoneCaptureExtraTurnAndRefusal)
{
    struct Case {
        const char* name;
        Position at;
        int column;   // of the side to move
        const char* expected;
    };
    const Case cases[] = {
        {"Awari: four stones sown", {RULES_AWARI, SOUTH, GAME_PLAYING, NEW_GAME, {0, 0}}, 0, "S.S.S.S."},
        {"Awari: a last stone that makes two captures",
         {RULES_AWARI, SOUTH, GAME_PLAYING, {0, 0, 0, 0, 0, 1, 1, 4, 4, 4, 4, 4}, {0, 0}}, 5, "S.C."},
        {"Awari: two pits captured",
         {RULES_AWARI, SOUTH, GAME_PLAYING, {0, 0, 0, 0, 3, 0, 1, 1, 4, 4, 4, 4}, {0, 0}}, 4, "S.S.S.C.C."},
        {"Mancala: the last stone in the store earns another turn",
         {RULES_MANCALA, SOUTH, GAME_PLAYING, NEW_GAME, {0, 0}}, 2, "S.S.S.X"},
        {"Mancala: a last stone in an empty pit captures in two steps",
         {RULES_MANCALA, SOUTH, GAME_PLAYING, {1, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 0}}, 0, "S.C.C."},
        {"North's move under Kalah, ending in its store",
         {RULES_KALAH, NORTH, GAME_PLAYING, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 0}}, 3, "S.S.S.X"},
        {"an empty pit is refused", {RULES_AWARI, SOUTH, GAME_PLAYING, {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8}, {0, 0}},
         0, "R"},
        {"a pit that does not feed the empty row is refused",
         {RULES_AWARI, SOUTH, GAME_PLAYING, {1, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0}, {20, 21}}, 0, "R"},
        {"no move once the game is over", {RULES_AWARI, SOUTH, GAME_OVER, NEW_GAME, {0, 0}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_position(c.at);
        game.cursor[c.at.to_move] = c.column;
        Listening listening;
        request_move();
        EXPECT_EQ(told, c.expected);
    }
}

// The computer plays through play_cursor_move: its moves are told too, but
// a choice the rules refuse is the computer's business, not a press.
TEST(GameEvents, PlayCursorMoveTellsNoRefusal)
{
    set_position({RULES_MANCALA, SOUTH, GAME_PLAYING, {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 0}});
    Listening listening;
    EXPECT_EQ(play_cursor_move(), 0);
    EXPECT_EQ(told, "");
    game.cursor[SOUTH] = 2;
    EXPECT_EQ(play_cursor_move(), 1);
    EXPECT_EQ(told, "S.S.S.X");
}

// The end is told once, at the first finish_game of a game, before its
// redraw; a resignation ends the game too.
TEST(GameEvents, TheEndIsToldOnce)
{
    const int states[] = {GAME_PLAYING, GAME_RESIGNATION_ASKED};
    for (int state : states) {
        SCOPED_TRACE(state);
        set_position({RULES_AWARI, SOUTH, state, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {23, 24}});
        Listening listening;
        finish_game();
        finish_game();
        EXPECT_EQ(told, "Eff");
    }
}

}  // namespace
