// The game's sounds: five short ones made by our own code (clicks and
// chimes, synthesized once into fixed buffers) and played through the back
// end's audio output (platform/audio.h: SDL's audio on the desktop and the
// handheld, Web Audio on the web page), opened only while the sound is on.
//
// Results: follow_sound_setting gives 1 when the device is open after it;
// sound_samples gives the sound's first sample. Nothing here fails: a machine
// without audio plays nothing and says so once on standard error.
#pragma once
#include <cstdint>

// ---- The sounds ----------------------------------------------------------------
constexpr int SOUND_STONE = 0;        // a stone dropped while sowing: a short wooden click
constexpr int SOUND_CAPTURE = 1;      // stones taken: two rising notes
constexpr int SOUND_EXTRA_TURN = 2;   // another turn: three quick rising notes
constexpr int SOUND_REFUSED = 3;      // a pit the rules refuse: two low soft buzzes
constexpr int SOUND_GAME_END = 4;     // the end of the game: a rising major chord
constexpr int SOUND_COUNT = 5;

// 16-bit signed mono samples at this rate.
constexpr int SOUND_RATE = 22050;
// What SDL's audio callback fills at a time: about 23 ms.
constexpr int SOUND_BUFFER_SAMPLES = 512;

// Makes the five sounds, the first time only (opening the device does this).
void make_sounds();
// The samples of a sound once made, and how many (0 before make_sounds).
const int16_t* sound_samples(int sound, int* count);

// ---- Playing them ----------------------------------------------------------------
// Opens the audio device when on is 1 and it is closed, closes it when on is
// 0 and it is open; a device that would not open is tried again only once
// the setting has been off. With on 0 and the device closed, nothing
// happens at all.
int follow_sound_setting(int on);
// Starts a sound now, over what still plays; nothing when the device is
// closed. Never waits for the audio.
void play_sound(int sound);
