// The application shell: start-up and shutdown, the game loop, the settings
// file, the options menu and the help viewer.
#pragma once

extern "C" int SDL_videofd;

// ---- Start-up and shutdown ---------------------------------------------------
[[noreturn]] void run_startup(int argc, char** argv);
int init_video();
void show_splash();
void return_to_launcher();

// ---- Game loop ------------------------------------------------------------------
[[noreturn]] void run_game_loop();

// ---- Settings ---------------------------------------------------------------------
void set_defaults();
int load_config();
int save_config();

// ---- Options menu -------------------------------------------------------------------
int open_menu();

// ---- Help viewer ----------------------------------------------------------------------
int show_help();
void pad_text(char* text, int width);
