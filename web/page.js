// The page's side of the game, run inside mancala.js before the program: the
// canvas that shows each presented frame, the keyboard, the touch bar and the
// pointer handed to SDL, the files (the run folder packed in /run, the
// endgame tables fetched after the first frame, the player's settings and
// screenshots kept in the browser's storage), one tab at a time playing, the
// page kept for offline visits, and the end.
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

// ---- Files -------------------------------------------------------------------
// The program runs in /run, which holds the packed data files. What the
// player saves (the settings, the screenshots, the kept game) is put into the browser's
// storage as soon as the game has written it, and back into /run at the next
// visit, with its time: the game numbers the next screenshot after the
// newest one.
//
// The storage is IndexedDB's database "/saved", store "FILE_DATA", one
// record a file, keyed by its path under /saved: {contents, timestamp, mode}
// (and a record for the folder /saved/scr), as Emscripten's IDBFS kept them
// before, so that what earlier versions of the page kept is read. Every
// record is checked before it is used: anything else found there (an entry
// of another kind, one that cannot be read, a storage that fails or does not
// answer) is passed by with a warning on the console, and the game starts
// with what could be read.
const RUN_DIR = '/run';
const STORAGE_NAME = '/saved';
const STORAGE_STORE = 'FILE_DATA';
const STORAGE_VERSION = 21;
const STORAGE_WAIT_MS = 5000;   // a storage that has not answered by then is passed by
const KEPT_NAME = /^(mancala\.cfg|mancala\.game|scr\/screenshot_\d+\.png)$/;
const FILE_MODE = 0o100666;
const FOLDER_MODE = 0o40777;

let storage = null;      // the open database, or null: nothing is kept
const kept = new Map();  // name ("scr/screenshot_0.png"): {contents, time}, as stored

function storageRequest(request) {
    return new Promise(function (resolve, reject) {
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function (event) {
            event.preventDefault();
            reject(request.error);
        };
    });
}

