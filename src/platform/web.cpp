// Web back end: the game's 320x240 16-bit screen copied to the page's canvas
// at every present, every sleep, rest and present a turn of the browser's
// (the game's loops block, under ASYNCIFY; so does a poll long after the
// last turn, in the web root's SDL), the waiting loops' rests ended by the
// page's next event, the keyboard's table shared with the desktop
// (keyboard.cpp), and the pointer (mouse, pen or finger) as the stylus,
// which the page reports in game pixels, and the sounds played by the
// browser's Web Audio. What the page does with a frame is web/page.js, with
// a saved file web/storage.js.
#include "platform/audio.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <emscripten.h>

// The rest between polls while a key or the pointer is held: the help's edge
// scroll keeps its 30 ms (two rests), a held button repeats at most 15 ms
// after its 200 ms or 150 ms, and the page's next event ends the rest at
// once. Every wake-up of a page costs the browser itself a little
// (docs/performance.md has the figures), so a shorter rest would make
// holding still cost more than waiting should.
const uint32_t IDLE_SLICE_US = 15000;

// With nothing held no timed rule runs: the rest lasts until the page's next
// event (a press shows at once) or this long. A hidden page, which gets no
// events but its return, rests longer still between polls.
const uint32_t QUIET_REST_MS = 250;
const uint32_t HIDDEN_REST_MS = 1000;

// Set by the page once it has written the endgame tables into the run
// folder, or given up fetching them.
namespace {
bool data_arrived = false;
}
extern "C" EMSCRIPTEN_KEEPALIVE void web_data_arrived()
{
    data_arrived = true;
}

// The web root's rest (sdl_web.c): up to ms, ended by the page's next event.
extern "C" void web_rest(uint32_t ms);

// No budget for the pictures beyond their size and file limits: a picture the
// page's memory cannot hold fails to decode, as a missing one.
const size_t PICTURES_BUDGET_BYTES = SIZE_MAX;

// The page's side of a present and of a saved file.
EM_JS(void, page_show_frame, (const uint16_t* pixels, int width, int height), {
    Module.showFrame(HEAPU16.subarray(pixels >> 1, (pixels >> 1) + width * height));
});
EM_JS(void, page_file_saved, (const char* path), {
    Module.fileSaved(UTF8ToString(path));
});
EM_JS(void, page_file_removed, (const char* path), {
    Module.fileRemoved(UTF8ToString(path));
});
EM_JS(void, page_aid_buttons, (int aids, int redo), {
    Module.aidButtons(aids, redo);
});
EM_JS(int, page_hidden, (void), {
    return document.hidden ? 1 : 0;
});

namespace {
// The frame the canvas shows, so that an unchanged frame is not copied again.
uint16_t shown[SCREEN_WIDTH * SCREEN_HEIGHT];
bool shown_valid = false;

// Whether a mouse button or any key is down, as SDL keeps their state.
bool anything_held()
{
    if (SDL_GetMouseState(nullptr, nullptr) != 0)
        return true;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    for (int i = 0; i < count; ++i)
        if (keys[i])
            return true;
    return false;
}
}  // namespace

// The page's video driver is SDL's dummy one, always.
void platform_allow_hidden_video(int)
{
}

// The dummy video driver's screen: 320x240 in 5-6-5, rows 640 bytes apart.
SDL_Surface* platform_open_screen()
{
    shown_valid = false;
    return SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_SWSURFACE);
}

