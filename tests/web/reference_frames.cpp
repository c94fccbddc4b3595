// The frames the desktop build draws for the web page's test to hold the
// canvas against: the splash, the menu in the states the test brings it to,
// and the board before and after a tapped move and each reply the computer
// may choose; the same again with the player aids on, as a phone's touch
// session brings them (the aids turned off and on, take back, the hint, the
// help);
// and the menu's items with their touch boxes, one a line of
// menu.txt ("x1 y1 x2 y2 label", the bounds included). Each is written as NAME.rgb565, the 320x240 screen's 16-bit
// pixels in little-endian order, and its name goes on a line of index.txt,
// followed by " blended" for a board: its stones and arrows are pictures with
// an alpha channel, blended by SDL, whose builds may round them apart.
//
// usage: web_reference_frames DATA_DIR OUT_DIR   (SDL's dummy video driver)
#include "ai/ai.h"
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string out_dir;
FILE* index_file = nullptr;

void write_frame(const std::string& name, bool blended = false)
{
    const std::string path = out_dir + "/" + name + ".rgb565";
    FILE* file = fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    for (int y = 0; ok && y < SCREEN_HEIGHT; ++y) {
        const uint16_t* row = pixel_at(0, y);
        for (int x = 0; ok && x < SCREEN_WIDTH; ++x)
            ok = fputc(row[x] & 0xFF, file) != EOF && fputc(row[x] >> 8, file) != EOF;
    }
    if (!file || !ok || fclose(file) != 0) {
        fprintf(stderr, "web_reference_frames: cannot write %s\n", path.c_str());
        exit(1);
    }
    fprintf(index_file, "%s%s\n", name.c_str(), blended ? " blended" : "");
}

void write_menu_items()
{
    FILE* file = fopen((out_dir + "/menu.txt").c_str(), "w");
    for (int i = 0; file && i < MENU_ITEM_COUNT; ++i) {
        const MenuItem& item = menu_items[i];
        fprintf(file, "%d %d %d %d %s\n", item.x1, item.y1, item.x2, item.y2, item.label);
    }
    if (!file || fclose(file) != 0) {
        fprintf(stderr, "web_reference_frames: cannot write menu.txt\n");
        exit(1);
    }
}

void write_menu(const std::string& name, int selection, int level, const char* message, Rgb colour)
{
    menu_game_mode = game.game_mode;
    menu_game_rules = game.game_rules;
    menu_init_stones = game.init_stones;
    menu_player_aids = player_aids;
    menu_level = level;
    menu_selection = selection;
    draw_menu();
    if (message)
        draw_text_on_backdrop(140, 100, message, map_rgb(colour));   // the menu's message
    write_frame(name);
}

// The board after each reply C North may play, as nameC; then the game as
// it stood before.
void write_replies(const std::string& name)
{
    const GameContext before = game;
    for (int c = 0; c < COLUMNS; ++c) {
        game = before;
        game.cursor[NORTH] = c;
        if (!play_cursor_move())
            continue;
        draw_game();
        write_frame(name + std::to_string(c), true);
    }
    game = before;
}

