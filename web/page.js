// The page's side of the game, run inside mancala.js before the program,
// after storage.js: the canvas that shows each presented frame, the keyboard,
// the touch bar and the pointer handed to SDL, the program's start in /run
// (the packed run folder, and the player's files that storage.js keeps), the
// endgame tables fetched after the first frame, the page kept for offline
// visits, and the end.
'use strict';

const GAME_WIDTH = 320;
const GAME_HEIGHT = 240;
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', {alpha: false});
const frame = context.createImageData(GAME_WIDTH, GAME_HEIGHT);
const framePixels = new Uint32Array(frame.data.buffer);   // 0xAABBGGRR on every browser
let running = false;   // from the program's start to its end: events go to SDL

// ---- The canvas -------------------------------------------------------------
// The game's 320x240 picture, scaled by the largest whole number of device
// pixels that fits the stage, every game pixel a crisp square. By touch (the
// touch bar shown) the stage is a phone's, where a whole multiple would leave
// much of it empty: the canvas takes all the room it has, its sides still
// whole numbers of device pixels.
function fitCanvas() {
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(stage.clientWidth * ratio / GAME_WIDTH, stage.clientHeight * ratio / GAME_HEIGHT);
    const scale = Math.max(1, document.body.classList.contains('touch') ? room : Math.floor(room));
    canvas.style.width = Math.floor(GAME_WIDTH * scale) / ratio + 'px';
    canvas.style.height = Math.floor(GAME_HEIGHT * scale) / ratio + 'px';
}
window.addEventListener('resize', fitCanvas);
// The legend's folded part, opened or closed, gives the canvas another room.
for (const folded of document.querySelectorAll('.keys details'))
    folded.addEventListener('toggle', fitCanvas);
fitCanvas();

// A presented frame: 5-6-5 pixels, each channel widened to 8 bits by
// repeating its top bits (so that white stays 255). What the first picture
// must not wait for starts in a turn of the browser's own after it is on
// the canvas (afterFirstFrame, below).
let frameShown = false;
Module.showFrame = function (pixels) {
    for (let i = 0; i < pixels.length; ++i) {
        const p = pixels[i];
        const r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
        framePixels[i] = 0xFF000000 | ((b << 3 | b >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (r << 3 | r >> 2);
    }
    context.putImageData(frame, 0, 0);
    if (!frameShown) {
        frameShown = true;
        setTimeout(afterFirstFrame, 0);
    }
};

// ---- The first gesture -------------------------------------------------------
// A browser lets a page start some things (Web Audio, say) only from a
// player's gesture. Every such gesture the page hears comes through here
// first, before any handler of its own: afterFirstGesture(call) runs call
// at the first one (at once, once one has been seen).
let gestureSeen = false;
const afterGesture = [];
function afterFirstGesture(call) {
    if (gestureSeen)
        call();
    else
        afterGesture.push(call);
}
// The events on which browsers count a gesture: a key, a button or finger
// down, a finger lifted.
for (const type of ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend']) {
    window.addEventListener(type, function () {
        if (gestureSeen)
            return;
        gestureSeen = true;
        for (const call of afterGesture.splice(0))
            call();
    }, {capture: true, passive: true});
}

// ---- Keyboard ----------------------------------------------------------------
// The browser's keys as SDL's key numbers, as a video driver gives them;
// which button each key is the game's own table decides. Letters, digits and
// the space by the character they type; the keypad by its keys' places.
const NAMED_KEYS = {
    Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
    Insert: 277, Home: 278, End: 279, PageUp: 280, PageDown: 281,
};
const KEYPAD_KEYS = {
    Numpad0: 256, Numpad1: 257, Numpad2: 258, Numpad3: 259, Numpad4: 260,
    Numpad5: 261, Numpad6: 262, Numpad7: 263, Numpad8: 264, Numpad9: 265,
    NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269,
    NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
};
function sdlKey(event) {
    if (event.code in KEYPAD_KEYS)
        return KEYPAD_KEYS[event.code];
    if (event.key in NAMED_KEYS)
        return NAMED_KEYS[event.key];
    if (event.key.length === 1) {
        const c = event.key.toLowerCase().charCodeAt(0);
        if (c >= 32 && c < 127)
            return c;
    }
    return 0;
}

// The key number each held key was pressed as, by its place, so that its
// release matches even when a modifier changed what it types meanwhile.
let heldKeys = new Map();
window.addEventListener('keydown', function (event) {
    if (!running || event.ctrlKey || event.metaKey || event.altKey)
        return;
    const key = heldKeys.get(event.code) || sdlKey(event);
    if (!key)
        return;
    event.preventDefault();   // no scrolling, no moving the focus
    if (!heldKeys.has(event.code)) {
        heldKeys.set(event.code, key);
        Module._web_key_event(key, 1);
    }
});
window.addEventListener('keyup', function (event) {
    const key = heldKeys.get(event.code);
    if (!key)
        return;
    event.preventDefault();
    heldKeys.delete(event.code);
    if (running)
        Module._web_key_event(key, 0);
});

// ---- Touch bar -----------------------------------------------------------------
// The console's buttons that a finger lacks, beside the canvas on a touch
// screen, and the stick's pad beside them: each delivers the key the
// keyboard's table turns into that button (data-key, an SDL key number),
// held while the finger stays on it. Shown
// where the main pointer is coarse, from the first touch seen on the page
// (for the rest of the visit), or with ?touch=1 in the address.
const touchButtons = Array.from(document.querySelectorAll('#touch-bar button, #pad button'));
function showTouchBar() {
    if (document.body.classList.contains('touch'))
        return;
    document.body.classList.add('touch');
    fitCanvas();
}
if (new URLSearchParams(location.search).get('touch') === '1' ||
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches))
    showTouchBar();
// The bar moves the canvas, so it comes once the first finger is lifted:
// a touch in progress keeps the place it started on.
let fingerSeen = false;
window.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'touch')
        fingerSeen = true;
}, {capture: true, passive: true});
window.addEventListener('touchstart', function () { fingerSeen = true; }, {capture: true, passive: true});
for (const type of ['pointerup', 'pointercancel', 'touchend', 'touchcancel']) {
    window.addEventListener(type, function () {
        if (fingerSeen)
            showTouchBar();
    }, {passive: true});
}

