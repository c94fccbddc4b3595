// The audio output behind the game's sounds: the sound module hands the back
// end every sound it made once, at opening, and then names the one to start.
// The desktop and the handheld mix them through SDL 1.2's audio
// (sdl_audio.cpp, its callback on SDL's audio thread); the web page, which
// has one thread and sleeps in the browser, gives them to the browser's Web
// Audio, which plays each on its own (web.cpp).
//
// Results: platform_sound_open gives 1 when the back end will play (on the
// web page, from the first touch or key on), 0 when it cannot, with the
// reason in platform_sound_failure.
#pragma once
#include <cstdint>

// Opens the output for `sounds` sounds, sound i being counts[i] 16-bit signed
// mono samples from samples[i] at `rate` per second, which stay where they
// are until the output is closed; SDL's mixer takes buffer_samples at a time.
// Called only while the output is closed.
int platform_sound_open(const int16_t* const samples[], const int counts[], int sounds, int rate,
                        int buffer_samples);
// Why the last platform_sound_open failed, in a few words.
const char* platform_sound_failure();
// Starts sound `sound` now, over what still plays; never waits for the audio.
// Nothing until the output can play (the web page before the first gesture).
void platform_sound_play(int sound);
// Closes the open output; whatever plays stops.
void platform_sound_close();
