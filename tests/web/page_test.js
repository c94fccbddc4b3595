// The web page played in Debian's headless Chromium and Firefox ESR, as a
// player does: the folder served on 127.0.0.1; keys, a mouse click and
// finger taps at a desktop size; a whole session by touch alone at a phone's
// size in both orientations; the canvas held against the desktop build's
// frames at 5-6-5; the settings and screenshots kept in the browser's
// storage across a reload, past odd entries there and from two tabs; a
// screenshot downloaded; the endgame tables kept out of the packed data,
// fetched after the first frame and read by the game; the page started
// offline after one visit; Exit; what the page costs while it waits, and a
// hidden page playing on. Every wait is on what the page shows or asks for.
// Views of the page go to VIEWS_DIR.
//
// usage: node page_test.js PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR VIEWS_DIR
'use strict';
const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [pageDir, referenceTool, dataDir, modulesDir, viewsDir] = process.argv.slice(2);
if (!viewsDir) {
    console.error('usage: node page_test.js PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR VIEWS_DIR');
    process.exit(2);
}
const puppeteer = require(path.join(modulesDir, 'puppeteer-core'));

const WAIT_MS = 20000;   // the longest any one thing may take to show
const TAP_HOLD_MS = 80;  // how long a finger or a mouse button stays down for a tap

// ---- The desktop build's frames ------------------------------------------------
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mancala-web-'));
const framesDir = path.join(work, 'frames');
fs.mkdirSync(framesDir);
childProcess.execFileSync(referenceTool, [dataDir, framesDir], {
    env: {...process.env, SDL_VIDEODRIVER: 'dummy'}, stdio: 'inherit'});
// The menu's items in order, each with its touch box.
const menuItems = fs.readFileSync(path.join(framesDir, 'menu.txt'), 'utf8').split('\n').filter(Boolean)
    .map(function (line) {
        const [x1, y1, x2, y2, ...label] = line.split(' ');
        return {x1: +x1, y1: +y1, x2: +x2, y2: +y2, label: label.join(' ').replace(/[ :]+$/, '')};
    });
function menuItem(label) {
    const index = menuItems.findIndex(function (item) { return item.label === label; });
    if (index < 0)
        throw new Error('the menu has no item "' + label + '"');
    return {index: index, ...menuItems[index]};
}
const references = {};   // name: {pixels (base64), blended}
for (const line of fs.readFileSync(path.join(framesDir, 'index.txt'), 'utf8').split('\n').filter(Boolean)) {
    const [name, blended] = line.split(' ');
    references[name] = {pixels: fs.readFileSync(path.join(framesDir, name + '.rgb565')).toString('base64'),
                        blended: blended === 'blended'};
}

// ---- The server: the folder, on the loopback address only ------------------------
// While `offline` is set every request is cut off, as without a network;
// `served` is the folder served (another build's, for a while). While
// `holdingTables` is set the endgame tables' requests wait in `heldTables`
// until released; the file named by `refused` is answered 404.
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
const TABLES = ['endgame-awari.tbl', 'endgame-oware.tbl'];
let offline = false;
let served = pageDir;
let requestsWhileOffline = [];
let holdingTables = false;
let heldTables = [];   // {name, answer}
let refused = null;
function answer(name, response) {
    const file = path.join(served, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, function (error, data) {
        if (error || !file.startsWith(served) || name === '/' + refused) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
    });
}
const server = http.createServer(function (request, response) {
    if (offline) {
        requestsWhileOffline.push(request.url);
        request.socket.destroy();
        return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (holdingTables && TABLES.includes(name.slice(1))) {
        heldTables.push({name: name.slice(1), answer: function () { answer(name, response); }});
        return;
    }
    answer(name, response);
});
function releaseTables() {
    holdingTables = false;
    for (const table of heldTables.splice(0))
        table.answer();
}

// ---- What the test installs in every page before the page's own script -----------
// Every frame handed to the canvas, cut to 5-6-5, with the time it came; the
// references; and the comparison: equal at 5-6-5, except that a frame with
// blended pictures may differ by one step in a channel (SDL builds round
// blending apart), never by more.
function installProbe() {
    const refs = {};
    function to565(data) {
        const out = new Uint16Array(data.length / 4);
        for (let i = 0; i < out.length; ++i)
            out[i] = (data[4 * i] >> 3) << 11 | (data[4 * i + 1] >> 2) << 5 | data[4 * i + 2] >> 3;
        return out;
    }
    // The pixels one step off and those further off; with `blended` false
    // every differing pixel counts as further off.
    function compare(a, b, blended) {
        let off = 0, worse = 0;
        for (let i = 0; i < a.length; ++i) {
            if (a[i] === b[i])
                continue;
            const dr = Math.abs((a[i] >> 11) - (b[i] >> 11));
            const dg = Math.abs(((a[i] >> 5) & 63) - ((b[i] >> 5) & 63));
            const db = Math.abs((a[i] & 31) - (b[i] & 31));
            if (blended && Math.max(dr, dg, db) <= 1)
                ++off;
            else
                ++worse;
        }
        return {off: off, worse: worse};
    }
    function matches(pixels, name) {
        return compare(pixels, refs[name].pixels, refs[name].blended);
    }
    const frames = [];
    // Every fetch the page makes, with the number of frames shown by then.
    const fetches = [];
    const fetch = window.fetch;
    window.fetch = function (resource) {
        const url = new URL(resource instanceof Request ? resource.url : String(resource), location.href);
        fetches.push({path: url.pathname, frames: frames.length});
        return fetch.apply(this, arguments);
    };
    window.touchesSeen = 0;   // pointer events of a finger, to know the browser sends them
    window.addEventListener('pointerdown', function (event) {
        if (event.pointerType === 'touch')
            ++window.touchesSeen;
    }, true);
    // The audio contexts made and the buffer sources started, to know what
    // the page plays (nothing where the browser has no Web Audio).
    window.audioContextsMade = 0;
    window.soundsStarted = 0;
    if (window.AudioContext) {
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function () {
            ++window.soundsStarted;
            return start.apply(this, arguments);
        };
        window.AudioContext = class extends window.AudioContext {
            constructor(options) {
                super(options);
                ++window.audioContextsMade;
            }
        };
    }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image) {
        if (this.canvas.id === 'screen')
            frames.push({time: performance.now(), pixels: to565(image.data)});
        return put.apply(this, arguments);
    };
    window.probe = {
        frames: frames,
        fetches: fetches,
        // The references, handed over once the page has started, so that
        // decoding them does not delay its start.
        setReferences: function (referenceData) {
            for (const name in referenceData) {
                const bytes = Uint8Array.from(atob(referenceData[name].pixels),
                    function (c) { return c.charCodeAt(0); });
                refs[name] = {pixels: new Uint16Array(bytes.buffer), blended: referenceData[name].blended};
            }
        },
        // The canvas as it stands against one of the references: its name and
        // the pixels off by one step, or null.
        canvasMatches: function (names) {
            const canvas = document.getElementById('screen');
            if (!canvas)
                return null;
            const shown = to565(canvas.getContext('2d').getImageData(0, 0, 320, 240).data);
            for (const name of names) {
                const result = matches(shown, name);
                if (result.worse === 0)
                    return {name: name, off: result.off};
            }
            return null;
        },
        // The frames handed over since frame `from`, each named by the first
        // of `names` it matches ('' for none).
        framesSince: function (from, names) {
            return frames.slice(from).map(function (f) {
                const match = names.find(function (n) { return matches(f.pixels, n).worse === 0; });
                return match || '';
            });
        },
        // A frame saved as PNG by the game against the canvas: decoded by the
        // browser, compared at 5-6-5.
        pngMatchesCanvas: async function (base64) {
            const bytes = Uint8Array.from(atob(base64), function (c) { return c.charCodeAt(0); });
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
            const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = scratch.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            const saved = to565(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
            const shown = to565(document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 320, 240).data);
            return {width: bitmap.width, height: bitmap.height, ...compare(saved, shown, false)};
        },
    };
}

// ---- Steps -------------------------------------------------------------------
const failures = [];
const notes = [];
let passed = 0;
let browserName = '';   // each line names the browser it is about
function check(condition, what) {
    what = browserName + ': ' + what;
    console.log((condition ? 'ok   ' : 'FAIL ') + what);
    if (condition)
        ++passed;
    else
        failures.push(what);
    return condition;
}
function note(text) {
    notes.push(browserName + ': ' + text);
}
function sleep(ms) {
    return new Promise(function (resolve) { setTimeout(resolve, ms); });
}