// The board after every step of a move, as the game shows it.
std::string step_prefix;
int step_count = 0;
void write_step()
{
    draw_game();
    write_frame(step_prefix + std::to_string(++step_count), true);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: web_reference_frames DATA_DIR OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    index_file = fopen((out_dir + "/index.txt").c_str(), "w");
    if (!index_file || chdir(argv[1]) != 0) {
        fprintf(stderr, "web_reference_frames: cannot use %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform_allow_hidden_video(1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(game.screen = platform_open_screen())) {
        fprintf(stderr, "web_reference_frames: no screen: %s\n", SDL_GetError());
        return 1;
    }
    select_font_6x10();
    load_settings_and_new_game();   // no settings file here: the defaults, and a new game

    draw_splash();
    write_frame("splash");
    write_menu("menu", MENU_BACK, game.level, nullptr, colour::BLACK);
    write_menu_items();
    // A touch on "Level" steps it down from 1 to 10; "Save config" says so.
    write_menu("menu-level", MENU_LEVEL, LEVEL_MAX, nullptr, colour::BLACK);
    write_menu("menu-saving", MENU_SAVE_CONFIG, LEVEL_MAX, "File saved !", colour::YELLOW);
    write_menu("menu-saved", MENU_SAVE_CONFIG, LEVEL_MAX, nullptr, colour::BLACK);
    // Once a screenshot has been saved: the menu again, Exit asking to be
    // confirmed, and the menu of the next visit, which reads the level back
    // and numbers screenshots on after the one kept.
    game.screenshot_number = 1;
    write_menu("menu-shot", MENU_SCREENSHOT, LEVEL_MAX, nullptr, colour::BLACK);
    write_menu("menu-exit", MENU_EXIT, LEVEL_MAX, "press X to confirm !", colour::RED);
    write_menu("menu-read", MENU_BACK, LEVEL_MAX, nullptr, colour::BLACK);
    game.screenshot_number = 0;

    draw_game();
    write_frame("board", true);
    cursor_right();
    draw_game();
    write_frame("cursor", true);

    // South taps column 3 (pit 3): every step, then the board as the loop
    // redraws it while the computer thinks.
    set_animation_step(write_step);
    step_prefix = "tap-step-";
    if (!select_pit(board_pit_hit(BOARD_X + 3 * PIT_SIZE + 25, SOUTH_ROW_Y + 25)))
        return 1;
    request_move();
    draw_game();
    write_frame("tapped", true);

    // Each reply North may play.
    set_animation_step(nullptr);
    write_replies("reply-");
    // The menu of a visit after another tab saved screenshot 0, and its level
    // stepped there; the level read back with no screenshot kept.
    game.screenshot_number = 1;
    write_menu("menu-shot1", MENU_BACK, game.level, nullptr, colour::BLACK);
    write_menu("menu-shot1-level", MENU_LEVEL, LEVEL_MAX, nullptr, colour::BLACK);
    game.screenshot_number = 0;
    write_menu("menu-read-level", MENU_BACK, LEVEL_MAX, nullptr, colour::BLACK);

    // A phone's touch session in a fresh browser: "Player aids" tapped on,
    // "Back to game", a pit tapped, the reply; Take back, then Hint; the menu
    // again, the help and back, by taps and by the pad; "Level" stepped and
    // dropped with Back; Exit.
    load_settings_and_new_game();
    player_aids = 1;
    write_menu("aids-menu", MENU_PLAYER_AIDS, game.level, nullptr, colour::BLACK);
    // ... and tapped off again, and on, before the first move.
    player_aids = 0;
    write_menu("aids-off-menu", MENU_PLAYER_AIDS, game.level, nullptr, colour::BLACK);
    player_aids = 1;
    draw_game();
    write_frame("aids-board", true);
    if (!select_pit(board_pit_hit(BOARD_X + 3 * PIT_SIZE + 25, SOUTH_ROW_Y + 25)))
        return 1;
    request_move();
    draw_game();
    write_frame("aids-tapped", true);
    write_replies("aids-reply-");
    // Whichever the reply, Take back goes back to before South's move.
    take_back_turn(SOUTH);
    draw_game();
    write_frame("aids-taken-back", true);
    // The hint: the cursor on the exact model's first best column.
    const int hint = hint_column();
    if (hint == game.cursor[SOUTH]) {
        fprintf(stderr, "web_reference_frames: the hint leaves the cursor on column %d, where no frame shows it\n",
                hint);
        return 1;
    }
    game.cursor[SOUTH] = hint;
    draw_game();
    write_frame("aids-hint", true);
    write_menu("aids-menu-back", MENU_BACK, game.level, nullptr, colour::BLACK);
    read_help_file();
    draw_help();
    write_frame("help");
    // The pad's Down, then Right, in the help: a line on, then a page on.
    help_line_on();
    draw_help();
    write_frame("help-line-on");
    help_page_on();
    draw_help();
    write_frame("help-page-on");
    help_top = 0;
    write_menu("aids-menu-help", MENU_HELP, game.level, nullptr, colour::BLACK);
    write_menu("aids-menu-level10", MENU_LEVEL, LEVEL_MAX, nullptr, colour::BLACK);
    write_menu("aids-menu-level1", MENU_LEVEL, game.level, nullptr, colour::BLACK);
    write_menu("aids-menu-exit", MENU_EXIT, game.level, "press X to confirm !", colour::RED);
    return fclose(index_file) == 0 ? 0 : 1;
}
