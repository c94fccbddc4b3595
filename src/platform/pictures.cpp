// The pictures: every file's bytes are checked before any decoder sees them,
// then decoded as PNG from memory, so that the bytes decoded are the bytes
// checked.
#include "platform/files.h"
#include "platform/pictures.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length, type and CRC around its data.
constexpr size_t CHUNK_FRAME = 12;
constexpr uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;
constexpr uint32_t IHDR_LENGTH = 13;

uint32_t big_endian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The CRC-32 of PNG chunks (the reflected polynomial 0xEDB88320), a byte at
// a time through a table made on first use.
uint32_t crc32_of(const uint8_t* bytes, size_t size)
{
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
}  // namespace

bool picture_bytes_usable(const uint8_t* bytes, size_t size, int max_side)
{
    if (size < sizeof PNG_SIGNATURE || memcmp(bytes, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return false;
    size_t at = sizeof PNG_SIGNATURE;
    for (bool first = true;; first = false) {
        if (size - at < CHUNK_FRAME)
            return false;   // no room for another chunk: the file ends before its IEND
        const uint32_t length = big_endian(bytes + at);
        if (length > MAX_CHUNK_LENGTH || length > size - at - CHUNK_FRAME)
            return false;   // a chunk cut short
        const uint8_t* type = bytes + at + 4;
        const uint8_t* data = type + 4;
        if (crc32_of(type, 4 + length) != big_endian(data + length))
            return false;
        if (first) {
            if (memcmp(type, "IHDR", 4) != 0 || length != IHDR_LENGTH)
                return false;
            const uint32_t width = big_endian(data), height = big_endian(data + 4);
            if (width < 1 || height < 1 || width > uint32_t(max_side) || height > uint32_t(max_side))
                return false;
        }
        if (memcmp(type, "IEND", 4) == 0)
            return true;
        at += CHUNK_FRAME + length;
    }
}

namespace {
// A palette picture's pixels may index past its PLTE, and SDL_image counts
// the PLTE's colours alone: the palette is made whole, the colours past the
// PLTE black, as the roots' loader gives them, so that no blit reads past
// its colour map (the classic SDL 1.2 sizes the map by the count) and every
// back end shows the same picture. SDL gives every 8-bit surface's palette
// room for all 256 colours.
void fill_palette(SDL_Surface* picture)
{
    SDL_Palette* palette = picture->format->palette;
    if (!palette || picture->format->BitsPerPixel != 8)
        return;
    for (int i = palette->ncolors; i < 256; ++i)
        palette->colors[i] = SDL_Color{0, 0, 0, 0};
    palette->ncolors = 256;
}
}  // namespace

// IMG_LoadPNG_RW: the PNG decoder alone, so that nothing is ever sniffed as
// another format (the handheld's root provides the same function).
SDL_Surface* decode_picture(const uint8_t* bytes, size_t size, int max_side)
{
    if (!picture_bytes_usable(bytes, size, max_side))
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    if (!source)
        return nullptr;
    SDL_Surface* picture = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (picture)
        fill_palette(picture);
    return picture;
}

namespace {
// The decoded bytes of every picture loaded so far.
size_t pictures_taken = 0;
}  // namespace

size_t pictures_budget_left()
{
    return PICTURES_BUDGET_BYTES - pictures_taken;
}

SDL_Surface* load_picture(const char* path, int max_side)
{
    FILE* file = open_regular_file(path, "rb");
    if (!file)
        return nullptr;
    const size_t left = pictures_budget_left();
    struct stat st;
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (fstat(fileno(file), &st) == 0 && st.st_size > 0 && st.st_size <= PICTURE_MAX_BYTES &&
        size_t(st.st_size) <= left) {
        size = size_t(st.st_size);
        bytes = static_cast<uint8_t*>(malloc(size));
        if (bytes && fread(bytes, 1, size, file) != size) {
            free(bytes);
            bytes = nullptr;
        }
    }
    fclose(file);
    if (!bytes)
        return nullptr;
    SDL_Surface* picture = decode_picture(bytes, size, max_side);
    free(bytes);
    if (picture) {
        const size_t decoded = size_t(picture->pitch) * size_t(picture->h);
        if (decoded > left) {
            SDL_FreeSurface(picture);
            return nullptr;
        }
        pictures_taken += decoded;
    }
    return picture;
}