// A new page with the probe, its problems (page errors, console errors,
// failed requests) and its console warnings collected.
async function newPage(context, viewport) {
    const page = await context.newPage();
    page.problems = [];
    page.warnings = [];
    page.on('pageerror', function (error) { page.problems.push('page error: ' + error.message); });
    page.on('console', function (message) {
        if (message.type() === 'error')
            page.problems.push('console error: ' + message.text());
        else if (message.type() === 'warn' || message.type() === 'warning')
            page.warnings.push(message.text());
    });
    page.on('response', function (response) {
        if (response.status() >= 400)
            page.problems.push('HTTP ' + response.status() + ' for ' + response.url());
    });
    await page.evaluateOnNewDocument(installProbe);
    await page.setViewport(viewport || {width: 1280, height: 800});
    return page;
}
async function noProblems(page, what) {
    for (const problem of page.problems)
        check(false, what + ': ' + problem);
    check(page.problems.length === 0, what + ': no page error, console error or failed request');
}

// The page loaded by `navigate` (a goto, a reload), with the references.
async function load(page, navigate) {
    await navigate();
    await page.waitForFunction(function () { return window.probe; }, {polling: 20, timeout: WAIT_MS});
    await page.evaluate(function (data) { window.probe.setReferences(data); }, references);
}
function open(page, url) {
    return load(page, function () { return page.goto(url); });
}
// A new page of the context, at url.
async function openPage(context, url, viewport) {
    const page = await newPage(context, viewport);
    await open(page, url);
    return page;
}

// Waits until the canvas shows one of the references; its name.
async function waitForScreen(page, names, what) {
    names = [].concat(names);
    let match = null;
    try {
        const handle = await page.waitForFunction(function (n) { return window.probe.canvasMatches(n); },
            {polling: 20, timeout: WAIT_MS}, names);
        match = await handle.jsonValue();
    } catch (error) {
        // reported below
    }
    const shown = names.length > 3 ? names.slice(0, 3).join(', ') + ' … (' + names.length + ')' : names.join(' or ');
    check(match !== null, what + ': the canvas shows ' + shown);
    if (match && match.off)
        notes.push(browserName + ': ' + match.name + ': ' + match.off + ' blended pixels one step off');
    return match ? match.name : null;
}
// The splash, then X: the menu named.
async function splashThenMenu(page, menu, what) {
    await waitForScreen(page, 'splash', what + ': the splash');
    await press(page, 'KeyX');
    await waitForScreen(page, menu, what + ': the menu');
}
function referencesStarting(prefix) {
    return Object.keys(references).filter(function (n) { return n.startsWith(prefix); });
}

function frameCount(page) {
    return page.evaluate(function () { return window.probe.frames.length; });
}
function waitForNewFrame(page, before, ms) {
    return page.waitForFunction(function (n) {
        return window.probe.frames.length > n || !document.getElementById('ended').hidden;
    }, {polling: 20, timeout: ms}, before).then(function () { return true; }, function () { return false; });
}

async function press(page, key) {
    await page.keyboard.press(key, {delay: 30});
}

// Until the game waits for input: it rests between polls that find
// nothing (the web root sets Module.endRest for the length of a rest), so
// it has read every press and release before. Some screens show before the
// game waits for every button to be let go (after a move, the question of
// Exit), and a press that came meanwhile would only be waited out.
async function gameWaits(page, what) {
    const ok = await page.waitForFunction(function () {
        return Boolean(Module.endRest) || !document.getElementById('ended').hidden;
    }, {polling: 20, timeout: WAIT_MS}).then(function () { return true; }, function () { return false; });
    if (!ok)
        check(false, what + ': the game waits for input');
}
async function pressWhenWaiting(page, key, what) {
    await gameWaits(page, what);
    await press(page, key);
}

