// The web page played in Debian's headless Chromium, as a player does: the
// folder served on 127.0.0.1, keys, a mouse click and finger taps, the canvas
// held against the desktop build's frames at 5-6-5, the settings kept in the
// browser's storage across a reload, a screenshot downloaded, Exit. Every
// wait is on what the page shows. Views of the page go to VIEWS_DIR.
//
// usage: node page_test.js PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR VIEWS_DIR
'use strict';
const childProcess = require('child_process');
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
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png'};
const server = http.createServer(function (request, response) {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(pageDir, path.normalize(name === '/' ? '/index.html' : name));
    fs.readFile(file, function (error, data) {
        if (error || !file.startsWith(pageDir)) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
    });
});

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
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image) {
        if (this.canvas.id === 'screen')
            frames.push({time: performance.now(), pixels: to565(image.data)});
        return put.apply(this, arguments);
    };
    window.probe = {
        frames: frames,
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
function check(condition, what) {
    console.log((condition ? 'ok   ' : 'FAIL ') + what);
    if (condition)
        ++passed;
    else
        failures.push(what);
    return condition;
}

// The page loaded by `navigate` (a goto, a reload), with the references.
async function load(page, navigate) {
    await navigate();
    await page.evaluate(function (data) { window.probe.setReferences(data); }, references);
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
    check(match !== null, what + ': the canvas shows ' + names.join(' or '));
    if (match && match.off)
        notes.push(match.name + ': ' + match.off + ' blended pixels one step off');
    return match ? match.name : null;
}

async function press(page, key) {
    await page.keyboard.press(key, {delay: 30});
}

// Some screens show before the game waits for every button to be let go
// (after a move, the question of Exit), and a press that comes meanwhile is
// only waited out, showing nothing: the key again until a new frame shows or
// the program ends.
async function pressUntilSomethingShows(page, key) {
    for (let tries = 0; tries < 10; ++tries) {
        const before = await page.evaluate(function () { return window.probe.frames.length; });
        await press(page, key);
        const shown = await page.waitForFunction(function (n) {
            return window.probe.frames.length > n || !document.getElementById('ended').hidden;
        }, {polling: 20, timeout: 1000}, before).then(function () { return true; }, function () { return false; });
        if (shown)
            return;
    }
}

// A short touch at game pixel (x, y), by finger or by mouse.
async function gamePoint(page, x, y) {
    const box = await page.$eval('#screen', function (c) {
        const r = c.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    return {x: box.left + (x + 0.5) * box.width / 320, y: box.top + (y + 0.5) * box.height / 240};
}
async function fingerTap(page, x, y) {
    const p = await gamePoint(page, x, y);
    await page.touchscreen.touchStart(p.x, p.y);
    await new Promise(function (resolve) { setTimeout(resolve, TAP_HOLD_MS); });
    await page.touchscreen.touchEnd();
}
async function mouseTap(page, x, y) {
    const p = await gamePoint(page, x, y);
    await page.mouse.click(p.x, p.y, {delay: TAP_HOLD_MS});
}
// A finger on the middle of a menu item's touch box.
async function tapMenuItem(page, label) {
    const item = menuItem(label);
    await fingerTap(page, (item.x1 + item.x2) >> 1, (item.y1 + item.y2) >> 1);
}

async function textOf(page, selector) {
    return page.$eval(selector, function (e) { return e.textContent; });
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
    await page.screenshot({path: path.join(viewsDir, name + '.png'), fullPage: true});
}

async function play(browser, url) {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', function (error) { problems.push('page error: ' + error.message); });
    page.on('console', function (message) {
        if (message.type() === 'error')
            problems.push('console error: ' + message.text());
    });
    page.on('response', function (response) {
        if (response.status() >= 400)
            problems.push('HTTP ' + response.status() + ' for ' + response.url());
    });
    await page.evaluateOnNewDocument(installProbe);
    await page.setViewport({width: 1280, height: 800});
    const downloads = path.join(work, 'downloads');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});

    // 1. The splash, then the menu once X is pressed. X stays held while
    //    the page loses the focus: the menu opens only once every button is
    //    let go, so it shows only if the lost focus let X go.
    await load(page, function () { return page.goto(url); });
    await waitForScreen(page, 'splash', 'start');
    const shownAfter = await page.evaluate(function () { return window.probe.frames[0].time; });
    notes.push('splash on screen ' + shownAfter.toFixed(0) + ' ms after navigation');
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
    const before = await page.evaluate(function () { return window.probe.frames.length; });
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', 'a click on South\'s fourth pit');
    const steps = Object.keys(references).filter(function (n) { return n.startsWith('tap-step-'); });
    const seen = await page.evaluate(function (from, names) { return window.probe.framesSince(from, names); },
        before, steps);
    check(JSON.stringify(seen.filter(Boolean)) === JSON.stringify(steps),
        'the sowing showed each of its ' + steps.length + ' steps in turn (' + seen.join(',') + ')');
    const replies = Object.keys(references).filter(function (n) { return n.startsWith('reply-'); });
    const reply = await waitForScreen(page, replies, 'the computer\'s turn');
    if (reply)
        notes.push('the computer replied with column ' + reply.slice(6));

    // 3. The menu by finger: "Level" steps from 1 to 10, "Save config" saves
    //    it into the browser's storage.
    await pressUntilSomethingShows(page, 'Escape');
    await waitForScreen(page, 'menu', 'Escape in the game');
    await tapMenuItem(page, 'Level');
    await waitForScreen(page, 'menu-level', 'a finger on "Level"');
    await tapMenuItem(page, 'Save config');
    await waitForScreen(page, 'menu-saving', 'a finger on "Save config"');
    await waitForScreen(page, 'menu-saved', 'the message gone');
    await waitForText(page, '#kept-list', 'mancala.cfg', 'the settings saved');

    // 4. A screenshot, chosen with the keys: the game's PNG offered as a
    //    download, the same picture as the canvas.
    for (let i = menuItem('Save config').index; i > menuItem('Save Screenshot').index; --i)
        await press(page, 'ArrowUp');
    await press(page, 'KeyB');
    await waitForText(page, '#shots', 'screenshot_0.png', 'the screenshot saved');
    const downloaded = new Promise(function (resolve) {
        cdp.on('Browser.downloadProgress', function (event) {
            if (event.state === 'completed' || event.state === 'canceled')
                resolve(event.state);
        });
    });
    await page.click('#shots a');
    check(await downloaded === 'completed', 'the screenshot link downloads');
    const file = path.join(downloads, 'screenshot_0.png');
    if (check(fs.existsSync(file), 'the download is screenshot_0.png')) {
        const result = await page.evaluate(function (b) { return window.probe.pngMatchesCanvas(b); },
            fs.readFileSync(file).toString('base64'));
        check(result.width === 320 && result.height === 240 && result.off === 0 && result.worse === 0,
            'the downloaded PNG is the canvas, 320x240 (' + JSON.stringify(result) + ')');
    }

    // 5. Exit by finger, confirmed with X: the page says the program ended
    //    with status 0 and offers to start again.
    await press(page, 'Escape');
    await waitForScreen(page, 'menu-shot', 'Escape after the screenshot');
    await tapMenuItem(page, 'Exit');
    await waitForScreen(page, 'menu-exit', 'a finger on "Exit"');
    await pressUntilSomethingShows(page, 'KeyX');
    await waitForText(page, '#status', 'The game has ended (exit status 0).', 'X to confirm');
    check(await page.$eval('#ended', function (e) { return !e.hidden; }), 'the page offers to start again');
    await saveView(page, 'desktop-ended');

    // 6. Started again: the saved level is read back from the browser's
    //    storage, and the screenshot is still offered. Nine older shots are
    //    put beside it first: the game must still find screenshot_0 the
    //    newest, so the kept files' times must come back with them.
    await page.evaluate(function () {
        const older = Date.parse('2020-01-01T00:00:00Z');
        for (let n = 1; n <= 9; ++n) {
            const name = '/saved/scr/screenshot_' + n + '.png';
            FS.writeFile(name, FS.readFile('/saved/scr/screenshot_0.png'));
            FS.utime(name, older + n * 1000, older + n * 1000);
        }
        return new Promise(function (resolve) { FS.syncfs(false, resolve); });
    });
    await load(page, function () { return Promise.all([page.waitForNavigation(), page.click('#again')]); });
    await waitForScreen(page, 'splash', 'started again');
    await press(page, 'KeyX');
    await waitForScreen(page, 'menu-read', 'the menu after the reload (level 10, the next screenshot 1)');
    check((await textOf(page, '#shots')).includes('screenshot_0.png'), 'the screenshot is kept across the reload');

    for (const problem of problems)
        check(false, problem);
    check(problems.length === 0, 'no page error, console error or failed request');
    await page.close();
}

