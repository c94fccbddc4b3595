/* What SDL 1.2 needs from the browser beyond its dummy drivers: a clock whose
 * delay gives the browser its turn (the program's loops block, under
 * ASYNCIFY) and holds a program the page has stopped, an event pump for the
 * dummy video driver that does the same, and the entry points through which
 * the page hands SDL its keyboard, pointer and focus events, as a video
 * driver would. */
#include "SDL.h"
#include "SDL_events_c.h"   /* SDL's own events entry points */
#include "SDL_systimer.h"
#include "SDL_sysvideo.h"

#include <emscripten.h>

/* ---- Clock ---------------------------------------------------------------- */

static double start_ms = -1;

Uint32 SDL_GetTicks(void)
{
    if (start_ms < 0)
        start_ms = emscripten_get_now();
    return (Uint32)(emscripten_get_now() - start_ms);
}

/* Whether the page has stopped the program: another tab plays now. */
EM_JS(int, page_stopped, (void), {
    return Module.stopped ? 1 : 0;
});

/* A stopped program stays in its sleep, waking now and then only to find
 * itself still stopped; it reads and writes nothing more. */
void SDL_Delay(Uint32 ms)
{
    emscripten_sleep(ms);
    while (page_stopped())
        emscripten_sleep(60000);
}

/* No timer callbacks: they would need a thread. */
int SDL_SYS_TimerInit(void)
{
    SDL_SetError("no timers on the web page");
    return -1;
}

void SDL_SYS_TimerQuit(void)
{
}

int SDL_SYS_StartTimer(void)
{
    SDL_SetError("no timers on the web page");
    return -1;
}

void SDL_SYS_StopTimer(void)
{
}

/* ---- Events from the page ----------------------------------------------------- */

static int contact_seen = 1;      /* a poll has read the pointer's contact */
static int release_pending = 0;   /* a release that waits until one has */

static void release_pointer(void)
{
    int x, y;
    SDL_GetMouseState(&x, &y);
    SDL_PrivateMouseButton(SDL_RELEASED, SDL_BUTTON_LEFT, (Sint16)x, (Sint16)y);
}

/* The dummy driver's pump, called by every SDL_PollEvent: the page's events
 * arrive while the browser has its turn, so a poll gives it one. A loop that
 * only polls (the game while the stylus is held) would otherwise freeze the
 * page, and the release it waits for would never come. */
void DUMMY_PumpEvents(SDL_VideoDevice* device)
{
    (void)device;
    SDL_Delay(0);
    if (release_pending && contact_seen) {
        release_pending = 0;
        release_pointer();
    }
    contact_seen = 1;   /* this poll reads the state next */
}

void DUMMY_InitOSKeymap(SDL_VideoDevice* device)
{
    (void)device;
}

/* A key pressed (down 1) or let go (down 0), as its SDL key number. SDL keeps
 * the keyboard's state, which SDL_GetKeyState reads, and queues the event. */
EMSCRIPTEN_KEEPALIVE void web_key_event(int sym, int down)
{
    SDL_keysym key;
    if (sym <= SDLK_UNKNOWN || sym >= SDLK_LAST)
        return;
    SDL_memset(&key, 0, sizeof key);
    key.sym = (SDLKey)sym;
    SDL_PrivateKeyboard(down ? SDL_PRESSED : SDL_RELEASED, &key);
}

/* The pointer (mouse, pen or finger) at game pixel (x, y), in contact or not:
 * the position first, then the left button when the contact changes. A
 * contact lasts until a poll has seen it: the browser may hold the program's
 * turns back while a finger is down (it puts the touch first), and a tap
 * whose release came before any poll would be lost. */
EMSCRIPTEN_KEEPALIVE void web_pointer_event(int x, int y, int down)
{
    int held;
    if (!SDL_GetVideoSurface())
        return;
    held = (SDL_GetMouseState(NULL, NULL) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    if (release_pending && down) {
        release_pending = 0;   /* touched again before the release was seen */
        SDL_PrivateMouseMotion(0, 0, (Sint16)x, (Sint16)y);
        return;
    }
    if (!release_pending)
        SDL_PrivateMouseMotion(0, 0, (Sint16)x, (Sint16)y);
    if (down && !held) {
        contact_seen = 0;
        SDL_PrivateMouseButton(SDL_PRESSED, SDL_BUTTON_LEFT, (Sint16)x, (Sint16)y);
    } else if (!down && held) {
        if (contact_seen)
            release_pointer();
        else
            release_pending = 1;
    }
}

/* The page lost (0) or regained (1) the focus. On a loss SDL lets go of
 * every key and button still held, as it does when a window loses focus. */
EMSCRIPTEN_KEEPALIVE void web_focus_event(int gained)
{
    if (!SDL_GetVideoSurface())
        return;
    if (!gained)
        release_pending = 0;
    SDL_PrivateAppActive(gained ? 1 : 0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS | SDL_APPACTIVE);
}