// The CSS position of game pixel (x, y) on the canvas.
async function gamePoint(page, x, y) {
    const box = await page.$eval('#screen', function (c) {
        const r = c.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    return {x: box.left + (x + 0.5) * box.width / 320, y: box.top + (y + 0.5) * box.height / 240};
}
// A short touch at a CSS position: by finger where the browser takes
// fingers from the test, else by mouse.
async function tapAt(page, p, finger) {
    if (finger) {
        await page.touchscreen.touchStart(p.x, p.y);
        await sleep(TAP_HOLD_MS);
        await page.touchscreen.touchEnd();
    } else {
        await page.mouse.click(p.x, p.y, {delay: TAP_HOLD_MS});
    }
}
async function fingerTap(page, x, y) {
    await tapAt(page, await gamePoint(page, x, y), page.fingers !== false);
}
async function mouseTap(page, x, y) {
    await tapAt(page, await gamePoint(page, x, y), false);
}
// A finger on the middle of a menu item's touch box.
async function tapMenuItem(page, label) {
    const item = menuItem(label);
    await fingerTap(page, (item.x1 + item.x2) >> 1, (item.y1 + item.y2) >> 1);
}
// A finger on one of the touch bar's buttons.
async function tapButton(page, id) {
    const p = await page.$eval('#' + id, function (b) {
        const r = b.getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    await tapAt(page, p, page.fingers !== false);
}
async function tapButtonWhenWaiting(page, id, what) {
    await gameWaits(page, what);
    await tapButton(page, id);
}

async function textOf(page, selector) {
    return page.$eval(selector, function (e) { return e.textContent; });
}
async function shown(page, selector) {
    return page.$eval(selector, function (e) { return e.getClientRects().length > 0; });
}

async function waitForText(page, selector, text, what) {
    let ok = true;
    try {
        await page.waitForFunction(function (s, t) {
            const e = document.querySelector(s);
            return e && e.textContent.includes(t);
        }, {polling: 50, timeout: WAIT_MS}, selector, text);
    } catch (error) {
        ok = false;
    }
    check(ok, what + ': the page says "' + text + '"');
}

async function saveView(page, name) {
    fs.mkdirSync(viewsDir, {recursive: true});
    await page.screenshot({path: path.join(viewsDir, browserName + '-' + name + '.png'), fullPage: true});
}

// The browser's storage as the page keeps it (IndexedDB "/saved"): records
// put, each {key, value} with a value made by kind, or {key, text} a file of
// that text, or deleted (value null).
function changeStorage(page, changes) {
    return page.evaluate(function (list) {
        return new Promise(function (resolve, reject) {
            const request = indexedDB.open('/saved', 21);
            request.onerror = function () { reject(request.error); };
            request.onsuccess = function () {
                const db = request.result;
                const transaction = db.transaction(['FILE_DATA'], 'readwrite');
                const store = transaction.objectStore('FILE_DATA');
                const time = new Date();
                const values = {
                    folder: {timestamp: time, mode: 0o40777},
                    file: {timestamp: time, mode: 0o100666, contents: new Uint8Array([1, 2, 3])},
                    'no bytes': {timestamp: time, mode: 0o100666, contents: 'mancala_level=3\n'},
                    'no time': {timestamp: 5, mode: 0o100666, contents: new Uint8Array([1])},
                    'no record': 42,
                };
                for (const change of list) {
                    if (change.text !== undefined)
                        store.put({timestamp: time, mode: 0o100666, contents: new TextEncoder().encode(change.text)},
                                  change.key);
                    else if (change.value === null)
                        store.delete(change.key);
                    else if (change.copyOf)
                        store.get(change.copyOf).onsuccess = function (event) {
                            const value = event.target.result;
                            value.timestamp = new Date(change.time);
                            store.put(value, change.key);
                        };
                    else
                        store.put(values[change.value], change.key);
                }
                transaction.oncomplete = function () { db.close(); resolve(); };
                transaction.onabort = function () { reject(transaction.error); };
            };
        });
    }, changes);
}

// ---- A desktop: keys, a mouse click, a finger -------------------------------------
async function play(session, url) {
    const page = await newPage(session.browser);
    const chromium = session.name === 'chromium';
    let cdp = null;
    const downloads = path.join(work, session.name + '-downloads');
    if (chromium) {
        cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
    }

    // 1. The splash, then the menu once X is pressed. X stays held while
    //    the page loses the focus: the menu opens only once every button is
    //    let go, so it shows only if the lost focus let X go.
    await open(page, url);
    await waitForScreen(page, 'splash', 'start');
    const shownAfter = await page.evaluate(function () { return window.probe.frames[0].time; });
    note('splash on screen ' + shownAfter.toFixed(0) + ' ms after navigation');
    check(!(await shown(page, '#touch-bar')) && await shown(page, '.keys.keyboard'),
        'with a mouse only, no touch bar and the keys\' legend');
    await page.keyboard.down('KeyX');
    await page.evaluate(function () { window.dispatchEvent(new Event('blur')); });
    await waitForScreen(page, 'menu', 'X held, then the focus lost');
    await page.keyboard.up('KeyX');
    await page.evaluate(function () { window.dispatchEvent(new Event('focus')); });

    // 2. The board, the cursor moved by a key, a pit played by a mouse
    //    click: every step of the sowing, then the computer's reply.
    await press(page, 'Escape');
    await waitForScreen(page, 'board', 'Escape');
    await saveView(page, 'desktop-board');
    await press(page, 'ArrowRight');
    await waitForScreen(page, 'cursor', 'Right');
    const before = await frameCount(page);
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', 'a click on South\'s fourth pit');
    const steps = referencesStarting('tap-step-');
    const seen = await page.evaluate(function (from, names) { return window.probe.framesSince(from, names); },
        before, steps);
    check(JSON.stringify(seen.filter(Boolean)) === JSON.stringify(steps),
        'the sowing showed each of its ' + steps.length + ' steps in turn (' + seen.join(',') + ')');
    const reply = await waitForScreen(page, referencesStarting('reply-'), 'the computer\'s turn');
    if (reply)
        note('the computer replied with column ' + reply.slice(6));

    // 3. The menu by finger: "Level" steps from 1 to 10, "Save config" saves
    //    it into the browser's storage. The menu reads no input while it
    //    shows its message, and a tap meanwhile acts once it has gone:
    //    "Save config" tapped again saves again.
    await pressWhenWaiting(page, 'Escape', 'the computer\'s turn');
    await waitForScreen(page, 'menu', 'Escape in the game');
    await tapMenuItem(page, 'Level');
    await waitForScreen(page, 'menu-level', 'a finger on "Level"');
    await tapMenuItem(page, 'Save config');
    await waitForScreen(page, 'menu-saving', 'a finger on "Save config"');
    const duringMessage = await frameCount(page);
    await tapMenuItem(page, 'Save config');
    if (await frameCount(page) !== duringMessage)
        note('"Save config" tapped again only after its message had gone');
    const savedAgain = await page.waitForFunction(function (from) {
        return window.probe.framesSince(from, ['menu-saving', 'menu-saved']).join() ===
            'menu-saved,menu-saving,menu-saved';
    }, {polling: 20, timeout: WAIT_MS}, duringMessage).then(function () { return true; }, function () { return false; });
    check(savedAgain, 'a finger on "Save config" during its message: it saves again once the message has gone (' +
        (await page.evaluate(function (from) {
            return window.probe.framesSince(from, ['menu-saving', 'menu-saved']).join();
        }, duringMessage)) + ')');
    await waitForScreen(page, 'menu-saved', 'the message gone');
    await waitForText(page, '#kept-list', 'mancala.cfg', 'the settings saved');

    // 4. A screenshot, chosen with the keys: the game's PNG offered as a
    //    download (in Chromium, downloaded), the same picture as the canvas.
    for (let i = menuItem('Save config').index; i > menuItem('Save Screenshot').index; --i)
        await press(page, 'ArrowUp');
    await press(page, 'KeyB');
    await waitForText(page, '#shots', 'screenshot_0.png', 'the screenshot saved');
    let png = null;
    if (chromium) {
        const downloaded = new Promise(function (resolve) {
            cdp.on('Browser.downloadProgress', function (event) {
                if (event.state === 'completed' || event.state === 'canceled')
                    resolve(event.state);
            });
        });
        await page.click('#shots a');
        check(await downloaded === 'completed', 'the screenshot link downloads');
        const file = path.join(downloads, 'screenshot_0.png');
        if (check(fs.existsSync(file), 'the download is screenshot_0.png'))
            png = fs.readFileSync(file).toString('base64');
    } else {
        png = await page.$eval('#shots a', async function (link) {
            const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
            return link.download === 'screenshot_0.png' ? btoa(String.fromCharCode.apply(null, bytes)) : null;
        });
        check(png !== null, 'the screenshot link offers screenshot_0.png');
    }
    if (png) {
        const result = await page.evaluate(function (b) { return window.probe.pngMatchesCanvas(b); }, png);
        check(result.width === 320 && result.height === 240 && result.off === 0 && result.worse === 0,
            'the offered PNG is the canvas, 320x240 (' + JSON.stringify(result) + ')');
    }

    // 5. Exit by finger, confirmed with X: the page says the program ended
    //    and offers to start again.
    await press(page, 'Escape');
    await waitForScreen(page, 'menu-shot', 'Escape after the screenshot');
    await tapMenuItem(page, 'Exit');
    await waitForScreen(page, 'menu-exit', 'a finger on "Exit"');
    await pressWhenWaiting(page, 'KeyX', 'the question of Exit');
    await waitForText(page, '#status', 'The game has ended.', 'X to confirm');
    check(await shown(page, '#again'), 'the page offers to start again');
    await saveView(page, 'desktop-ended');

    // 6. Started again: the saved level is read back from the browser's
    //    storage, and the screenshot is still offered. Nine older shots are
    //    put beside it first: the game must still find screenshot_0 the
    //    newest, so the kept files' times must come back with them.
    const older = Date.parse('2020-01-01T00:00:00Z');
    await changeStorage(page, [1, 2, 3, 4, 5, 6, 7, 8, 9].map(function (n) {
        return {key: '/saved/scr/screenshot_' + n + '.png', copyOf: '/saved/scr/screenshot_0.png',
                time: older + n * 1000};
    }));
    await load(page, function () { return Promise.all([page.waitForNavigation(), page.click('#again')]); });
    await splashThenMenu(page, 'menu-read', 'started again');
    check((await textOf(page, '#shots')).includes('screenshot_0.png'), 'the screenshot is kept across the reload');
    await noProblems(page, 'the desktop session');
    await page.close();
}

// ---- Waiting ----------------------------------------------------------------------
// What the page costs while it waits, as a share of one core over a span of
// each state: Chromium's own figure for the page (the time of its main
// thread's tasks, from the DevTools protocol's Performance.getMetrics), and,
// in both browsers, the time every process of the browser took (the run
// time of each thread there at both ends of the span, from /proc), beside
// the same browser with a blank tab. Firefox
// gives no figure of its own for a page over WebDriver BiDi. The goal is at
// most 2 % in each state: the figures are printed, not held to it, as a busy
// machine would make such a test fail at random.
const IDLE_SPAN_MS = 4000;
const IDLE_GOAL = 2;   // per cent of a core

// The run time of each thread of the process pid and its descendants, in ns,
// by thread.
function processTreeNs(pid) {
    const parents = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
            parents.set(+entry, +stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
        } catch (error) {
            // gone meanwhile
        }
    }
    const tree = new Set([pid]);
    for (let grown = true; grown;) {
        grown = false;
        for (const [child, parent] of parents)
            if (tree.has(parent) && !tree.has(child)) {
                tree.add(child);
                grown = true;
            }
    }
    const threads = new Map();
    for (const p of tree) {
        try {
            for (const task of fs.readdirSync('/proc/' + p + '/task'))
                threads.set(task, Number(fs.readFileSync('/proc/' + p + '/task/' + task + '/schedstat', 'utf8')
                    .split(' ')[0]));
        } catch (error) {
            // gone meanwhile
        }
    }
    return threads;
}
// The run time between two readings of the threads there at both.
function runNs(before, after) {
    let ns = 0;
    for (const [thread, time] of after)
        if (before.has(thread))
            ns += time - before.get(thread);
    return ns;
}

// The page's and the browser's shares of a core over IDLE_SPAN_MS (or ms).
async function idleShare(page, meter, ms) {
    const span = ms || IDLE_SPAN_MS;
    const task = async function () {
        if (!meter.cdp)
            return null;
        const metrics = (await meter.cdp.send('Performance.getMetrics')).metrics;
        return metrics.find(function (m) { return m.name === 'TaskDuration'; }).value;
    };
    const task0 = await task(), tree0 = processTreeNs(meter.pid), t0 = process.hrtime.bigint();
    await sleep(span);
    const task1 = await task(), tree1 = processTreeNs(meter.pid), t1 = process.hrtime.bigint();
    const seconds = Number(t1 - t0) / 1e9;
    return {page: task0 === null ? null : 100 * (task1 - task0) / seconds,
            browser: 100 * runNs(tree0, tree1) / 1e9 / seconds};
}
function percent(share) {
    return share === null ? '–' : share.toFixed(2) + ' %';
}
const idleFigures = [];   // {browser, state, page, browser processes}
async function measureIdle(page, meter, state, ms) {
    const share = await idleShare(page, meter, ms);
    idleFigures.push({browser: browserName, state: state, ...share});
    note('idle ' + state + ': ' + (share.page === null ? '' : 'the page ' + percent(share.page) + ', ') +
         'the browser\'s processes ' + percent(share.browser));
    if (share.page !== null && share.page > IDLE_GOAL)
        note('idle ' + state + ': the page took more than the goal of ' + IDLE_GOAL + ' %');
    if (await page.evaluate(function () { return document.visibilityState === 'visible'; }))
        await saveView(page, 'idle-' + state.replace(/[^a-zA-Z]+/g, '-'));
}
// The mouse button held down at game pixel (x, y) while the state is
// measured, once the game waits with it held, then let go (held that long,
// it is no tap).
async function measureHeld(page, meter, x, y, state) {
    const p = await gamePoint(page, x, y);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await gameWaits(page, 'waiting: ' + state);
    await measureIdle(page, meter, state);
    await page.mouse.up();
    await gameWaits(page, 'waiting: ' + state + ', let go');
}

// The splash, the menu, the board (Human vs CPU, the human to move), the
// help and a CPU vs CPU game ended by "Resign game", each also with the
// mouse button held on it; the board once more in a background tab, where
// the computer's reply to a move still comes; a blank tab for the browser's
// own share.
async function idle(session, url) {
    const context = await session.browser.createBrowserContext();
    const page = await newPage(context);
    const meter = {pid: session.browser.process().pid, cdp: null};
    if (session.name === 'chromium') {
        meter.cdp = await page.createCDPSession();
        await meter.cdp.send('Performance.enable', {timeDomain: 'timeTicks'});
    }
    await sleep(500);
    note('idle, a blank tab: the browser\'s processes ' + percent((await idleShare(page, meter)).browser));
    // What the browser itself costs to wake a page as often as the game
    // polls with a key or the mouse held (a rest of 15 ms).
    if (meter.cdp) {
        await page.evaluate(function () {
            (function wake() { window.wakeTimer = setTimeout(wake, 15); })();
        });
        note('idle, a blank tab woken every 15 ms: the page ' + percent((await idleShare(page, meter)).page));
        await page.evaluate(function () { clearTimeout(window.wakeTimer); });
    }
    await open(page, url);
    await waitForScreen(page, 'splash', 'waiting: the splash');
    await measureIdle(page, meter, 'splash', 2000);
    await press(page, 'KeyX');
    await waitForScreen(page, 'menu', 'waiting: the menu');
    await measureIdle(page, meter, 'menu');
    const back = menuItem('Back to game');
    await measureHeld(page, meter, (back.x1 + back.x2) >> 1, (back.y1 + back.y2) >> 1, 'menu, held');
    await waitForScreen(page, 'menu', 'waiting: the menu after the held button');
    await press(page, 'Escape');
    await waitForScreen(page, 'board', 'waiting: the board');
    await measureIdle(page, meter, 'board');
    await measureHeld(page, meter, 130, 130, 'board, held');
    await waitForScreen(page, 'board', 'waiting: the board after the held button');

    // A move, then the page hidden behind another tab: the computer's reply
    // still comes, at the browser's background pace.
    const before = await frameCount(page);
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', 'waiting: a click on South\'s fourth pit');
    const front = await context.newPage();
    await front.goto('about:blank');
    await front.bringToFront();
    const replies = referencesStarting('reply-');
    const reply = await page.waitForFunction(function (from, names) {
        return document.visibilityState === 'hidden' &&
            window.probe.framesSince(from, names).find(function (n) { return n !== ''; });
    }, {polling: 200, timeout: 4 * WAIT_MS}, before, replies).then(function (h) { return h.jsonValue(); },
        function () { return null; });
    check(reply !== null && await page.evaluate(function () { return document.visibilityState; }) === 'hidden',
        'waiting: a hidden page still shows the computer\'s reply' + (reply ? ' (' + reply + ')' : ''));
    await measureIdle(page, meter, 'board, hidden');
    await page.bringToFront();
    await front.close();

    await pressWhenWaiting(page, 'Escape', 'waiting: the reply');
    await waitForScreen(page, 'menu', 'waiting: Escape in the game');
    const help = menuItem('Help');
    await mouseTap(page, (help.x1 + help.x2) >> 1, (help.y1 + help.y2) >> 1);
    await waitForScreen(page, 'help', 'waiting: the help');
    await measureIdle(page, meter, 'help');
    await measureHeld(page, meter, 160, 120, 'help, held');
    // The menu (on "Help"): up to "Game mode", Left makes it "CPU vs CPU",
    // then down to "Resign game", which ends the game at once.
    await pressWhenWaiting(page, 'Escape', 'waiting: the help');
    for (let i = menuItem('Help').index; i > menuItem('Game mode').index; --i)
        await press(page, 'ArrowUp');
    await press(page, 'ArrowLeft');
    for (let i = menuItem('Game mode').index; i < menuItem('Resign game').index; ++i)
        await press(page, 'ArrowDown');
    await pressWhenWaiting(page, 'KeyB', 'waiting: the menu on "Resign game"');
    await gameWaits(page, 'waiting: the game resigned');
    await measureIdle(page, meter, 'CPU vs CPU, game over');
    await measureHeld(page, meter, 160, 120, 'CPU vs CPU, game over, held');
    await noProblems(page, 'waiting');
    await page.close();

    await context.close();
}

// ---- A phone, by touch alone ---------------------------------------------------
// A whole session in a fresh browser profile: the splash, the menu, the aids
// turned on, off and on again, the board, a tapped move and the reply, take
// back, redo and hint, with every button of the touch bar staying where it
// is, the menu again by the Menu button, the help opened and left, a change
// dropped with Back, Exit confirmed with OK. Chromium shows the touch bar of
// its own (a coarse pointer, or the first touch); Firefox is told to with
// ?touch=1, and is tapped with the mouse when it takes no fingers from the test.
const PHONES = [
    {name: 'portrait', width: 390, height: 844},
    {name: 'landscape', width: 844, height: 390},
];

// The touch bar as a player's thumbs find it: every button shown at least
// 44 CSS pixels each way, inside the window, clear of the canvas, and where
// a thumb rests (the lower part held upright; the right-hand side, or the
// left, held sideways).
async function checkTouchBar(page, phone) {
    const layout = await page.evaluate(function () {
        const box = function (e) {
            const r = e.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
        };
        return {
            canvas: box(document.getElementById('screen')),
            buttons: Array.from(document.querySelectorAll('#touch-bar button, #pad button'))
                .filter(function (b) { return b.getClientRects().length > 0; })
                .map(function (b) { return {id: b.id, ...box(b)}; }),
            width: window.innerWidth, height: window.innerHeight,
        };
    });
    const faults = [];
    for (const b of layout.buttons) {
        const c = layout.canvas;
        if (b.width < 44 || b.height < 44)
            faults.push(b.id + ' is ' + b.width + 'x' + b.height);
        if (b.left < 0 || b.top < 0 || b.right > layout.width || b.bottom > layout.height)
            faults.push(b.id + ' is outside the window');
        if (b.left < c.right && b.right > c.left && b.top < c.bottom && b.bottom > c.top)
            faults.push(b.id + ' covers the canvas');
        const thumb = phone.width < phone.height ? b.top >= layout.height / 3
            : b.left >= layout.width * 2 / 3 || b.right <= layout.width / 3;
        if (!thumb)
            faults.push(b.id + ' is out of a thumb\'s reach');
    }
    check(layout.buttons.length >= 3 && faults.length === 0, phone.name + ': the touch bar\'s ' +
        layout.buttons.map(function (b) { return b.id; }).join(', ') + ' are in reach, at least 44 px, clear of the canvas' +
        (faults.length ? ' (' + faults.join('; ') + ')' : ''));
}

// The stick's pad: Up, Down, Left and Right, each named by its word and
// showing it, each sending its arrow key, the stick's direction.
const PAD = [
    {id: 'up-button', name: 'Up', key: 273},
    {id: 'down-button', name: 'Down', key: 274},
    {id: 'left-button', name: 'Left', key: 276},
    {id: 'right-button', name: 'Right', key: 275},
];
async function checkPad(page, what) {
    const pad = await page.evaluate(function (list) {
        return list.map(function (b) {
            const e = document.getElementById(b.id);
            return {id: b.id, shown: Boolean(e) && e.getClientRects().length > 0,
                    name: e && e.getAttribute('aria-label'), text: e && e.innerText.trim(),
                    key: e && Number(e.dataset.key)};
        });
    }, PAD);
    const faults = pad.filter(function (b, i) {
        return !b.shown || b.name !== PAD[i].name || b.text.split('\n').pop() !== PAD[i].name || b.key !== PAD[i].key;
    });
    check(faults.length === 0, what + ': the pad\'s Up, Down, Left and Right shown, named and sending the stick' +
        (faults.length ? ' (' + JSON.stringify(faults) + ')' : ''));
}

// Nothing scrolls: neither the page nor its side column nor the kept files'
// line has more than it shows.
async function noScrollBars(page, what) {
    const over = await page.evaluate(function () {
        return ['html', '#side', '#kept'].map(function (s) {
            const e = document.querySelector(s);
            return {s: s, over: e.scrollHeight > e.clientHeight || e.scrollWidth > e.clientWidth,
                    size: e.scrollWidth + 'x' + e.scrollHeight + ' in ' + e.clientWidth + 'x' + e.clientHeight};
        }).filter(function (e) { return e.over; });
    });
    check(over.length === 0, what + ': nothing scrolls' + (over.length ? ' (' + over.map(function (e) {
        return e.s + ' ' + e.size;
    }).join('; ') + ')' : ''));
}

// By touch the canvas takes the room its stage has, one way or the other,
// beyond a whole multiple of its pixels, its sides whole device pixels.
async function checkCanvasFills(page, what) {
    const fit = await page.evaluate(function () {
        const c = document.getElementById('screen').getBoundingClientRect();
        const stage = document.getElementById('stage');
        const ratio = window.devicePixelRatio;
        return {width: c.width * ratio, height: c.height * ratio,
                stageWidth: stage.clientWidth * ratio, stageHeight: stage.clientHeight * ratio};
    });
    const whole = function (v) { return Math.abs(v - Math.round(v)) < 0.05; };
    const fills = fit.stageWidth - fit.width < 1.05 || fit.stageHeight - fit.height < 1.05;
    const multiple = 320 * Math.floor(Math.min(fit.stageWidth / 320, fit.stageHeight / 240));
    check(fills && whole(fit.width) && whole(fit.height) && fit.width > multiple && fit.width <= fit.stageWidth + 0.05 &&
          fit.height <= fit.stageHeight + 0.05, what + ': the canvas, ' + fit.width.toFixed(2) + 'x' +
          fit.height.toFixed(2) + ' device pixels, fills its stage of ' + fit.stageWidth + 'x' + fit.stageHeight);
}

// Where each button the touch bar shows lies, and the canvas, by id.
function barLayout(page) {
    return page.evaluate(function () {
        const boxes = {};
        for (const e of document.querySelectorAll('#touch-bar button, #pad button, #screen')) {
            if (e.getClientRects().length === 0)
                continue;
            const r = e.getBoundingClientRect();
            boxes[e.id] = [r.left, r.top, r.width, r.height].join(' ');
        }
        return boxes;
    });
}
// Every box of `was` where it was; `gone` lists the buttons hidden now.
async function staysPut(page, was, gone, what) {
    const now = await barLayout(page);
    const moved = Object.keys(was).filter(function (id) { return !gone.includes(id) && now[id] !== was[id]; });
    const shown = gone.filter(function (id) { return id in now; });
    check(moved.length === 0 && shown.length === 0, what + ': ' +
        Object.keys(was).filter(function (id) { return !gone.includes(id); }).join(', ') + ' where they were' +
        (gone.length ? ', no ' + gone.join(', ') : '') +
        (moved.length ? ' (moved: ' + moved.map(function (id) {
            return id + ' from ' + was[id] + ' to ' + (now[id] || 'nowhere');
        }).join('; ') + ')' : '') + (shown.length ? ' (shown: ' + shown.join(', ') + ')' : ''));
}
// Until the bar shows the aids' row (aids) or not, and Redo answering
// (redo) or greyed: the game tells the page after the frame it goes with.
async function waitForBar(page, aids, redo, what) {
    const ok = await page.waitForFunction(function (a, r) {
        const row = document.getElementById('aids-row').getClientRects().length > 0;
        return row === a && (!a || (document.getElementById('redo').getAttribute('aria-disabled') === 'false') === r);
    }, {polling: 20, timeout: WAIT_MS}, aids, redo).then(function () { return true; }, function () { return false; });
    check(ok, what + ': the touch bar ' + (aids ? 'with the aids\' buttons, Redo ' + (redo ? 'answering' : 'greyed')
        : 'without the aids\' buttons'));
}
const AIDS_BUTTONS = ['take-back', 'hint', 'redo'];

// "Player aids" tapped in the menu and "Back to game": the board shown, and
// the bar as the aids' setting has it.
async function tapAidsThenBack(page, menu, board, aids, what) {
    await tapMenuItem(page, 'Player aids');
    await waitForScreen(page, menu, what + ': a tap on "Player aids"');
    await tapMenuItem(page, 'Back to game');
    await waitForScreen(page, board, what + ': a tap on "Back to game"');
    await waitForBar(page, aids, false, what);
}

async function phoneSession(session, url, phone) {
    const context = await session.browser.createBrowserContext();
    const chromium = session.name === 'chromium';
    const page = await newPage(context, {width: phone.width, height: phone.height, deviceScaleFactor: 3,
                                         isMobile: true, hasTouch: true, isLandscape: phone.width > phone.height});
    page.fingers = session.fingers;
    const what = phone.name;
    await open(page, chromium ? url : url + '?touch=1');
    await waitForScreen(page, 'splash', what + ': the splash');
    // A finger on the title shows the touch bar where nothing else did.
    const title = await page.$eval('h1', function (h) {
        const r = h.getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    await tapAt(page, title, page.fingers !== false);
    check(await shown(page, '#touch-bar') && await shown(page, '#pad') && await shown(page, '.keys.touch') && !(await shown(page, '.keys.keyboard')),
        what + ': the touch bar and its legend');
    check(!(await shown(page, '#take-back')) && !(await shown(page, '#hint')) && !(await shown(page, '#redo')),
        what + ': no aids\' buttons with the aids off');
    await checkPad(page, what);
    await checkCanvasFills(page, what);
    const aidsOff = await barLayout(page);
    if (session.fingers === undefined) {
        session.fingers = await page.evaluate(function () { return window.touchesSeen > 0; });
        page.fingers = session.fingers;
        note(session.fingers ? 'taps with a finger' : 'takes no fingers from the test: taps with the mouse');
    }
    // A tap on the splash leaves it, as X does (OK on it: after the reload).
    await fingerTap(page, 160, 120);
    await waitForScreen(page, 'menu', what + ': a tap on the splash');

    // The aids on: their row comes, greyed Redo and all, and leaves the
    // other buttons where they were; off and on again, nothing moves.
    await tapAidsThenBack(page, 'aids-menu', 'aids-board', true, what + ': the aids on');
    check(await shown(page, '#take-back') && await shown(page, '#hint') && await shown(page, '#redo'),
        what + ': Take back, Hint and Redo shown with the aids on');
    await checkTouchBar(page, phone);
    await noScrollBars(page, what + ': every button shown');
    await saveView(page, 'phone-' + phone.name + '-touch');
    await staysPut(page, {'menu-button': aidsOff['menu-button'], 'back-button': aidsOff['back-button'],
                          'ok-button': aidsOff['ok-button']}, [], what + ': the aids on');
    const aidsOn = await barLayout(page);
    await tapButton(page, 'menu-button');
    await waitForScreen(page, 'aids-menu-back', what + ': the Menu button before a move');
    await tapAidsThenBack(page, 'aids-off-menu', 'board', false, what + ': the aids off again');
    await staysPut(page, aidsOff, AIDS_BUTTONS, what + ': the aids off again');
    await saveView(page, 'phone-' + phone.name + '-aids-off');
    await tapButton(page, 'menu-button');
    await waitForScreen(page, 'menu', what + ': the Menu button with the aids off');
    await tapAidsThenBack(page, 'aids-menu', 'aids-board', true, what + ': the aids on again');
    await staysPut(page, aidsOn, [], what + ': the aids on again');

    // A move and the reply; Take back makes Redo answer, Redo puts back the
    // move with the reply and greys itself; taken back again for what
    // follows. Nothing on the bar nor the canvas moves meanwhile.
    await fingerTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'aids-tapped', what + ': a tap on South\'s fourth pit');
    await waitForScreen(page, referencesStarting('aids-reply-'), what + ': the computer\'s reply');
    await tapButtonWhenWaiting(page, 'take-back', what + ': the reply');
    await waitForScreen(page, 'aids-taken-back', what + ': Take back');
    await waitForBar(page, true, true, what + ': Take back');
    await staysPut(page, aidsOn, [], what + ': Take back');
    await saveView(page, 'phone-' + phone.name + '-redo');
    const reply = await page.evaluate(function (n) { return window.probe.canvasMatches(n); },
        referencesStarting('aids-reply-'));
    await tapButtonWhenWaiting(page, 'redo', what + ': Take back');
    await waitForScreen(page, referencesStarting('aids-reply-'), what + ': Redo');
    check(reply === null, what + ': the reply was not on screen before Redo');
    await waitForBar(page, true, false, what + ': Redo');
    await staysPut(page, aidsOn, [], what + ': Redo');
    await tapButtonWhenWaiting(page, 'take-back', what + ': Redo');
    await waitForScreen(page, 'aids-taken-back', what + ': Take back after Redo');
    await waitForBar(page, true, true, what + ': Take back after Redo');
    await waitForText(page, '#kept-list', 'mancala.game', what + ': the game kept');
    await noScrollBars(page, what + ': every button shown, the game kept');
    // The hint: the cursor on the column of the search's first best move.
    await tapButtonWhenWaiting(page, 'hint', what + ': Take back after Redo');
    await waitForScreen(page, 'aids-hint', what + ': Hint');
    await staysPut(page, aidsOn, [], what + ': Hint');

    await tapButtonWhenWaiting(page, 'menu-button', what + ': Hint');
    await waitForScreen(page, 'aids-menu-back', what + ': the Menu button in the game');
    await tapMenuItem(page, 'Help');
    await waitForScreen(page, 'help', what + ': a tap on "Help"');
    await tapButton(page, 'menu-button');
    await waitForScreen(page, 'aids-menu-help', what + ': the Menu button in the help');
    // The same by the pad: down to "Back to game" and up to "Help" again,
    // Left to open it, a line on, a page on, a page back, a line back.
    const helpRows = menuItem('Back to game').index - menuItem('Help').index;
    for (let i = 0; i < helpRows; ++i)
        await tapButtonWhenWaiting(page, 'down-button', what + ': the pad\'s Down in the menu');
    await waitForScreen(page, 'aids-menu-back', what + ': the pad\'s Down in the menu');
    for (let i = 0; i < helpRows; ++i)
        await tapButtonWhenWaiting(page, 'up-button', what + ': the pad\'s Up in the menu');
    await waitForScreen(page, 'aids-menu-help', what + ': the pad\'s Up in the menu');
    const padSteps = [
        {button: 'left-button', screen: 'help', what: 'Left on "Help"'},
        {button: 'down-button', screen: 'help-line-on', what: 'Down in the help'},
        {button: 'right-button', screen: 'help-page-on', what: 'Right in the help'},
        {button: 'left-button', screen: 'help-line-on', what: 'Left in the help'},
        {button: 'up-button', screen: 'help', what: 'Up in the help'},
    ];
    for (const step of padSteps) {
        await tapButtonWhenWaiting(page, step.button, what + ': the pad\'s ' + step.what);
        await waitForScreen(page, step.screen, what + ': the pad\'s ' + step.what);
    }
    await tapButton(page, 'menu-button');
    await waitForScreen(page, 'aids-menu-help', what + ': the Menu button in the help, after the pad');
    await tapMenuItem(page, 'Level');
    await waitForScreen(page, 'aids-menu-level10', what + ': a tap on "Level"');
    await tapButton(page, 'back-button');
    await waitForScreen(page, 'aids-hint', what + ': Back to the game');
    await tapButton(page, 'menu-button');
    await waitForScreen(page, 'aids-menu-level1', what + ': the level as it was after Back');
    await tapMenuItem(page, 'Exit');
    await waitForScreen(page, 'aids-menu-exit', what + ': a tap on "Exit"');
    await tapButtonWhenWaiting(page, 'ok-button', what + ': the question of Exit');
    await waitForText(page, '#status', 'The game has ended.', what + ': OK to confirm');
    check(await shown(page, '#again'), what + ': the page offers to start again');

    // Reloaded with the aids on in the settings: the kept game comes back
    // from the browser's storage, the cursor where the hint put it.
    await changeStorage(page, [{key: '/saved/mancala.cfg', text: 'mancala_player_aids=1\n'}]);
    await load(page, function () { return page.reload(); });
    await waitForScreen(page, 'splash', what + ': the splash after a reload');
    await tapButton(page, 'ok-button');
    await waitForScreen(page, 'aids-menu-back', what + ': the menu after a reload');
    await tapMenuItem(page, 'Back to game');
    await waitForScreen(page, 'aids-hint', what + ': the game resumed after a reload');
    await noProblems(page, what);
    await context.close();
}

// The page at a phone's sizes with a mouse only: no touch bar, and each game
// pixel a whole number of device pixels.
async function lookAsPhone(session, url, phone) {
    const page = await newPage(session.browser, {width: phone.width, height: phone.height, deviceScaleFactor: 3});
    await open(page, url);
    await splashThenMenu(page, 'menu-read', phone.name + ' without touch');
    await press(page, 'Escape');
    await waitForScreen(page, 'board', phone.name + ' without touch: the board');
    check(!(await shown(page, '#touch-bar')), phone.name + ' without touch: no touch bar');
    await saveView(page, 'phone-' + phone.name + '-mouse');
    // (Layout keeps sizes in 64ths of a CSS pixel: the nearest device pixel.)
    const size = await page.$eval('#screen', function (c) {
        return Math.round(c.getBoundingClientRect().width * window.devicePixelRatio) / 320;
    });
    check(Number.isInteger(size) && size >= 3, phone.name + ': each game pixel is ' + size + 'x' + size +
        ' device pixels');
    await page.close();
}

// ---- Storage that cannot stop the page --------------------------------------------
// Each odd entry put into the storage of a page that has run, then the page
// loaded again: it starts, with the defaults, and warns of the entry.
const ODD_ENTRIES = [
    {what: 'the settings stored as a folder', key: '/saved/mancala.cfg', value: 'folder'},
    {what: 'the screenshots\' folder stored as a file', key: '/saved/scr', value: 'file'},
    {what: 'a screenshot stored as a folder', key: '/saved/scr/screenshot_3.png', value: 'folder'},
    {what: 'settings whose contents are no bytes', key: '/saved/mancala.cfg', value: 'no bytes'},
    {what: 'a screenshot with no time', key: '/saved/scr/screenshot_4.png', value: 'no time'},
    {what: 'an entry that is no record', key: '/saved/scr/screenshot_5.png', value: 'no record'},
];

async function startsPastOddEntries(session, url) {
    const context = await session.browser.createBrowserContext();
    const page = await openPage(context, url);
    await waitForScreen(page, 'splash', 'a fresh profile');
    for (const entry of ODD_ENTRIES) {
        await changeStorage(page, [{key: entry.key, value: entry.value}]);
        page.warnings = [];
        await load(page, function () { return page.reload(); });
        await splashThenMenu(page, 'menu', entry.what + ': the page starts, with the defaults');
        check(page.warnings.some(function (w) { return w.includes(entry.key); }),
            entry.what + ': a warning names ' + entry.key);
        if (entry.key !== '/saved/mancala.cfg' || entry.value !== 'folder')
            await changeStorage(page, [{key: entry.key, value: null}]);
        else {
            // Saved over: the settings are kept again.
            await tapMenuItem(page, 'Level');
            await waitForScreen(page, 'menu-level', entry.what + ': "Level"');
            await tapMenuItem(page, 'Save config');
            await waitForText(page, '#kept-list', 'mancala.cfg', entry.what + ': saved over it');
            await load(page, function () { return page.reload(); });
            await splashThenMenu(page, 'menu-read-level', entry.what + ': saved over, the level read back');
            await changeStorage(page, [{key: entry.key, value: null}]);
        }
    }
    // A save the storage refuses says so, and the next one is kept.
    await load(page, function () { return page.reload(); });
    await splashThenMenu(page, 'menu', 'before a refused save');
    await page.evaluate(function () {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
            IDBObjectStore.prototype.put = put;
            throw new DOMException('the test refuses this one', 'QuotaExceededError');
        };
    });
    await tapMenuItem(page, 'Save config');
    await waitForText(page, '#status', 'could not keep mancala.cfg', 'a refused save');
    // The menu reads no input while it shows its message ("File saved !":
    // the game's file is written), then goes on.
    check(await waitForNewFrame(page, await frameCount(page), WAIT_MS), 'a refused save: the menu goes on');
    await tapMenuItem(page, 'Save config');
    await waitForText(page, '#kept-list', 'mancala.cfg', 'the next save');
    check(await textOf(page, '#status') === '', 'the next save: the message is gone');
    await noProblems(page, 'odd storage');
    await page.close();

    // A browser that gives the page no storage at all.
    const bare = await newPage(context);
    await bare.evaluateOnNewDocument(function () {
        IDBFactory.prototype.open = function () { throw new DOMException('no storage here', 'SecurityError'); };
    });
    await open(bare, url);
    await splashThenMenu(bare, 'menu', 'no storage: the page starts');
    await tapMenuItem(bare, 'Save config');
    await waitForText(bare, '#status', 'could not keep mancala.cfg', 'no storage: a save');
    check(bare.warnings.some(function (w) { return w.includes('no storage'); }), 'no storage: a warning says so');
    await noProblems(bare, 'no storage');
    await context.close();
}

// ---- Sound -----------------------------------------------------------------------
// A pit clicked and the computer's reply: the board's steps, the reply.
async function moveAndReply(page, what) {
    await press(page, 'Escape');
    await waitForScreen(page, 'board', what + ': Escape');
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', what + ': a click on South\'s fourth pit');
    await waitForScreen(page, referencesStarting('reply-'), what + ': the computer\'s turn');
}
function audioCounts(page) {
    return page.evaluate(function () {
        return {contexts: window.audioContextsMade, sources: window.soundsStarted};
    });
}
// With the sound off (the default) a move and its reply make no audio at
// all; with mancala_sound=1 kept, nothing plays before the first key, and
// after it the move starts buffer sources in a running context; a browser
// without Web Audio plays the game silently and says so once.
async function sounds(session, url) {
    const context = await session.browser.createBrowserContext();
    const off = await openPage(context, url);
    await splashThenMenu(off, 'menu', 'sound off');
    await moveAndReply(off, 'sound off');
    const silent = await audioCounts(off);
    check(silent.contexts === 0 && silent.sources === 0,
        'sound off: no audio context and no buffer source (' + JSON.stringify(silent) + ')');
    await changeStorage(off, [{key: '/saved/mancala.cfg', text: 'mancala_sound=1\n'}]);
    await noProblems(off, 'sound off');
    await off.close();

    const on = await openPage(context, url);
    await waitForScreen(on, 'splash', 'sound on: the splash');
    const beforeKey = await audioCounts(on);
    check(beforeKey.contexts === 0 && beforeKey.sources === 0,
        'sound on: no audio before the first key (' + JSON.stringify(beforeKey) + ')');
    await press(on, 'KeyX');
    await waitForScreen(on, 'menu', 'sound on: the menu');
    await moveAndReply(on, 'sound on');
    const heard = await on.waitForFunction(function () { return window.soundsStarted > 0; },
        {polling: 20, timeout: WAIT_MS}).then(function () { return true; }, function () { return false; });
    const played = await audioCounts(on);
    check(heard && played.contexts === 1,
        'sound on: after a key, one audio context and the move\'s buffer sources (' + JSON.stringify(played) + ')');
    // Firefox without an audio device (no sound card, no sound server)
    // keeps the context suspended, and plays nothing, as it should.
    if (session.name === 'chromium')
        check(await on.waitForFunction(function () { return Module.webSound.context.state === 'running'; },
            {polling: 20, timeout: WAIT_MS}).then(function () { return true; }, function () { return false; }),
            'sound on: the audio context runs');
    else
        note('the audio context is ' + await on.evaluate(function () { return Module.webSound.context.state; }) +
            ' after the first key');
    check(!on.warnings.some(function (w) { return w.includes('no sound'); }), 'sound on: no "no sound" line');
    await noProblems(on, 'sound on');
    await on.close();

    const bare = await newPage(context);
    await bare.evaluateOnNewDocument(function () {
        delete window.AudioContext;
        delete window.webkitAudioContext;
    });
    await open(bare, url);
    await splashThenMenu(bare, 'menu', 'no Web Audio');
    await moveAndReply(bare, 'no Web Audio');
    const said = bare.warnings.filter(function (w) { return w.includes('no sound'); });
    check(said.length === 1 && said[0].includes('the browser has no Web Audio'),
        'no Web Audio: the game plays and says so once (' + said.join(' | ') + ')');
    await noProblems(bare, 'no Web Audio');
    await context.close();
}

