// Writes the game's five sounds as 16-bit mono WAV files into a folder, and
// prints each one's length, peak and loudness:
//
//   mancala_sounds FOLDER
#include "sound/sound.h"

#include <cmath>
#include <cstdio>

namespace {

// Indexed by the sound's number, so the order must match the one sound_samples uses; each name
// serves as file name and table label.
const char* const NAMES[SOUND_COUNT] = {"stone", "capture", "extra-turn", "refused", "game-end"};

// Sends the lowest byte first, as WAV requires, whatever the machine's own byte order: 0x1234 in 2
// bytes goes out as 34, then 12.
void put_le(FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        fputc(int((value >> (8 * i)) & 0xff), file);
}

bool write_wav(const char* path, const int16_t* samples, int count)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    // Two bytes a sample. The RIFF size adds the 36 header bytes that follow it: 1000 samples give
    // 2000 here, 2036 there and a file of 2044 bytes.
    const uint32_t data_bytes = uint32_t(count) * 2;
    fputs("RIFF", file);
    put_le(file, 36 + data_bytes, 4);
    fputs("WAVEfmt ", file);
    put_le(file, 16, 4);
    put_le(file, 1, 2);                // PCM
    put_le(file, 1, 2);                // mono
    put_le(file, SOUND_RATE, 4);
    put_le(file, SOUND_RATE * 2, 4);   // bytes a second
    put_le(file, 2, 2);                // bytes a frame
    put_le(file, 16, 2);
    fputs("data", file);
    put_le(file, data_bytes, 4);
    // The cast keeps a negative sample's two's complement bits: -2 becomes 0xFFFE.
    for (int i = 0; i < count; ++i)
        put_le(file, uint16_t(samples[i]), 2);
    // Closing flushes what is still buffered, so a full disk may show only here.
    return fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mancala_sounds FOLDER\n");
        return 2;
    }
    make_sounds();
    printf("%-11s %7s %9s %9s %6s %6s\n", "sound", "ms", "peak dB", "rms dB", "first", "last");
    for (int s = 0; s < SOUND_COUNT; ++s) {
        int count = 0;
        const int16_t* samples = sound_samples(s, &count);
        char path[4096];
        snprintf(path, sizeof path, "%s/%s.wav", argv[1], NAMES[s]);
        if (!write_wav(path, samples, count)) {
            fprintf(stderr, "mancala_sounds: cannot write %s\n", path);
            return 1;
        }
        int peak = 0;
        double squares = 0;
        for (int i = 0; i < count; ++i) {
            peak = std::abs(samples[i]) > peak ? std::abs(samples[i]) : peak;
            squares += double(samples[i]) * samples[i];
        }
        // Decibels are relative to full scale, 32768: a peak of 16384 prints -6.0. The mean square
        // is already a power, hence 10 rather than 20.
        printf("%-11s %7.1f %9.1f %9.1f %6d %6d\n", NAMES[s], count * 1000.0 / SOUND_RATE,
               20 * std::log10(peak / 32768.0), 10 * std::log10(squares / count / (32768.0 * 32768.0)), samples[0],
               samples[count - 1]);
    }
    return 0;
}
