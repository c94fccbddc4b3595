// The audio device and its mixer: SDL's callback, on SDL's audio thread, adds
// up the sounds that are playing; the game only starts them, under SDL's
// audio lock, and never waits for the audio.
#include "sound/sound.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

// Sounds that play at once at most; a new one takes the place of the one
// nearest its end when all are busy.
constexpr int VOICES = 4;
struct Voice {
    const int16_t* next;
    int left;   // samples still to play; 0: free
};
Voice voices[VOICES];

bool device_open = false;
bool open_failed = false;   // until the setting is off again
bool failure_said = false;  // once for the whole run

void mix(void*, Uint8* stream, int length)
{
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const int count = length / int(sizeof(int16_t));
    std::memset(stream, 0, size_t(length));
    for (Voice& voice : voices) {
        const int n = voice.left < count ? voice.left : count;
        for (int i = 0; i < n; ++i) {
            const int sum = out[i] + voice.next[i];
            out[i] = int16_t(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
        }
        voice.next += n;
        voice.left -= n;
    }
}

int open_device()
{
    make_sounds();
    for (Voice& voice : voices)
        voice = Voice{nullptr, 0};
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = SOUND_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = SOUND_BUFFER_SAMPLES;
    wanted.callback = mix;
    // No spec back: SDL converts to whatever the device takes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || SDL_OpenAudio(&wanted, nullptr) < 0) {
        if (!failure_said)
            fprintf(stderr, "no sound: the audio did not start (%s)\n", SDL_GetError());
        failure_said = true;
        open_failed = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudio(0);
    device_open = true;
    return 1;
}

void close_device()
{
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_open = false;
}

}  // namespace

int follow_sound_setting(int on)
{
    if (!on) {
        open_failed = false;
        if (device_open)
            close_device();
        return 0;
    }
    if (!device_open && !open_failed)
        open_device();
    return device_open;
}

void play_sound(int sound)
{
    if (!device_open)
        return;
    int count = 0;
    const int16_t* start = sound_samples(sound, &count);
    if (count == 0)
        return;
    SDL_LockAudio();
    Voice* chosen = &voices[0];
    for (Voice& voice : voices)
        if (voice.left < chosen->left)
            chosen = &voice;
    *chosen = Voice{start, count};
    SDL_UnlockAudio();
}
