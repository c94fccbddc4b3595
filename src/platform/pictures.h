// The game's pictures: the check every PNG file passes before a decoder sees
// it, and the loading within the back end's budget (PICTURES_BUDGET_BYTES).
//
// Results: a picture that cannot be had is null.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// ---- Pictures -----------------------------------------------------------------
// The largest picture the game takes, in either direction, and the largest icon.
constexpr int PICTURE_MAX_SIDE = 1024;
constexpr int ICON_MAX_SIDE = 256;
// The largest picture file read at all: more than any picture of that size needs.
constexpr long PICTURE_MAX_BYTES = 16L << 20;
// Whether the bytes are a PNG file the game may hand to a decoder: the PNG
// signature, then whole chunks with right CRCs up to an IEND within the
// bytes, the first an IHDR of at most max_side x max_side pixels. Nothing
// else is ever decoded, so no decoder sees another format, a file cut short
// or a picture too large for the game's memory.
bool picture_bytes_usable(const uint8_t* bytes, size_t size, int max_side);
// The picture the bytes hold, decoded as PNG when they are usable; null
// otherwise, as for a missing picture. A palette picture's palette holds
// all 256 colours, those past the file's palette black.
SDL_Surface* decode_picture(const uint8_t* bytes, size_t size, int max_side);
// The PNG picture in a regular file, read whole and decoded from memory;
// null when there is none, it is not usable or it does not fit the budget.
// The game keeps every picture it loads for the whole run, so each one
// counts against the back end's budget for good, by its decoded bytes (its
// rows' pitch times its height); while a file is read, its bytes must fit
// what is left as well. A picture that does not fit is refused, as a
// missing one, and takes nothing.
SDL_Surface* load_picture(const char* path, int max_side = PICTURE_MAX_SIDE);
// What is left of the budget.
size_t pictures_budget_left();