// A greyed button (aria-disabled) keeps its place but sends nothing; one
// greyed while held is still let go.
function answers(button) {
    return button.getAttribute('aria-disabled') !== 'true';
}
function touchButton(button, down) {
    if (button.classList.contains('held') === down || (down && !answers(button)))
        return;
    button.classList.toggle('held', down);
    if (running)
        Module._web_key_event(Number(button.dataset.key), down ? 1 : 0);
}
for (const button of touchButtons) {
    button.addEventListener('pointerdown', function (event) {
        event.preventDefault();   // no focus, no text selection, no zoom
        try {
            button.setPointerCapture(event.pointerId);
        } catch (error) {
            // a synthetic pointer that cannot be captured: its release still comes here
        }
        touchButton(button, true);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
        button.addEventListener(type, function () { touchButton(button, false); });
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    // No click after a finger: what the tap ended (the game, say) may have
    // put another button under it.
    button.addEventListener('touchend', function (event) { event.preventDefault(); });
    // Enter or Space on a focused button (a keyboard reaching the bar): one press.
    button.addEventListener('click', function (event) {
        if (event.detail === 0 && running && answers(button)) {
            Module._web_key_event(Number(button.dataset.key), 1);
            Module._web_key_event(Number(button.dataset.key), 0);
        }
    });
}

// The game tells which of the aids' buttons answer now: their row with the
// aids on, redo in it greyed until there is a move to redo. The row comes
// above the others, and redo keeps its place greyed, so that no button
// moves under a finger when another comes or goes.
Module.aidButtons = function (aids, redo) {
    document.getElementById('aids-row').hidden = !aids;
    document.getElementById('redo').setAttribute('aria-disabled', aids && redo ? 'false' : 'true');
};

// ---- Pointer -----------------------------------------------------------------
// The mouse (any button), a pen or the first finger is the stylus, at the
// game pixel under it; a drag that leaves the canvas keeps reporting.
function sendPointer(event, down) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * GAME_WIDTH / box.width);
    const y = Math.floor((event.clientY - box.top) * GAME_HEIGHT / box.height);
    if (running)
        Module._web_pointer_event(Math.min(Math.max(x, 0), GAME_WIDTH - 1),
                                  Math.min(Math.max(y, 0), GAME_HEIGHT - 1), down ? 1 : 0);
}
canvas.addEventListener('pointerdown', function (event) {
    if (!event.isPrimary)
        return;
    event.preventDefault();
    sendPointer(event, true);
    // A finger is captured by its target anyway; some synthetic pointers
    // cannot be captured at all.
    try {
        canvas.setPointerCapture(event.pointerId);
    } catch (error) {
        // the pointer reports to the canvas while it is over it
    }
});
canvas.addEventListener('pointermove', function (event) {
    if (event.isPrimary)
        sendPointer(event, event.buttons !== 0);
});
for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, function (event) {
        if (event.isPrimary)
            sendPointer(event, false);
    });
}
canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