// ---- Two tabs ---------------------------------------------------------------------
// Tab A saves a screenshot; tab B is told that the game is open in another
// tab and takes over with "Play here", A stops and says so; B numbers its
// screenshots on after A's and saves the settings; a fresh tab finds both.
async function twoTabs(session, url) {
    const context = await session.browser.createBrowserContext();
    const a = await openPage(context, url);
    await splashThenMenu(a, 'menu', 'tab A');
    await tapMenuItem(a, 'Save Screenshot');
    await waitForText(a, '#kept-list', 'scr/screenshot_0.png', 'tab A: a screenshot');

    const b = await openPage(context, url);
    await waitForText(b, '#status', 'Mancala is open in another tab', 'tab B');
    check(await shown(b, '#play-here') && await frameCount(b) === 0, 'tab B offers "Play here" and does not start');
    await load(b, function () { return Promise.all([b.waitForNavigation(), b.click('#play-here')]); });
    await waitForText(a, '#status', 'Mancala is open in another tab', 'tab A, once B plays');
    check(await shown(a, '#play-here'), 'tab A offers "Play here"');
    await splashThenMenu(b, 'menu-shot1', 'tab B plays');
    await tapMenuItem(b, 'Level');
    await waitForScreen(b, 'menu-shot1-level', 'tab B: "Level"');
    await tapMenuItem(b, 'Save config');
    await waitForText(b, '#kept-list', 'mancala.cfg', 'tab B: the settings');
    await noProblems(a, 'tab A');
    await noProblems(b, 'tab B');
    await a.close();
    await b.close();

    const c = await openPage(context, url);
    await splashThenMenu(c, 'menu-read', 'a fresh tab');
    const keptList = await textOf(c, '#kept-list');
    check(keptList.includes('mancala.cfg') && keptList.includes('scr/screenshot_0.png'),
        'a fresh tab: both tabs\' files are kept (' + keptList + ')');
    await noProblems(c, 'a fresh tab');
    await context.close();
}

