// The page's side of the game, run inside mancala.js before the program: the
// canvas that shows each presented frame, the keyboard and the pointer handed
// to SDL, the files (the run folder packed in /run, the player's settings and
// screenshots kept in the browser's storage under /saved), and the end.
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
// pixels that fits the stage, every game pixel a crisp square.
function fitCanvas() {
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.floor(Math.min(stage.clientWidth * ratio / GAME_WIDTH,
                                    stage.clientHeight * ratio / GAME_HEIGHT));
    const scale = Math.max(1, fit);
    canvas.style.width = GAME_WIDTH * scale / ratio + 'px';
    canvas.style.height = GAME_HEIGHT * scale / ratio + 'px';
}
window.addEventListener('resize', fitCanvas);
fitCanvas();

// A presented frame: 5-6-5 pixels, each channel widened to 8 bits by
// repeating its top bits (so that white stays 255).
Module.showFrame = function (pixels) {
    for (let i = 0; i < pixels.length; ++i) {
        const p = pixels[i];
        const r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
        framePixels[i] = 0xFF000000 | ((b << 3 | b >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (r << 3 | r >> 2);
    }
    context.putImageData(frame, 0, 0);
};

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
    if (!gained)
        heldKeys = new Map();
    if (running)
        Module._web_focus_event(gained ? 1 : 0);
}
window.addEventListener('blur', function () { focusChanged(false); });
window.addEventListener('focus', function () { focusChanged(true); });
document.addEventListener('visibilitychange', function () {
    focusChanged(document.visibilityState === 'visible');
});

// ---- Files -------------------------------------------------------------------
// The program runs in /run, which holds the packed data files. What the
// player saves (the settings, the screenshots) is copied into /saved, the
// browser's storage (IndexedDB), as soon as the game has written it, and
// back into /run at the next visit.
const RUN_DIR = '/run';
const SAVED_DIR = '/saved';

function exists(path) {
    try {
        FS.stat(path);
        return true;
    } catch (error) {
        return false;
    }
}

// Copies a kept file with its time: the game takes the newest screenshot by
// its time to number the next one.
function copyWithTime(from, to) {
    FS.writeFile(to, FS.readFile(from));
    const time = FS.stat(from).mtime.getTime();
    FS.utime(to, time, time);
}

function savedNames() {
    const names = [];
    if (exists(SAVED_DIR + '/mancala.cfg'))
        names.push('mancala.cfg');
    if (exists(SAVED_DIR + '/scr'))
        for (const name of FS.readdir(SAVED_DIR + '/scr').sort())
            if (/^screenshot_\d+\.png$/.test(name))
                names.push('scr/' + name);
    return names;
}

// The kept files, and a download link for each screenshot.
let shotLinks = [];
function showSaved() {
    const names = savedNames();
    document.getElementById('kept-list').textContent =
        names.length ? names.join(', ') : 'nothing yet';
    for (const link of shotLinks)
        URL.revokeObjectURL(link.href);
    const shots = document.getElementById('shots');
    shots.replaceChildren();
    shotLinks = [];
    for (const name of names.filter(function (n) { return n.startsWith('scr/'); })) {
        const link = document.createElement('a');
        link.download = name.slice(4);
        link.textContent = name.slice(4);
        link.href = URL.createObjectURL(new Blob([FS.readFile(SAVED_DIR + '/' + name)], {type: 'image/png'}));
        shots.append(link, ' ');
        shotLinks.push(link);
    }
    document.getElementById('shots-line').hidden = shotLinks.length === 0;
}

// One write to the browser's storage at a time, each after the one before.
let storing = Promise.resolve();
function store() {
    storing = storing.then(function () {
        return new Promise(function (resolve) {
            FS.syncfs(false, function (error) {
                if (error)
                    console.warn('the browser did not keep the saved files:', error);
                showSaved();
                resolve();
            });
        });
    });
}

// The game saved path ("./mancala.cfg" or "./scr/screenshot_N.png").
Module.fileSaved = function (path) {
    const name = path.replace(/^\.\//, '');
    FS.mkdirTree(SAVED_DIR + '/scr');
    copyWithTime(RUN_DIR + '/' + name, SAVED_DIR + '/' + name);
    store();
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    ENV.SDL_VIDEODRIVER = 'dummy';   // SDL's dummy driver starts only when named
    FS.mkdirTree(RUN_DIR + '/scr');
    FS.mkdir(SAVED_DIR);
    FS.mount(IDBFS, {}, SAVED_DIR);
    FS.chdir(RUN_DIR);
    addRunDependency('saved files');
    FS.syncfs(true, function (error) {
        if (error)
            console.warn('the browser gave no saved files:', error);
        for (const name of savedNames())
            copyWithTime(SAVED_DIR + '/' + name, RUN_DIR + '/' + name);
        showSaved();
        removeRunDependency('saved files');
    });
});

// ---- Start and end -----------------------------------------------------------
function setStatus(text) {
    document.getElementById('status').textContent = text;
}

Module.onRuntimeInitialized = function () {
    running = true;
    setStatus('');
};

function ended(text) {
    running = false;
    setStatus(text);
    document.body.classList.add('ended');
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
}
Module.onExit = function (status) {
    ended('The game has ended (exit status ' + status + ').');
};
Module.onAbort = function (what) {
    ended('The game stopped with an error: ' + what);
};
document.getElementById('again').addEventListener('click', function () {
    location.reload();
});

Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
