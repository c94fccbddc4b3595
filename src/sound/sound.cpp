// Playing the sounds: the output (platform/audio.h) opened only while the
// sound is on, each sound handed to it once at opening, and started by its
// name; the game never waits for the audio.
#include "sound/sound.h"

#include "platform/audio.h"

#include <cstdio>

namespace {

bool device_open = false;
bool open_failed = false;   // until the setting is off again
bool failure_said = false;  // once for the whole run

int open_device()
{
    make_sounds();
    const int16_t* samples[SOUND_COUNT];
    int counts[SOUND_COUNT];
    for (int i = 0; i < SOUND_COUNT; ++i)
        samples[i] = sound_samples(i, &counts[i]);
    if (!platform_sound_open(samples, counts, SOUND_COUNT, SOUND_RATE, SOUND_BUFFER_SAMPLES)) {
        if (!failure_said)
            fprintf(stderr, "no sound: the audio did not start (%s)\n", platform_sound_failure());
        failure_said = true;
        open_failed = true;
        return 0;
    }
    device_open = true;
    return 1;
}

void close_device()
{
    platform_sound_close();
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
    sound_samples(sound, &count);
    if (count == 0)
        return;
    platform_sound_play(sound);
}
