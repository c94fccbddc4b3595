// Playing one move on the real board: sowing and capture under the rule set,
// each stone and each capture an animation step.
#include "core/core.h"
#include "rules.h"

namespace {

GameHook current_step = nullptr;
GameEventHook current_event = nullptr;

// The event is told first, so that its sound starts as its step is drawn.
void step(int event)
{
    report_game_event(event);
    if (current_step)
        current_step();
}

}  // namespace

MoveNote move_note = {PIT_PLAYABLE, 0};

void forget_move_note()
{
    move_note = {PIT_PLAYABLE, 0};
}

void set_animation_step(GameHook replacement)
{
    current_step = replacement;
}

void set_game_event(GameEventHook hook)
{
    current_event = hook;
}

void report_game_event(int event)
{
    if (current_event)
        current_event(event);
}

// Plays the pit under the cursor of the side to move, or notes why it may
// not. It does not look at game_over: its callers decide whether a move may
// be played.
int play_cursor_move()
{
    const int p = column_to_pit(game.cursor[game.to_move]);
    const int refused = pit_refusal(p);
    if (refused != PIT_PLAYABLE) {
        move_note.refused = refused;
        return 0;
    }
    forget_move_note();
    remember_move(p);
    const int mover = game.to_move;
    int captured = 0;
    game.to_move =
        rules::play_pit(game.pits, game.store, game.game_rules, mover, p, captured, step, &move_note.grand_slam);
    last_move.extra_turn = game.to_move == mover;
    record_position(captured);
    if (last_move.extra_turn)
        report_game_event(GAME_EVENT_EXTRA_TURN);
    return 1;
}

void request_move()
{
    if (game.game_over != GAME_PLAYING)
        return;
    if (!no_legal_move() && !play_cursor_move())
        report_game_event(GAME_EVENT_REFUSED);
    redraw_needed = 1;
}