// The page on a phone held sideways (844x390 CSS pixels, three device
// pixels each): the splash and the board, for the eye.
async function lookAsPhone(browser, url) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(installProbe);
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await load(page, function () { return page.goto(url); });
    await waitForScreen(page, 'splash', 'the phone-sized page');
    await press(page, 'KeyX');
    await waitForScreen(page, 'menu-read', 'the phone-sized menu');
    await press(page, 'Escape');
    await waitForScreen(page, 'board', 'the phone-sized board');
    await saveView(page, 'phone-sideways-board');
    // (Layout keeps sizes in 64ths of a CSS pixel: the nearest device pixel.)
    const size = await page.$eval('#screen', function (c) {
        return Math.round(c.getBoundingClientRect().width * window.devicePixelRatio) / 320;
    });
    check(Number.isInteger(size) && size >= 3, 'the phone shows each game pixel as ' + size + 'x' + size +
        ' device pixels');
    await page.close();
}

async function main() {
    await new Promise(function (resolve) { server.listen(0, '127.0.0.1', resolve); });
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');   // Chromium's sandbox refuses to run as root
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium', headless: true, args: args, protocolTimeout: WAIT_MS,
        userDataDir: path.join(work, 'profile')});
    try {
        await play(browser, url);
        await lookAsPhone(browser, url);
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch(function (error) {
    check(false, 'the test ran to its end (' + error.stack + ')');
}).finally(function () {
    for (const note of notes)
        console.log('note ' + note);
    fs.rmSync(work, {recursive: true, force: true});
    console.log('web page: ' + passed + ' passed, ' + failures.length + ' failed');
    process.exitCode = failures.length === 0 ? 0 : 1;
});