// ---- The endgame tables -------------------------------------------------------------
// The packed data holds the data folder's files but the endgame tables
// (file_packager packs them end to end), which lie beside the page as the
// data folder has them.
function tablesBesideThePage() {
    browserName = 'the page\'s files';
    let bytes = 0;
    (function add(dir) {
        for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
            if (entry.isDirectory())
                add(path.join(dir, entry.name));
            else if (!TABLES.includes(entry.name))
                bytes += fs.statSync(path.join(dir, entry.name)).size;
        }
    })(dataDir);
    const packed = fs.statSync(path.join(pageDir, 'mancala.data')).size;
    check(packed === bytes, 'mancala.data is the data folder without the endgame tables (' + packed + ' bytes, ' +
        bytes + ' without them)');
    check(TABLES.every(function (name) {
        return fs.readFileSync(path.join(pageDir, name)).equals(fs.readFileSync(path.join(dataDir, name)));
    }), 'the endgame tables lie beside the page as the data folder has them');
}

// Until condition() holds, of what the server was asked.
async function until(condition) {
    for (const end = Date.now() + WAIT_MS; Date.now() < end; await sleep(20))
        if (condition())
            return true;
    return condition();
}
// The tables the page handed to the game (Module.tablesHandedOver), once it has.
function tablesHandedOver(page) {
    return page.waitForFunction(function () { return window.Module && Module.tablesHandedOver; },
        {polling: 20, timeout: WAIT_MS}).then(function (h) { return h.jsonValue(); }, function () { return null; });
}
// The game's lines of a table it plays without.
function notUsed(page) {
    return page.warnings.filter(function (w) { return w.includes('.tbl not used'); });
}
// Escape from the menu: the board, shown after the game loop's pass that
// reads the tables handed over.
async function toTheBoard(page, what) {
    await press(page, 'Escape');
    await waitForScreen(page, 'board', what + ': the board');
    await gameWaits(page, what + ': the board');
}

