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

static int pointer_waits(void);

/* The rest a waiting program takes between polls: it polls again at once
 * when the page has news for it, and the browser runs meanwhile. A pointer
 * change that waits for the next poll is news already. */
void web_rest(Uint32 ms)
{
    if (pointer_waits())
        return;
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

/* The pointer reaches the game as its polls would have found it, had they
 * run while the browser held the program back (a sleep, a busy turn): each
 * contact is read by a poll before its release, and each release by two
 * polls before the next contact, the one that reports the release and one
 * that finds the pointer idle, as the game's gestures start only from idle
 * (a contact seen by the poll right after a release would join the gesture
 * that release ended, and a tap during the menu's message would be lost). */
enum { LIFTED_POLLS = 2 };
static int contact_seen = 1;      /* a poll has read the pointer's contact */
static int release_pending = 0;   /* a release that waits until one has */
static int lifted_polls = LIFTED_POLLS;   /* polls that read it up since it was down, up to that */
static int press_pending = 0;     /* a contact that waits until LIFTED_POLLS have */

static int pointer_held(void)
{
    return (SDL_GetMouseState(NULL, NULL) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
}

static void change_pointer(Uint8 state)
{
    int x, y;
    SDL_GetMouseState(&x, &y);
    if (state == SDL_PRESSED)
        contact_seen = 0;
    SDL_PrivateMouseButton(state, SDL_BUTTON_LEFT, (Sint16)x, (Sint16)y);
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
    if (press_pending) {
        if (lifted_polls >= LIFTED_POLLS) {
            press_pending = 0;
            change_pointer(SDL_PRESSED);
        }
    } else if (release_pending && contact_seen) {
        release_pending = 0;
        change_pointer(SDL_RELEASED);
    }
    /* This poll reads the state next. */
    contact_seen = 1;
    if (pointer_held())
        lifted_polls = 0;
    else if (lifted_polls < LIFTED_POLLS)
        ++lifted_polls;
}

/* A change of the pointer that the next polls hand over, at the latest the
 * third from now. */
static int pointer_waits(void)
{
    return press_pending || release_pending;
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
 * the position first, then the left button when the contact changes, at
 * once or, while a poll has still to see the pointer as it was, at the poll
 * that may (above): the browser may hold the program's turns back while a
 * finger is down (it puts the touch first), or a whole tap may come while
 * the program sleeps. The pointer moving with no contact is no news for the
 * game: it does not end a rest. */
EMSCRIPTEN_KEEPALIVE void web_pointer_event(int x, int y, int down)
{
    int held;
    if (!SDL_GetVideoSurface())
        return;
    held = pointer_held() || press_pending;   /* in contact, as the game will see it */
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
        if (lifted_polls >= LIFTED_POLLS)
            change_pointer(SDL_PRESSED);
        else
            press_pending = 1;
    } else if (!down && held) {
        if (contact_seen && !press_pending)
            change_pointer(SDL_RELEASED);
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
        release_pending = press_pending = 0;
    SDL_PrivateAppActive(gained ? 1 : 0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS | SDL_APPACTIVE);
    web_news();
}