// The database, made when it is not there yet (with the time index IDBFS
// reads by); null, with a warning, when the browser gives none.
function openStorage() {
    let request;
    try {
        request = indexedDB.open(STORAGE_NAME, STORAGE_VERSION);
    } catch (error) {
        console.warn('the browser gives this page no storage:', String(error));
        return Promise.resolve(null);
    }
    request.onupgradeneeded = function () {
        const db = request.result;
        const store = db.objectStoreNames.contains(STORAGE_STORE)
            ? request.transaction.objectStore(STORAGE_STORE) : db.createObjectStore(STORAGE_STORE);
        if (!store.indexNames.contains('timestamp'))
            store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onblocked = function () {
        console.warn('the browser\'s storage for this page is held by an older page');
    };
    const opened = storageRequest(request).catch(function (error) {
        console.warn('the browser gives this page no storage:', String(error));
        return null;
    });
    const late = new Promise(function (resolve) {
        setTimeout(function () { resolve('late'); }, STORAGE_WAIT_MS);
    });
    return Promise.race([opened, late]).then(function (db) {
        if (db === 'late') {
            console.warn('the browser\'s storage did not answer; nothing is kept in this visit');
            // An answer after all is closed: this visit has given up on it.
            opened.then(function (lateDb) {
                if (lateDb)
                    lateDb.close();
            });
            return null;
        }
        return db;
    });
}

// One record as a kept file, or the reason it is not one.
function keptFile(key, value) {
    if (typeof key !== 'string' || !key.startsWith(STORAGE_NAME + '/'))
        return 'not a file of the page';
    const name = key.slice(STORAGE_NAME.length + 1);
    if (!KEPT_NAME.test(name))
        return 'not a file the game saves';
    if (!value || typeof value !== 'object' || typeof value.mode !== 'number' || !FS.isFile(value.mode))
        return 'not a file';
    if (!(value.contents instanceof Uint8Array))
        return 'no contents';
    const time = value.timestamp instanceof Date ? value.timestamp.getTime() : NaN;
    if (!Number.isFinite(time))
        return 'no time';
    return {name: name, contents: value.contents, time: time};
}

// Every kept file the storage holds; odd records are passed by, and a
// storage that fails partway gives what it gave until then.
function readKept(db) {
    const files = [];
    return new Promise(function (resolve) {
        let request;
        try {
            request = db.transaction([STORAGE_STORE], 'readonly').objectStore(STORAGE_STORE).openCursor();
        } catch (error) {
            console.warn('the browser\'s storage cannot be read:', String(error));
            resolve(files);
            return;
        }
        request.onsuccess = function () {
            const cursor = request.result;
            if (!cursor) {
                resolve(files);
                return;
            }
            let file;
            try {
                file = keptFile(cursor.key, cursor.value);
            } catch (error) {
                file = String(error);
            }
            if (typeof file === 'object')
                files.push(file);
            else if (!(cursor.key === STORAGE_NAME + '/scr' && FS.isDir(cursor.value && cursor.value.mode)))
                console.warn('the browser\'s storage holds an entry the page passes by:', String(cursor.key),
                              '(' + file + ')');
            try {
                cursor.continue();
            } catch (error) {
                console.warn('the browser\'s storage stopped answering:', String(error));
                resolve(files);
            }
        };
        request.onerror = function (event) {
            event.preventDefault();
            console.warn('the browser\'s storage could not be read to its end:', String(request.error));
            resolve(files);
        };
    });
}

// The kept files into /run, each with its time; one that cannot be written
// there is passed by.
function restoreKept(files) {
    FS.mkdirTree(RUN_DIR + '/scr');
    for (const file of files) {
        try {
            FS.writeFile(RUN_DIR + '/' + file.name, file.contents);
            FS.utime(RUN_DIR + '/' + file.name, file.time, file.time);
            kept.set(file.name, file);
        } catch (error) {
            console.warn('a kept file could not be given to the game:', file.name, String(error));
        }
    }
}

// The kept files, and a download link for each screenshot.
let shotLinks = [];
function showKept() {
    const names = Array.from(kept.keys()).sort();
    document.getElementById('kept-list').textContent =
        names.length ? names.join(', ') : storage ? 'nothing yet' : 'nothing (this browser keeps nothing for the page)';
    for (const link of shotLinks)
        URL.revokeObjectURL(link.href);
    const shots = document.getElementById('shots');
    shots.replaceChildren();
    shotLinks = [];
    for (const name of names.filter(function (n) { return n.startsWith('scr/'); })) {
        const link = document.createElement('a');
        link.download = name.slice(4);
        link.textContent = name.slice(4);
        link.href = URL.createObjectURL(new Blob([kept.get(name).contents], {type: 'image/png'}));
        shots.append(link, ' ');
        shotLinks.push(link);
    }
    document.getElementById('shots-line').hidden = shotLinks.length === 0;
}

// Puts records into the storage in one transaction (a null value deletes
// the record): done once it is complete.
function putRecords(records) {
    return new Promise(function (resolve, reject) {
        if (!storage) {
            reject(new Error('this browser keeps nothing for the page'));
            return;
        }
        const transaction = storage.transaction([STORAGE_STORE], 'readwrite');
        const store = transaction.objectStore(STORAGE_STORE);
        for (const record of records) {
            if (record.value === null)
                store.delete(record.key);
            else
                store.put(record.value, record.key);
        }
        transaction.oncomplete = function () { resolve(); };
        transaction.onerror = function (event) { event.preventDefault(); };
        transaction.onabort = function () { reject(transaction.error || new Error('not written')); };
    });
}

// One save after another, each on its own: a save that fails says so on the
// page and leaves the next one to try again.
let keeping = Promise.resolve();
function keep(name) {
    let file;
    try {
        const path = RUN_DIR + '/' + name;
        file = {name: name, contents: FS.readFile(path), time: FS.stat(path).mtime.getTime()};
    } catch (error) {
        couldNotKeep(name, error);
        return;
    }
    const records = [{key: STORAGE_NAME + '/' + name,
                      value: {contents: file.contents, timestamp: new Date(file.time), mode: FILE_MODE}}];
    if (name.startsWith('scr/'))
        records.unshift({key: STORAGE_NAME + '/scr', value: {timestamp: new Date(file.time), mode: FOLDER_MODE}});
    keeping = keeping.then(function () {
        return putRecords(records);
    }).then(function () {
        kept.set(name, file);
        if (storeFailed) {
            storeFailed = false;
            setStatus('');
        }
        showKept();
    }, function (error) {
        couldNotKeep(name, error);
    });
}
let storeFailed = false;
function couldNotKeep(name, error) {
    console.warn('the browser did not keep ' + name + ':', String(error));
    storeFailed = true;
    setStatus('could not keep ' + name + ' in this browser');
}

// The game saved path ("./mancala.cfg", "./mancala.game" or "./scr/screenshot_N.png").
Module.fileSaved = function (path) {
    keep(path.replace(/^\.\//, ''));
};

// The game removed path (the kept game, once the aids are off): the storage
// forgets it, after every save before it.
Module.fileRemoved = function (path) {
    const name = path.replace(/^\.\//, '');
    keeping = keeping.then(function () {
        return putRecords([{key: STORAGE_NAME + '/' + name, value: null}]);
    }).then(function () {
        kept.delete(name);
        showKept();
    }, function (error) {
        console.warn('the browser did not forget ' + name + ':', String(error));
    });
};

// ---- One tab at a time ---------------------------------------------------------
// Two tabs playing at once would each number their screenshots from the
// same newest one, and one's files would overwrite the other's: one tab
// holds the lock "mancala-play" while it plays. Another says so and offers
// "Play here", which asks the playing tab (through the channel) to keep
// what it holds and stop; once it has let go of the lock the new tab loads
// the kept files and plays. A browser without locks lets every tab play.
const PLAY_LOCK = 'mancala-play';
const TAKE_OVER = 'mancala-take-over';   // in sessionStorage: this tab's "Play here", across its reload
const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('mancala') : null;
let letGo = null;   // lets go of the lock, while this tab holds it

// The lock goes once what is being kept is kept.
function handBack() {
    if (!letGo)
        return;
    const release = letGo;
    letGo = null;
    keeping.then(function () { release(); });
}

// The lock, at once (or, waiting, once the tab that holds it lets go); never
// while another tab holds it and this one does not wait.
function takePlay(wait) {
    if (!navigator.locks)
        return Promise.resolve();
    return new Promise(function (resolve) {
        navigator.locks.request(PLAY_LOCK, wait ? {} : {ifAvailable: true}, function (lock) {
            if (!lock) {
                showElsewhere();
                return undefined;
            }
            resolve();
            return new Promise(function (release) { letGo = release; });
        }).catch(function (error) {
            console.warn('the page could not tell whether another tab plays:', String(error));
            resolve();
        });
    });
}

function showElsewhere() {
    running = false;
    setStatus('Mancala is open in another tab');
    document.body.classList.add('elsewhere');
    document.getElementById('elsewhere').hidden = false;
}
document.getElementById('play-here').addEventListener('click', function () {
    try {
        sessionStorage.setItem(TAKE_OVER, '1');
    } catch (error) {
        // without it the reloaded page waits for nobody and says the same again
    }
    location.reload();
});

// Another tab takes over: what is being kept is kept, the program stops
// where it is (sdl_web.c's clock holds it), and the lock goes.
if (channel) {
    channel.onmessage = function (event) {
        if (event.data !== 'take over' || !letGo)
            return;
        Module.stopped = true;
        showElsewhere();
        handBack();
    };
}

function askToTakeOver() {
    let asked = false;
    try {
        asked = sessionStorage.getItem(TAKE_OVER) === '1';
        sessionStorage.removeItem(TAKE_OVER);
    } catch (error) {
        // no session storage: no hand-over asked for
    }
    if (asked && channel)
        channel.postMessage('take over');
    return asked;
}

Module.stopped = false;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    ENV.SDL_VIDEODRIVER = 'dummy';   // SDL's dummy driver starts only when named
    FS.mkdirTree(RUN_DIR + '/scr');
    FS.chdir(RUN_DIR);
    addRunDependency('kept files');
    takePlay(askToTakeOver()).then(openStorage).then(function (db) {
        storage = db;
        return db ? readKept(db) : [];
    }).then(function (files) {
        restoreKept(files);
        showKept();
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
