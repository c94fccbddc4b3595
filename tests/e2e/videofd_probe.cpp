// A library that uses the game's SDL_videofd, as the console's SDL does: it
// loads into the game only when the game exports that symbol.
#include <cstdio>

extern "C" int SDL_videofd;

__attribute__((constructor)) static void report_videofd()
{
    fprintf(stderr, "SDL_videofd=%d\n", SDL_videofd);
}