// With the tables' answers held, the splash shows, and the page has asked
// for both only after its first frame, with neither in /run yet; released,
// the page hands both to the game, which reads them without a "not used"
// line. With no Oware table on the server the page hands over the Awari
// table alone, and the game says once that it plays without the other.
async function endgameTables(session, url) {
    let context = await session.browser.createBrowserContext();
    holdingTables = true;
    heldTables = [];
    try {
        const page = await openPage(context, url);
        await waitForScreen(page, 'splash', 'the tables held');
        check(await until(function () { return heldTables.length === TABLES.length; }),
            'the tables held: the page asks for both (' + heldTables.map(function (t) { return t.name; }).join() + ')');
        const asked = await page.evaluate(function (names) {
            return {
                fetches: window.probe.fetches.filter(function (f) { return names.includes(f.path.slice(1)); }),
                inRun: names.filter(function (n) { return FS.analyzePath('/run/' + n).exists; }),
                handedOver: Module.tablesHandedOver,
            };
        }, TABLES);
        check(asked.fetches.length === TABLES.length && asked.fetches.every(function (f) { return f.frames > 0; }) &&
            asked.inRun.length === 0 && asked.handedOver === null,
            'the tables held: fetched only after the first frame, neither in /run nor handed over yet (' +
            JSON.stringify(asked) + ')');
        releaseTables();
        const handed = await tablesHandedOver(page);
        check(JSON.stringify(handed) === JSON.stringify(TABLES),
            'the tables released: both handed to the game (' + JSON.stringify(handed) + ')');
        await splashThenMenu(page, 'menu', 'the tables released');
        await toTheBoard(page, 'the tables released');
        await noProblems(page, 'the endgame tables');
        check(notUsed(page).length === 0, 'the tables released: the game reads both, no "not used" line (' +
            notUsed(page).join(' | ') + ')');
    } finally {
        releaseTables();
    }
    await context.close();

    context = await session.browser.createBrowserContext();
    refused = 'endgame-oware.tbl';
    try {
        const page = await openPage(context, url);
        const handed = await tablesHandedOver(page);
        check(JSON.stringify(handed) === JSON.stringify(['endgame-awari.tbl']),
            'no Oware table on the server: the Awari table alone handed over (' + JSON.stringify(handed) + ')');
        await splashThenMenu(page, 'menu', 'no Oware table on the server');
        await toTheBoard(page, 'no Oware table on the server');
        await until(function () { return notUsed(page).length > 0; });
        const said = notUsed(page);
        check(said.length === 1 && said[0].includes('endgame-oware.tbl not used (missing)'),
            'no Oware table on the server: the game says so once, and plays (' + said.join(' | ') + ')');
        const others = page.problems.filter(function (p) {
            return !p.includes(refused) && !p.includes('Failed to load resource');
        });
        check(others.length === 0, 'no Oware table on the server: no other problem (' + others.join(' | ') + ')');
    } finally {
        refused = null;
    }
    await context.close();
}

