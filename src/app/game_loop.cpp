// The game loop: pass after pass it serves a screenshot, redraws, lets the
// computer move, finishes the game, and turns buttons and taps into moves.
#include "app/app.h"
#include "app/controls.h"

#include "ai/ai.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"

namespace {
// The buttons whose press plays a move, takes one back (with the aids on) or
// does nothing (A): after them the next pass first waits until every button
// is let go, so a press acts once.
int32_t drain_buttons()
{
    return control_mask(ACT_PLAY_CURSOR_PIT) | control_mask(ACT_TAKE_BACK) | BTN_A;
}

InputEvent event;
int32_t last_mask = 0;     // buttons of the last report, or the move's after a tap's move or a hint
int32_t repeat_mask = 0;   // buttons and time of the last accepted button report
uint32_t repeat_time = 0;

// Take back, with the aids on: one move between two players; against the
// computer, back to before the human's last move, the computer's reply (its
// extra turns included) with it. The computer playing itself takes nothing back.
void take_back()
{
    if (game.game_mode == MODE_HUMAN_VS_HUMAN)
        take_back_move();
    else if (game.game_mode == MODE_HUMAN_VS_CPU)
        take_back_turn(game.cpu_side ^ 1);
}

// Redo, with the aids on: puts back what take back took, as it took it.
void redo()
{
    if (game.game_mode == MODE_HUMAN_VS_HUMAN)
        redo_move();
    else if (game.game_mode == MODE_HUMAN_VS_CPU)
        redo_turn(game.cpu_side ^ 1);
}

int can_redo()
{
    return game.game_mode != MODE_CPU_VS_CPU && moves_redoable() > 0;
}

// Hint, with the aids on: a human to move finds their cursor on the best
// column the game's deepest search finds for them, whatever the level; the
// state line says "Thinking" while it searches. Where an endgame table
// reaches the position, the aids' line then tells the outcome with best play.
void show_hint()
{
    if (is_cpu_turn() || no_legal_move())
        return;
    read_arrived_tables();
    hint_thinking = 1;
    draw_game();
    flip();
    game.cursor[game.to_move] = hint_column();
    hint_note.at = board_of_game();
    hint_note.known = endgame_margin(hint_note.at, &hint_note.margin);
    hint_thinking = 0;
    redraw_needed = 1;
}
}  // namespace

void game_loop_start()
{
    last_mask = 0;
    repeat_mask = 0;
    repeat_time = 0;
}

void game_loop_pass()
{
    // 0. The endgame tables, when the web page has just fetched them.
    read_arrived_tables();
    // 1. A screenshot asked for by the menu, of a freshly drawn game view.
    if (game.screenshot_requested) {
        game.screenshot_requested = 0;
        draw_and_flip_twice(draw_game);
        save_screenshot();
    }
    // 2. Redraw.
    if (redraw_needed) {
        redraw_needed = 0;
        draw_game();
        flip();
        platform_aid_buttons(player_aids, can_redo());
    }
    // 3. The computer's move; in CPU vs CPU the other side plays next.
    const bool computer_moved = is_cpu_turn() && computer_turn();
    if (computer_moved) {
        mark_queued_input();
        draw_game();
        flip();
        if (game.game_mode == MODE_CPU_VS_CPU)
            game.cpu_side = game.cpu_side == 0 ? 1 : 0;
    }
    // 4. End of game; with the aids on, the game as the move or the end left it is kept.
    const bool ending = no_legal_move() && game.game_over != GAME_OVER;
    if (no_legal_move())
        finish_game();
    if (computer_moved || ending)
        keep_game();
    // 5. Something to show first. A computer that moves again (the Mancala
    // rules' extra turn) does so at once: in Human vs CPU no input is read
    // while it is to move, so the human never plays its side.
    if (redraw_needed || (computer_moved && game.game_mode == MODE_HUMAN_VS_CPU && is_cpu_turn()))
        return;
    // 6. A move button acts once per press.
    if (last_mask & drain_buttons())
        drain_input();
    // 7. Poll. In CPU vs CPU, while the computer is to move, a poll that
    // finds nothing ends the pass. Otherwise the loop waits for input, resting
    // a slice after each poll that found nothing; once a CPU vs CPU game is
    // over, passes without input would change nothing that is shown. The
    // stylus held down is nothing yet: only its lifting (a tap) plays.
    for (;;) {
        poll_input(&event);
        if (event.buttons != 0 || (event.touch & ~TOUCH_PRESSED) != 0)
            break;
        if (game.game_mode == MODE_CPU_VS_CPU && is_cpu_turn()) {
            last_mask = 0;
            return;
        }
        idle_after_poll();
    }
    // 8. A held button repeats only after the repeat time; until then the
    // loop rests between polls that find nothing new.
    last_mask = event.buttons;
    if (event.buttons != 0) {
        const uint32_t now = event_time_us(event);
        if (event.buttons == repeat_mask && now - repeat_time <= GAME_REPEAT_US) {
            idle_after_poll();
            return;
        }
        repeat_mask = event.buttons;
        repeat_time = now;
    }
    // 9. A press forgets what the last one came to (a refused pit); a tap on
    // the mover's own row plays that pit.
    forget_move_note();
    if ((event.touch & TOUCH_TAP) && select_pit(board_pit_hit(event.touch_x, event.touch_y))) {
        last_mask = control_mask(ACT_PLAY_CURSOR_PIT);
        request_move();
        mark_queued_input();
        keep_game();
        return;
    }
    // 10. Buttons, first match wins.
    const int32_t b = event.buttons;
    const int cursor = control_button(ACT_MOVE_CURSOR, b);
    if (control_asked(ACT_OPEN_MENU, b)) {
        // Presses of Menu (or anything else) made while a move was sown
        // count as this one: the menu opens once, and stays open.
        absorb_marked_input();
        open_menu();
        redraw_needed = 1;
    } else if (control_asked(ACT_PLAY_CURSOR_PIT, b)) {
        request_move();
        mark_queued_input();
        keep_game();
    } else if (cursor == PAIR_BACK) {
        cursor_left();
    } else if (cursor == PAIR_ON) {
        cursor_right();
    } else if (control_asked(ACT_TAKE_BACK, b)) {
        take_back();
        keep_game();
    } else if (control_asked(ACT_REDO, b)) {
        redo();
        keep_game();
        last_mask = control_mask(ACT_PLAY_CURSOR_PIT);   // once per press, as a move
    } else if (control_asked(ACT_HINT, b)) {
        show_hint();
        last_mask = control_mask(ACT_PLAY_CURSOR_PIT);   // one search per press, as a move
    }
}

void run_game_loop()
{
    open_menu();
    game_loop_start();
    for (;;)
        game_loop_pass();
}
