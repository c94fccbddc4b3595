/* SDL_image's IMG_Load, IMG_Load_RW and IMG_LoadPNG_RW for the Wiz root and the web root, PNG
 * files only, over the statically linked libpng: neither the console nor the page carries
 * SDL_image, and this is all the game asks of it. The surfaces are those SDL_image 1.2 makes from
 * the same file (checked against it by tests/png):
 *   - 16-bit channels cut to 8, 1, 2 and 4-bit pixels spread to a byte each;
 *   - grey and palette pictures give an 8-bit surface with the palette (grey:
 *     the 256 greys), RGB a 24-bit and RGBA a 32-bit one, red in the lowest
 *     byte; grey with alpha becomes RGBA;
 *   - a transparent colour becomes the colour key: the palette entry when it
 *     is the only transparent one and every other is opaque (any other
 *     transparency in a palette expands it to RGBA), else the tRNS colour;
 *   - except that a palette always holds 256 colours, those past the PLTE's
 *     black, where SDL_image counts only the PLTE's. */
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

/* libpng reads through the SDL source, and a short read is libpng's error. */
static void read_source(png_structp png, png_bytep data, png_size_t length)
{
    SDL_RWops* source = (SDL_RWops*)png_get_io_ptr(png);
    if (SDL_RWread(source, data, 1, (int)length) != (int)length)
        png_error(png, "Read error");
}

static SDL_Surface* load_png(SDL_RWops* source)
{
    png_byte signature[8];
    if (SDL_RWread(source, signature, 1, sizeof signature) != (int)sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        SDL_SetError("Unsupported image format");
        return NULL;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    if (!info) {
        png_destroy_read_struct(&png, NULL, NULL);
        SDL_SetError("Couldn't allocate memory for PNG file");
        return NULL;
    }
    /* libpng reports an error by a longjmp back here: what it may find set
     * is volatile. */
    SDL_Surface* volatile surface = NULL;
    png_bytep* volatile rows = NULL;
    if (setjmp(png_jmpbuf(png))) {
        SDL_SetError("Error reading the PNG file.");
        goto failed;
    }
    png_set_read_fn(png, source, read_source);
    png_set_sig_bytes(png, sizeof signature);
    png_read_info(png, info);

    png_uint_32 width, height;
    int bit_depth, color_type;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, NULL, NULL, NULL);
    png_set_strip_16(png);
    png_set_packing(png);
    if (color_type == PNG_COLOR_TYPE_GRAY)
        png_set_expand(png);

    int key = -1;
    png_color_16p key_colour = NULL;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_bytep alpha;
        int alphas;
        png_get_tRNS(png, info, &alpha, &alphas, &key_colour);
        if (color_type == PNG_COLOR_TYPE_PALETTE) {
            int i, transparent = -1;
            for (i = 0; i < alphas; ++i) {
                if (alpha[i] == 0) {
                    if (transparent >= 0)
                        break;
                    transparent = i;
                } else if (alpha[i] != 255) {
                    break;
                }
            }
            if (i == alphas)
                key = transparent;
            else
                png_set_expand(png);
        } else {
            key = 0;   /* the colour, once the surface's format is known */
        }
    }
    if (color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, NULL, NULL, NULL);

    const int channels = png_get_channels(png, info);
    Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
    if (color_type != PNG_COLOR_TYPE_PALETTE) {
        rmask = 0x000000FF;
        gmask = 0x0000FF00;
        bmask = 0x00FF0000;
        amask = channels == 4 ? 0xFF000000 : 0;
    }
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)width, (int)height, bit_depth * channels, rmask,
                                   gmask, bmask, amask);
    if (!surface) {
        SDL_SetError("Out of memory");
        goto failed;
    }
    if (key != -1) {
        if (color_type != PNG_COLOR_TYPE_PALETTE)
            key = (int)SDL_MapRGB(surface->format, (Uint8)key_colour->red, (Uint8)key_colour->green,
                                  (Uint8)key_colour->blue);
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY, (Uint32)key);
    }

    rows = malloc(sizeof(png_bytep) * height);
    if (!rows) {
        SDL_SetError("Out of memory");
        goto failed;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = (png_bytep)surface->pixels + y * surface->pitch;
    png_read_image(png, rows);

    /* Every 8-bit surface keeps all 256 colours of the palette SDL made for
     * it, those past a short PLTE black: a pixel may index past the PLTE,
     * and an SDL that sizes its blit's colour map by the palette's count (the
     * console's 1.2.13) would read past the map for it. */
    SDL_Palette* palette = surface->format->palette;
    if (palette) {
        png_colorp colours = NULL;
        int count = 0;
        if (color_type != PNG_COLOR_TYPE_GRAY && !png_get_PLTE(png, info, &colours, &count))
            count = 0;
        palette->ncolors = 256;
        for (int i = 0; i < 256; ++i) {
            SDL_Color* c = &palette->colors[i];
            if (color_type == PNG_COLOR_TYPE_GRAY) {
                c->r = c->g = c->b = (Uint8)i;
            } else if (i < count) {
                c->r = colours[i].red;
                c->g = colours[i].green;
                c->b = colours[i].blue;
            } else {
                c->r = c->g = c->b = 0;
            }
        }
    }
    free(rows);
    png_destroy_read_struct(&png, &info, NULL);
    return surface;

failed:
    free(rows);
    if (surface)
        SDL_FreeSurface(surface);
    png_destroy_read_struct(&png, &info, NULL);
    return NULL;
}

SDL_Surface* IMG_Load_RW(SDL_RWops* source, int freesrc)
{
    if (!source)
        return NULL;
    SDL_Surface* surface = load_png(source);
    if (freesrc)
        SDL_RWclose(source);
    return surface;
}

/* The PNG loader by name, as SDL_image offers it: the game checks a picture's
 * bytes and then asks for this one, so that no other format is ever tried. */
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* source)
{
    return source ? load_png(source) : NULL;
}

SDL_Surface* IMG_Load(const char* file)
{
    return IMG_Load_RW(SDL_RWFromFile(file, "rb"), 1);
}