// A page that loses the focus hears no more releases: SDL lets go of every
// held key and button, as it does for a window.
function focusChanged(gained) {
    if (!gained) {
        heldKeys = new Map();
        for (const button of touchButtons)
            button.classList.remove('held');
    }
    if (running)
        Module._web_focus_event(gained ? 1 : 0);
}
window.addEventListener('blur', function () { focusChanged(false); });
window.addEventListener('focus', function () { focusChanged(true); });
document.addEventListener('visibilitychange', function () {
    focusChanged(document.visibilityState === 'visible');
});

// ---- Before the program starts ------------------------------------------------
// SDL's driver named, the program in /run, which holds the packed data
// files, and there the kept files, once this tab may play (storage.js).
// Module.stopped is set once another tab takes over: the web root's clock
// then holds the program where it is.
Module.stopped = false;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    ENV.SDL_VIDEODRIVER = 'dummy';   // SDL's dummy driver starts only when named
    FS.mkdirTree(RUN_DIR + '/scr');
    FS.chdir(RUN_DIR);
    addRunDependency('kept files');
    loadKept().then(function () {
        removeRunDependency('kept files');
    });
});

// ---- The endgame tables -----------------------------------------------------------
// The computer's endgame tables are not packed with the run folder: the
// first picture would wait for them. Once it is shown the page fetches them
// from its own folder (from the service worker's copy, after one visit),
// writes each into /run, and tells the game, which reads them at its next
// pass; a table that could not be fetched is not written, and the game says
// so on the console as for any missing one. Module.tablesHandedOver is null
// until then, and then lists the tables written.
const ENDGAME_TABLES = ['endgame-awari.tbl', 'endgame-oware.tbl'];
Module.tablesHandedOver = null;

function fetchTable(name) {
    return fetch(name).then(function (response) {
        if (!response.ok)
            throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
    }).then(function (bytes) {
        FS.writeFile(RUN_DIR + '/' + name, new Uint8Array(bytes));
        return name;
    }).catch(function () {
        return null;   // the game says it plays without it
    });
}

function handOverTables() {
    return Promise.all(ENDGAME_TABLES.map(fetchTable)).then(function (names) {
        if (!running)
            return;
        Module.tablesHandedOver = names.filter(Boolean);
        Module._web_data_arrived();
    });
}

// ---- Offline ----------------------------------------------------------------------
// After one visit the service worker (sw.js, made by the build) serves the
// page's files from the browser's cache, with the network or without. It
// fetches them all once more as it keeps them, so it comes after the
// tables: neither the first picture nor the tables wait for its copy.
function keepForOffline() {
    if (!('serviceWorker' in navigator))
        return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('the page cannot be kept for offline visits:', String(error));
    });
}

// Once the first picture is shown: the tables, then the offline copy.
function afterFirstFrame() {
    handOverTables().then(keepForOffline);
}

// ---- Start and end -----------------------------------------------------------
function setStatus(text) {
    document.getElementById('status').textContent = text;
}

Module.onRuntimeInitialized = function () {
    if (Module.stopped)
        return;   // another tab took over while this one loaded
    running = true;
    setStatus('');
};

function ended(text) {
    running = false;
    setStatus(text);
    document.body.classList.add('ended');
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
    handBack();
}
// Exit gives 0; a game that could not go on (a picture missing) says so.
Module.onExit = function (status) {
    ended(status === 0 ? 'The game has ended.' : 'The game could not go on (exit status ' + status + ').');
};
Module.onAbort = function (what) {
    ended('The game stopped with an error: ' + what);
};
document.getElementById('again').addEventListener('click', function () {
    location.reload();
});

Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
