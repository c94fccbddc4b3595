// What the topics of the web page's test share (run.js runs them), and
// tools/idle/page_idle.js with them: the desktop build's frames that the
// canvas is held against, the page's folder served on 127.0.0.1, each
// browser launched, a new page with the probe (probe.js), the checks and
// notes, and the steps a player takes (keys, taps, the menu's items, the
// touch bar's buttons). Every wait is on what the page shows or asks for,
// with the one generous timeout.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const installProbe = require('./probe');

const WAIT_MS = 20000;   // the longest any one thing may take to show
const TAP_HOLD_MS = 80;  // how long a finger or a mouse button stays down for a tap

// The folders, set by start(): the page's, the data folder it was built
// from, where views of the page go, and a scratch folder of the run's own.
const dirs = {page: '', data: '', views: '', work: ''};
let puppeteer = null;
let quiet = false;   // neither passed checks nor notes printed

// ---- The desktop build's frames ------------------------------------------------
let menuItems = [];   // the menu's items in order, each with its touch box
const references = {};   // name: {pixels (base64), blended}

// The frames drawn by the reference tool (the desktop build) of the data folder.
function readReferences(referenceTool) {
    const framesDir = path.join(dirs.work, 'frames');
    fs.mkdirSync(framesDir);
    childProcess.execFileSync(referenceTool, [dirs.data, framesDir], {
        env: {...process.env, SDL_VIDEODRIVER: 'dummy'}, stdio: 'inherit'});
    menuItems = fs.readFileSync(path.join(framesDir, 'menu.txt'), 'utf8').split('\n').filter(Boolean)
        .map(function (line) {
            const [x1, y1, x2, y2, ...label] = line.split(' ');
            return {x1: +x1, y1: +y1, x2: +x2, y2: +y2, label: label.join(' ').replace(/[ :]+$/, '')};
        });
    for (const line of fs.readFileSync(path.join(framesDir, 'index.txt'), 'utf8').split('\n').filter(Boolean)) {
        const [name, blended] = line.split(' ');
        references[name] = {pixels: fs.readFileSync(path.join(framesDir, name + '.rgb565')).toString('base64'),
                            blended: blended === 'blended'};
    }
}
function menuItem(label) {
    const index = menuItems.findIndex(function (item) { return item.label === label; });
    if (index < 0)
        throw new Error('the menu has no item "' + label + '"');
    return {index: index, ...menuItems[index]};
}
function referencesStarting(prefix) {
    return Object.keys(references).filter(function (n) { return n.startsWith(prefix); });
}

// ---- The server: the folder, on the loopback address only ------------------------
// While `network.offline` is set every request is cut off, as without a
// network; `network.served` is the folder served (another build's, for a
// while). While `network.holdingTables` is set the endgame tables' requests
// wait in `network.heldTables` until released; the file named by
// `network.refused` is answered 404.
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
const TABLES = ['endgame-awari.tbl', 'endgame-oware.tbl'];
const network = {
    offline: false,
    served: '',
    requestsWhileOffline: [],
    holdingTables: false,
    heldTables: [],   // {name, answer}
    refused: null,
};
function answer(name, response) {
    const file = path.join(network.served, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, function (error, data) {
        if (error || !file.startsWith(network.served) || name === '/' + network.refused) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
    });
}
const server = http.createServer(function (request, response) {
    if (network.offline) {
        network.requestsWhileOffline.push(request.url);
        request.socket.destroy();
        return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (network.holdingTables && TABLES.includes(name.slice(1))) {
        network.heldTables.push({name: name.slice(1), answer: function () { answer(name, response); }});
        return;
    }
    answer(name, response);
});
function releaseTables() {
    network.holdingTables = false;
    for (const table of network.heldTables.splice(0))
        table.answer();
}

// The run set up: the folders (page, referenceTool, data, modules, views:
// none for a run that keeps no views), quiet for one that prints figures of
// its own, the references drawn, the folder served. The page's address.
async function start(options) {
    dirs.page = options.page;
    dirs.data = options.data;
    dirs.views = options.views;
    dirs.work = fs.mkdtempSync(path.join(os.tmpdir(), 'mancala-web-'));
    quiet = Boolean(options.quiet);
    network.served = dirs.page;
    puppeteer = require(path.join(options.modules, 'puppeteer-core'));
    readReferences(options.referenceTool);
    await new Promise(function (resolve) { server.listen(0, '127.0.0.1', resolve); });
    return 'http://127.0.0.1:' + server.address().port + '/';
}

// ---- Checks and notes --------------------------------------------------------------
const failures = [];
const notes = [];
let passed = 0;
let browserName = '';   // each line names the browser (or what else) it is about
function checksAbout(name) {
    browserName = name;
}
function check(condition, what) {
    what = browserName + ': ' + what;
    if (!condition || !quiet)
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

// The end of the run: the server closed, the notes printed (unless quiet),
// the scratch folder gone; the checks passed and failed.
function finish() {
    if (server.listening)
        server.close();
    for (const text of quiet ? [] : notes)
        console.log('note ' + text);
    if (dirs.work)
        fs.rmSync(dirs.work, {recursive: true, force: true});
    return {passed: passed, failed: failures.length};
}

// ---- The browsers ------------------------------------------------------------------
const BROWSERS = [
    {name: 'chromium', launch: {browser: 'chrome', executablePath: '/usr/bin/chromium'}},
    {name: 'firefox', launch: {browser: 'firefox', executablePath: '/usr/bin/firefox-esr'}},
];

// run(session) in each browser in turn, each with a new profile
// (MANCALA_WEB_BROWSERS=firefox, or chromium, for one of them only): the
// session names the browser and holds it, and whether it takes fingers from
// the test, once that is known.
async function eachBrowser(run) {
    const only = process.env.MANCALA_WEB_BROWSERS ? process.env.MANCALA_WEB_BROWSERS.split(',') : null;
    for (const engine of BROWSERS) {
        if (only && !only.includes(engine.name))
            continue;
        checksAbout(engine.name);
        const options = {...engine.launch, headless: true, protocolTimeout: WAIT_MS,
                         userDataDir: path.join(dirs.work, engine.name + '-profile')};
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
            await run(session);
        } catch (error) {
            check(false, 'the test ran to its end (' + error.stack + ')');
        } finally {
            await browser.close();
            note('played in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
        }
    }
}

// ---- Steps -------------------------------------------------------------------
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
        note(match.name + ': ' + match.off + ' blended pixels one step off');
    return match ? match.name : null;
}
// The splash, then X: the menu named.
async function splashThenMenu(page, menu, what) {
    await waitForScreen(page, 'splash', what + ': the splash');
    await press(page, 'KeyX');
    await waitForScreen(page, menu, what + ': the menu');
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
    fs.mkdirSync(dirs.views, {recursive: true});
    await page.screenshot({path: path.join(dirs.views, browserName + '-' + name + '.png'), fullPage: true});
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

// ---- The endgame tables as the game gets them ---------------------------------------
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

module.exports = {
    WAIT_MS, TABLES, dirs, network, releaseTables, start, finish, eachBrowser,
    checksAbout, check, note, sleep, menuItem, referencesStarting,
    newPage, noProblems, load, open, openPage, waitForScreen, splashThenMenu, frameCount, waitForNewFrame,
    press, gameWaits, pressWhenWaiting, gamePoint, tapAt, fingerTap, mouseTap, tapMenuItem, tapButton,
    tapButtonWhenWaiting, textOf, shown, waitForText, saveView, changeStorage,
    tablesHandedOver, notUsed, toTheBoard,
};