// ---- Offline ------------------------------------------------------------------------
// After one visit, with every request cut off, the page starts and plays,
// the endgame tables read from the kept copy.
async function startsOffline(session, url) {
    const context = await session.browser.createBrowserContext();
    const first = await openPage(context, url);
    await waitForScreen(first, 'splash', 'the first visit');
    const kept = await first.evaluate(async function () {
        const registration = await navigator.serviceWorker.ready;
        return {active: registration.active !== null, caches: await caches.keys()};
    });
    check(kept.active && kept.caches.length === 1 && /^mancala-[0-9a-f]{16}$/.test(kept.caches[0]),
        'the first visit keeps the page (' + JSON.stringify(kept) + ')');
    await first.close();
    offline = true;
    requestsWhileOffline = [];
    try {
        const page = await openPage(context, url + '?touch=1');
        await splashThenMenu(page, 'menu', 'offline');
        const handed = await tablesHandedOver(page);
        check(JSON.stringify(handed) === JSON.stringify(TABLES),
            'offline: both endgame tables handed to the game (' + JSON.stringify(handed) + ')');
        await toTheBoard(page, 'offline');
        check(notUsed(page).length === 0, 'offline: the game reads both tables, no "not used" line (' +
            notUsed(page).join(' | ') + ')');
        // (The browser may ask for sw.js, to look for a new build.)
        const missed = requestsWhileOffline.filter(function (u) { return !u.startsWith('/sw.js'); });
        check(missed.length === 0, 'offline: every file came from the kept copy' +
            (missed.length ? ' (asked the network for ' + missed.join(', ') + ')' : ''));
        const manifest = await page.evaluate(async function () {
            return (await fetch('manifest.webmanifest')).json();
        });
        check(manifest.display === 'standalone' && manifest.icons.map(function (i) { return i.sizes; }).join() ===
            '192x192,512x512', 'offline: the manifest, standalone with icons of 192 and 512 pixels');
        await page.close();
    } finally {
        offline = false;
    }
    await nextBuild(context, url);
    await context.close();
}

