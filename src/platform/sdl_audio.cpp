// The desktop's and the handheld's audio output: SDL's callback, on SDL's
// audio thread, adds up the sounds that are playing; the game only starts
// them, under SDL's audio lock, and never waits for the audio.
#include "platform/audio.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

// The sounds handed over at opening.
constexpr int MAX_SOUNDS = 8;
const int16_t* sound_start[MAX_SOUNDS];
int sound_length[MAX_SOUNDS];
int sound_count = 0;

// Sounds that play at once at most; a new one takes the place of the one
// nearest its end when all are busy.
constexpr int VOICES = 4;
struct Voice {
    const int16_t* next;
    int left;   // samples still to play; 0: free
};
Voice voices[VOICES];

// SDL's own words, kept before SDL says anything else.
char failure[160] = "";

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

}  // namespace

int platform_sound_open(const int16_t* const samples[], const int counts[], int sounds, int rate,
                        int buffer_samples)
{
    sound_count = sounds < MAX_SOUNDS ? sounds : MAX_SOUNDS;
    for (int i = 0; i < sound_count; ++i) {
        sound_start[i] = samples[i];
        sound_length[i] = counts[i];
    }
    for (Voice& voice : voices)
        voice = Voice{nullptr, 0};
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = Uint16(buffer_samples);
    wanted.callback = mix;
    // No format asked back: SDL converts to whatever the device takes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || SDL_OpenAudio(&wanted, nullptr) < 0) {
        snprintf(failure, sizeof failure, "%s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudio(0);
    return 1;
}

const char* platform_sound_failure()
{
    return failure;
}

void platform_sound_play(int sound)
{
    if (sound < 0 || sound >= sound_count || sound_length[sound] == 0)
        return;
    SDL_LockAudio();
    Voice* chosen = &voices[0];
    for (Voice& voice : voices)
        if (voice.left < chosen->left)
            chosen = &voice;
    *chosen = Voice{sound_start[sound], sound_length[sound]};
    SDL_UnlockAudio();
}

void platform_sound_close()
{
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
