// Fuzz target: the pictures, by both ways the game decodes them, on the same
// bytes: the desktop's (the check, then SDL_image's PNG loader) and the
// handheld's (the check, then the roots' own loader, built here under
// other names). The two must agree: both refuse, or both give the same size,
// format, colour key, palette and pixels, never larger than the game allows
// (a palette always of 256 colours, those past the PLTE black).
// Each input is tried as it is and once more with the PNG signature put in
// front and every whole chunk's CRC set right, so that the mutations reach
// the decoders and not only the check.
#include "platform/pictures.h"
#include "png/png_files.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
uint32_t crc_of(const uint8_t* p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t big_endian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::vector<uint8_t> with_signature_and_crcs(const uint8_t* data, size_t size)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> bytes(signature, signature + 8);
    if (size > 8)
        bytes.insert(bytes.end(), data + 8, data + size);
    for (size_t at = 8; bytes.size() - at >= 12;) {
        const uint32_t length = big_endian(&bytes[at]);
        if (length > bytes.size() - at - 12)
            break;
        const uint32_t crc = crc_of(&bytes[at + 4], 4 + size_t(length));
        uint8_t* field = &bytes[at + 8 + length];
        field[0] = uint8_t(crc >> 24);
        field[1] = uint8_t(crc >> 16);
        field[2] = uint8_t(crc >> 8);
        field[3] = uint8_t(crc);
        at += 12 + size_t(length);
    }
    return bytes;
}

void same_or_abort(const SDL_Surface* a, const SDL_Surface* b)
{
    const SDL_PixelFormat* fa = a->format;
    const SDL_PixelFormat* fb = b->format;
    if (a->w != b->w || a->h != b->h || fa->BitsPerPixel != fb->BitsPerPixel || fa->Rmask != fb->Rmask ||
        fa->Gmask != fb->Gmask || fa->Bmask != fb->Bmask || fa->Amask != fb->Amask)
        abort();   // another size or format
    const Uint32 kinds = SDL_SRCCOLORKEY | SDL_SRCALPHA;
    if ((a->flags & kinds) != (b->flags & kinds) ||
        ((a->flags & SDL_SRCCOLORKEY) && fa->colorkey != fb->colorkey))
        abort();   // another transparency
    if ((fa->palette == nullptr) != (fb->palette == nullptr))
        abort();
    if (fa->palette) {
        // Both hold all 256 colours, those past the PLTE black.
        if (fa->palette->ncolors != 256 || fb->palette->ncolors != 256)
            abort();
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& x = fa->palette->colors[i];
            const SDL_Color& y = fb->palette->colors[i];
            if (x.r != y.r || x.g != y.g || x.b != y.b)
                abort();   // another palette
        }
    }
    for (int y = 0; y < a->h; ++y)
        if (memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                   static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * fa->BytesPerPixel) != 0)
            abort();   // other pixels
}

void both_ways(const uint8_t* bytes, size_t size)
{
    SDL_Surface* desktop = decode_picture(bytes, size, PICTURE_MAX_SIDE);
    SDL_Surface* handheld = nullptr;
    if (picture_bytes_usable(bytes, size, PICTURE_MAX_SIDE)) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
        handheld = our_IMG_LoadPNG_RW(source);
        SDL_RWclose(source);
    } else if (desktop) {
        abort();   // decoded bytes that the check refuses
    }
    if ((desktop == nullptr) != (handheld == nullptr))
        abort();   // one refused what the other decoded
    if (desktop) {
        if (desktop->w > PICTURE_MAX_SIDE || desktop->h > PICTURE_MAX_SIDE)
            abort();
        same_or_abort(desktop, handheld);
    }
    SDL_FreeSurface(desktop);
    SDL_FreeSurface(handheld);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    both_ways(data, size);
    const std::vector<uint8_t> mended = with_signature_and_crcs(data, size);
    both_ways(mended.data(), mended.size());
    return 0;
}