// The page as the next build makes it: the same files, but index.html with
// a line more, and the service worker naming that file's new SHA-256 and a
// new cache, as web/service-worker.cmake would. Half of it (`half`: the new
// worker beside the old index.html) is a server caught updating.
const NEXT_BUILD_MARK = '<!-- the next build -->';
function makeNextBuild(half) {
    const dir = path.join(work, half ? 'half-build' : 'next-build');
    fs.cpSync(pageDir, dir, {recursive: true});
    const index = path.join(dir, 'index.html');
    const next = fs.readFileSync(index, 'utf8') + NEXT_BUILD_MARK + '\n';
    if (!half)
        fs.writeFileSync(index, next);
    const hash = crypto.createHash('sha256').update(next).digest('hex');
    const worker = path.join(dir, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
        .replace(/'index\.html': '[0-9a-f]{64}'/, '\'index.html\': \'' + hash + '\'')
        .replace(/const CACHE = 'mancala-[0-9a-f]{16}'/, 'const CACHE = \'mancala-' + hash.slice(0, 16) + '\''));
    return dir;
}

// The service worker's update, once it is done: whether a new one waits.
function updateWorker(page) {
    return page.evaluate(async function () {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(function () {});
        for (let i = 0; i < 200 && registration.installing; ++i)
            await new Promise(function (resolve) { setTimeout(resolve, 50); });
        return {waiting: registration.waiting !== null, caches: await caches.keys()};
    });
}

// A new build on the server while the page plays. Half of it is refused
// (a file that is not the new worker's): nothing waits, the kept copy
// stays alone. Then the whole of it: the playing tab, and a tab opened
// meanwhile, keep the kept build; once both are closed, the next visit has
// the new one, in a cache of its own.
async function nextBuild(context, url) {
    const playing = await openPage(context, url);
    await splashThenMenu(playing, 'menu', 'the kept build');
    const keptCaches = await playing.evaluate(function () { return caches.keys(); });
    try {
        served = makeNextBuild(true);
        const half = await updateWorker(playing);
        check(!half.waiting && JSON.stringify(half.caches) === JSON.stringify(keptCaches),
            'half a new build: refused, the kept copy stays alone (' + half.caches.join() + ')');
        served = makeNextBuild(false);
        check((await updateWorker(playing)).waiting, 'a new build: its worker waits while the page plays');
        const other = await openPage(context, url);
        const markIn = function (page) {
            return page.evaluate(function (mark) {
                return new XMLSerializer().serializeToString(document).includes(mark);
            }, NEXT_BUILD_MARK);
        };
        check(!(await markIn(other)), 'a new build: a tab opened during the game has the kept build');
        await other.close();
        await playing.close();
        const next = await openPage(context, url);
        await splashThenMenu(next, 'menu', 'a new build, at the next visit');
        const caches = await next.evaluate(function () { return caches.keys(); });
        check(await markIn(next) && caches.length === 1, 'a new build: the next visit has it, kept alone (' +
            caches.join() + ')');
        await next.close();
    } finally {
        served = pageDir;
    }
}

const BROWSERS = [
    {name: 'chromium', launch: {browser: 'chrome', executablePath: '/usr/bin/chromium'}},
    {name: 'firefox', launch: {browser: 'firefox', executablePath: '/usr/bin/firefox-esr'}},
];

async function runBrowser(engine, url) {
    browserName = engine.name;
    const options = {...engine.launch, headless: true, protocolTimeout: WAIT_MS,
                     userDataDir: path.join(work, engine.name + '-profile')};
    if (engine.name === 'chromium') {
        options.args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                        '--disable-component-update', '--disable-sync'];
        if (process.getuid && process.getuid() === 0)
            options.args.push('--no-sandbox');   // Chromium's sandbox refuses to run as root
    }
    const started = Date.now();
    const browser = await puppeteer.launch(options);
    const session = {name: engine.name, browser: browser, fingers: undefined};
    try {
        note('version ' + await browser.version());
        await play(session, url);
        await idle(session, url);
        for (const phone of PHONES) {
            await phoneSession(session, url, phone);
            await lookAsPhone(session, url, phone);
        }
        await startsPastOddEntries(session, url);
        await sounds(session, url);
        await twoTabs(session, url);
        await endgameTables(session, url);
        await startsOffline(session, url);
    } catch (error) {
        check(false, 'the test ran to its end (' + error.stack + ')');
    } finally {
        await browser.close();
        note('played in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
    }
}

async function main() {
    await new Promise(function (resolve) { server.listen(0, '127.0.0.1', resolve); });
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    const only = process.env.MANCALA_WEB_BROWSERS ? process.env.MANCALA_WEB_BROWSERS.split(',') : null;
    tablesBesideThePage();
    try {
        for (const engine of BROWSERS)
            if (!only || only.includes(engine.name))
                await runBrowser(engine, url);
    } finally {
        server.close();
    }
}

main().catch(function (error) {
    check(false, 'the test ran to its end (' + error.stack + ')');
}).finally(function () {
    for (const text of notes)
        console.log('note ' + text);
    fs.rmSync(work, {recursive: true, force: true});
    console.log('web page: ' + passed + ' passed, ' + failures.length + ' failed');
    process.exitCode = failures.length === 0 ? 0 : 1;
});
