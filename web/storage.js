// The page's storage, run inside mancala.js before page.js (both are the
// program's --pre-js, one script): the player's files (the settings, the kept
// game, the screenshots) kept in the browser's storage, given back to the game
// at the next visit and listed on the page, and one tab at a time playing, as
// two would write over each other's files. page.js loads the kept files
// before the program starts (loadKept) and lets another tab play once it has
// ended (handBack); this file says what went wrong through page.js's
// setStatus, and stops the events to SDL (running) when another tab plays.
'use strict';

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

// The kept files, once this tab may play: read from the storage, put into
// /run and listed on the page.
function loadKept() {
    return takePlay(askToTakeOver()).then(openStorage).then(function (db) {
        storage = db;
        return db ? readKept(db) : [];
    }).then(function (files) {
        restoreKept(files);
        showKept();
    });
}