// Every present gives the browser its turn, so that the frame shows before
// whatever the game does next (the computer's search after a redraw).
int platform_present(SDL_Surface* screen)
{
    if (!shown_valid || memcmp(shown, screen->pixels, sizeof shown) != 0) {
        memcpy(shown, screen->pixels, sizeof shown);
        shown_valid = true;
        page_show_frame(shown, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    SDL_Delay(0);
    return 0;
}

// The canvas keeps what it was given.
void platform_refresh()
{
}

// The page's own pointer stands for the stylus.
int platform_pointer_visible()
{
    return 1;
}

// SDL_Delay is the web root's: the browser runs meanwhile.
void platform_sleep_us(uint32_t us)
{
    SDL_Delay(us / 1000);
}

void platform_rest_us(uint32_t us)
{
    if (page_hidden())
        web_rest(HIDDEN_REST_MS);
    else
        web_rest(anything_held() ? us / 1000 : QUIET_REST_MS);
}

// The page reports the pointer in game pixels already.
void platform_window_to_screen(int*, int*)
{
}

void platform_file_saved(const char* path)
{
    page_file_saved(path);
}

void platform_file_removed(const char* path)
{
    page_file_removed(path);
}

// Once for each time the page has said so.
int platform_data_arrived()
{
    const bool arrived = data_arrived;
    data_arrived = false;
    return arrived;
}

// The page's touch bar shows the aids' buttons; it hears only of a change.
void platform_aid_buttons(int aids, int redo)
{
    static int shown_aids = -1, shown_redo = -1;
    if (aids == shown_aids && redo == shown_redo)
        return;
    shown_aids = aids;
    shown_redo = redo;
    page_aid_buttons(aids, redo);
}

// ---- Sound ------------------------------------------------------------------------
// The browser plays the sounds itself: the program has one thread and sleeps
// in the browser, so no audio callback may call into it. The samples are
// copied once, at the first opening, into the page's own arrays; the
// AudioContext is made (or woken) by the first touch, click or key once the
// sound is on, as browsers start audio only after a gesture (at once, when
// the page has had one already), and each play starts a buffer source of its
// own, which Web Audio resamples to the device's rate. A play before the
// first gesture made the context is dropped; one made while the context
// still starts (or cannot, a browser without an audio device) plays with
// it or not at all, never holding the game.
EM_JS(int, page_sound_open, (const int16_t* const* samples, const int* counts, int sounds, int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
        return 0;
    var sound = Module.webSound;
    if (!sound) {
        sound = Module.webSound = {on: false, context: null, buffers: [], samples: [], failed: false};
        for (var i = 0; i < sounds; ++i) {
            var start = HEAPU32[(samples >> 2) + i] >> 1;
            var floats = new Float32Array(HEAP32[(counts >> 2) + i]);
            for (var j = 0; j < floats.length; ++j)
                floats[j] = HEAP16[start + j] / 32768;
            sound.samples.push(floats);
        }
        sound.wake = function () {
            if (!sound.on || sound.failed)
                return;
            if (!sound.context) {
                try {
                    sound.context = new Context();
                    sound.buffers = sound.samples.map(function (floats) {
                        var buffer = sound.context.createBuffer(1, floats.length, rate);
                        buffer.getChannelData(0).set(floats);
                        return buffer;
                    });
                } catch (error) {
                    sound.failed = true;
                    sound.context = null;
                    console.warn("no sound: the browser's audio did not start (" + String(error) + ")");
                    return;
                }
            }
            if (sound.context.state === "suspended")
                sound.context.resume().catch(function () {});
        };
        ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
            window.addEventListener(type, sound.wake, {capture: true, passive: true});
        });
    }
    sound.on = true;
    if (navigator.userActivation && navigator.userActivation.hasBeenActive)
        sound.wake();
    return 1;
});
EM_JS(void, page_sound_play, (int id), {
    var sound = Module.webSound;
    if (!sound || !sound.on || !sound.context || sound.context.state === "closed" || !sound.buffers[id])
        return;
    var source = sound.context.createBufferSource();
    source.buffer = sound.buffers[id];
    source.connect(sound.context.destination);
    source.start();
});
EM_JS(void, page_sound_close, (void), {
    var sound = Module.webSound;
    if (!sound)
        return;
    sound.on = false;
    if (sound.context && sound.context.state === "running")
        sound.context.suspend().catch(function () {});
});

int platform_sound_open(const int16_t* const samples[], const int counts[], int sounds, int rate, int)
{
    return page_sound_open(samples, counts, sounds, rate);
}

const char* platform_sound_failure()
{
    return "the browser has no Web Audio";
}

void platform_sound_play(int sound)
{
    page_sound_play(sound);
}

void platform_sound_close()
{
    page_sound_close();
}
