// The five sounds, synthesized once into one fixed buffer: each a few notes
// (a decaying sine with one overtone) or a noise burst, shaped so that it
// starts and ends at silence, then scaled to its peak.
#include "sound/sound.h"

#include <cmath>

namespace {

// One part of a sound: a note from start_ms for length_ms, its level falling
// by e every decay_ms; a frequency of 0 is filtered noise instead.
struct Note {
    int start_ms, length_ms;
    float frequency;     // Hz, 0 for noise
    float overtone;      // level of the partial at overtone_ratio times the frequency, relative to the note
    float overtone_ratio;
    float level;         // relative to the sound's other notes
    float decay_ms;
};
constexpr int MAX_NOTES = 4;
struct SoundShape {
    int length_ms;
    float peak;   // the loudest sample, as a share of full scale
    int note_count;
    Note notes[MAX_NOTES];
};

// Every sound's peak stays below half of full scale, so that two playing at
// once (a capture over the end of the game) do not clip either.
constexpr SoundShape SHAPES[SOUND_COUNT] = {
    // SOUND_STONE: a click of noise with a short knock under it.
    {45, 0.35f, 3, {{0, 45, 0.0f, 0.0f, 1.0f, 1.0f, 5.0f},
                    {0, 45, 1250.0f, 0.3f, 2.1f, 0.8f, 9.0f},
                    {0, 45, 420.0f, 0.0f, 1.0f, 0.5f, 14.0f}}},
    // SOUND_CAPTURE: E5 then B5.
    {260, 0.42f, 2, {{0, 150, 659.3f, 0.25f, 2.0f, 1.0f, 60.0f},
                     {80, 180, 987.8f, 0.25f, 2.0f, 1.0f, 70.0f}}},
    // SOUND_EXTRA_TURN: G5, B5, D6.
    {280, 0.40f, 3, {{0, 130, 784.0f, 0.2f, 2.0f, 1.0f, 50.0f},
                     {60, 130, 987.8f, 0.2f, 2.0f, 1.0f, 50.0f},
                     {120, 160, 1174.7f, 0.2f, 2.0f, 1.0f, 60.0f}}},
    // SOUND_REFUSED: two short G3 buzzes, odd partials only.
    {210, 0.30f, 2, {{0, 90, 196.0f, 0.35f, 3.0f, 1.0f, 45.0f},
                     {120, 90, 196.0f, 0.35f, 3.0f, 1.0f, 45.0f}}},
    // SOUND_GAME_END: C5, E5, G5, C6, each ringing on.
    {820, 0.45f, 4, {{0, 520, 523.3f, 0.3f, 2.0f, 1.0f, 220.0f},
                     {100, 520, 659.3f, 0.3f, 2.0f, 0.9f, 220.0f},
                     {200, 520, 784.0f, 0.3f, 2.0f, 0.8f, 220.0f},
                     {300, 520, 1046.5f, 0.2f, 2.0f, 0.8f, 240.0f}}},
};

constexpr int samples_of(int ms)
{
    return ms * SOUND_RATE / 1000;
}
constexpr int total_samples()
{
    int total = 0;
    for (const SoundShape& shape : SHAPES)
        total += samples_of(shape.length_ms);
    return total;
}
constexpr int TOTAL_SAMPLES = total_samples();
// Every note rises over its first ms and fades out over its last ones.
constexpr float ATTACK_MS = 1.5f;
constexpr float RELEASE_MS = 12.0f;

int16_t samples[TOTAL_SAMPLES];
float work[samples_of(820)];   // the longest sound, before it is scaled
static_assert(samples_of(820) >= samples_of(SHAPES[SOUND_GAME_END].length_ms), "the work buffer holds every sound");
int offsets[SOUND_COUNT];
bool made = false;

constexpr float PI = 3.14159265f;

// A sine by its two-term recurrence: one multiplication a sample.
struct Oscillator {
    float k, previous, current;
    explicit Oscillator(float frequency)
    {
        const float w = 2.0f * PI * frequency / SOUND_RATE;
        k = 2.0f * std::cos(w);
        previous = -std::sin(w);
        current = 0.0f;
    }
    float next()
    {
        const float value = current;
        current = k * current - previous;
        previous = value;
        return value;
    }
};

// Noise: xorshift, always from the same seed, through a one-pole low pass.
struct Noise {
    uint32_t state = 0x2545f491u;
    float smooth = 0.0f;
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = float(int32_t(state)) / 2147483648.0f;
        smooth += 0.45f * (white - smooth);
        return smooth;
    }
};

void add_note(float* out, const Note& note)
{
    const int start = samples_of(note.start_ms);
    const int count = samples_of(note.length_ms);
    const float per_sample = 1000.0f / SOUND_RATE;   // ms
    const float fall = std::exp(-per_sample / note.decay_ms);
    Oscillator tone(note.frequency > 0.0f ? note.frequency : 1.0f);
    Oscillator overtone(note.frequency > 0.0f ? note.frequency * note.overtone_ratio : 1.0f);
    Noise noise;
    float level = note.level;
    for (int i = 0; i < count; ++i) {
        const float ms = i * per_sample;
        float shape = level;
        if (ms < ATTACK_MS)
            shape *= ms / ATTACK_MS;
        const float left = note.length_ms - ms;
        if (left < RELEASE_MS)
            shape *= left / RELEASE_MS;
        const float value = note.frequency > 0.0f ? tone.next() + note.overtone * overtone.next() : noise.next();
        out[start + i] += shape * value;
        level *= fall;
    }
}

}  // namespace

void make_sounds()
{
    if (made)
        return;
    int offset = 0;
    for (int s = 0; s < SOUND_COUNT; ++s) {
        const SoundShape& shape = SHAPES[s];
        const int count = samples_of(shape.length_ms);
        for (int i = 0; i < count; ++i)
            work[i] = 0.0f;
        for (int n = 0; n < shape.note_count; ++n)
            add_note(work, shape.notes[n]);
        float loudest = 0.0f;
        for (int i = 0; i < count; ++i)
            loudest = std::fmax(loudest, std::fabs(work[i]));
        const float scale = loudest > 0.0f ? shape.peak * 32767.0f / loudest : 0.0f;
        offsets[s] = offset;
        for (int i = 0; i < count; ++i)
            samples[offset + i] = int16_t(std::lround(work[i] * scale));
        offset += count;
    }
    made = true;
}

const int16_t* sound_samples(int sound, int* count)
{
    if (!made || sound < 0 || sound >= SOUND_COUNT) {
        *count = 0;
        return samples;
    }
    *count = samples_of(SHAPES[sound].length_ms);
    return samples + offsets[sound];
}
