/* What SDL 1.2 needs from the browser beyond its dummy drivers: a clock whose
 * delay gives the browser its turn (the program's loops block, under
 * ASYNCIFY) and holds a program the page has stopped, a rest that the page's
 * next event ends, an event pump for the dummy video driver that gives the
 * browser its turn too, and the entry points through which the page hands
 * SDL its keyboard, pointer and focus events, as a video driver would. */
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

/* When the browser last had a turn (the end of a sleep or a rest): a poll
 * gives it another only once this long has passed since. */
static const Uint32 TURN_GAP_MS = 10;
static Uint32 turn_ms = 0;

/* A stopped program stays in its sleep, waking now and then only to find
 * itself still stopped; it reads and writes nothing more. */
static void hold_while_stopped(void)
{
    while (page_stopped())
        emscripten_sleep(60000);
}

void SDL_Delay(Uint32 ms)
{
    emscripten_sleep(ms);
    hold_while_stopped();
    turn_ms = SDL_GetTicks();
}

/* The browser's turn for up to ms, ended as soon as the page hands SDL an
 * event (web_news), once that event's handler is done. The program goes on
 * as after emscripten_sleep, through callUserCallback, which also takes the
 * program's exit() calmly. (An asynchronous import: the page's link lists it.) */
EM_JS(void, page_rest, (int ms), {
    Asyncify.handleSleep(function (wakeUp) {
        const timer = setTimeout(wake, ms);
        function wake() {
            clearTimeout(timer);
            Module.endRest = null;
            callUserCallback(wakeUp);
        }
        Module.endRest = function () {
            Module.endRest = null;
            Promise.resolve().then(wake);
        };
    });
});
EM_JS(void, web_news, (void), {
    if (Module.endRest)
        Module.endRest();
});

/* The rest a waiting program takes between polls: it polls again at once
 * when the page has news for it, and the browser runs meanwhile. */
void web_rest(Uint32 ms)
{
    page_rest((int)ms);
    hold_while_stopped();
    turn_ms = SDL_GetTicks();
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
 * arrive while the browser has its turn, so a poll gives it one unless it
 * has just had it (the polls after a rest). A loop that polls on without a
 * rest (reading a burst of events) would otherwise freeze the page. */
void DUMMY_PumpEvents(SDL_VideoDevice* device)
{
    (void)device;
    if (SDL_GetTicks() - turn_ms >= TURN_GAP_MS)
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
    web_news();
}

/* The pointer (mouse, pen or finger) at game pixel (x, y), in contact or not:
 * the position first, then the left button when the contact changes. A
 * contact lasts until a poll has seen it: the browser may hold the program's
 * turns back while a finger is down (it puts the touch first), and a tap
 * whose release came before any poll would be lost. The pointer moving with
 * no contact is no news for the game: it does not end a rest. */
EMSCRIPTEN_KEEPALIVE void web_pointer_event(int x, int y, int down)
{
    int held;
    if (!SDL_GetVideoSurface())
        return;
    held = (SDL_GetMouseState(NULL, NULL) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    if (down || held)
        web_news();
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
    web_news();
}
