// The states the game waits in on the web page, walked as a player leaves
// them: the splash, the menu, the board (Human vs CPU, the human to move),
// the help and a CPU vs CPU game ended by "Resign game", each also with the
// mouse button held on it, and the board in a background tab, where the
// computer's reply to a move still comes. The test checks that the walk
// reaches each state, that a button held long is no tap, and that a hidden
// page plays on; tools/idle/page_idle.js walks the same way and measures
// what the page costs in each state.
'use strict';
const {check, sleep, newPage, open, waitForScreen, referencesStarting, frameCount, press, pressWhenWaiting,
    gameWaits, gamePoint, mouseTap, menuItem, saveView, noProblems, WAIT_MS} = require('./harness');

const HOLD_MS = 1000;   // a button held this long is no tap (a tap lasts under 400 ms)

// The mouse button held down at game pixel (x, y) while the walker stays in
// the state, once the game waits with it held, then let go: held at least
// HOLD_MS, it is no tap.
async function held(page, x, y, state, stay) {
    const p = await gamePoint(page, x, y);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await gameWaits(page, 'waiting: ' + state);
    await Promise.all([stay(page, state), sleep(HOLD_MS)]);
    await page.mouse.up();
    await gameWaits(page, 'waiting: ' + state + ', let go');
}

// The walk of a new page of a fresh profile; stay(page, state, ms) is what
// the walker does in each state (ms: a shorter stay, for the splash, which
// ends by itself).
async function walk(page, url, stay) {
    await open(page, url);
    await waitForScreen(page, 'splash', 'waiting: the splash');
    await stay(page, 'splash', 2000);
    await press(page, 'KeyX');
    await waitForScreen(page, 'menu', 'waiting: the menu');
    await stay(page, 'menu');
    const back = menuItem('Back to game');
    await held(page, (back.x1 + back.x2) >> 1, (back.y1 + back.y2) >> 1, 'menu, held', stay);
    await waitForScreen(page, 'menu', 'waiting: the menu after the held button');
    await press(page, 'Escape');
    await waitForScreen(page, 'board', 'waiting: the board');
    await stay(page, 'board');
    await held(page, 130, 130, 'board, held', stay);
    await waitForScreen(page, 'board', 'waiting: the board after the held button');

    // A move, then the page hidden behind another tab: the computer's reply
    // still comes, at the browser's background pace.
    const before = await frameCount(page);
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', 'waiting: a click on South\'s fourth pit');
    const front = await page.browserContext().newPage();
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
    await stay(page, 'board, hidden');
    await page.bringToFront();
    await front.close();

    await pressWhenWaiting(page, 'Escape', 'waiting: the reply');
    await waitForScreen(page, 'menu', 'waiting: Escape in the game');
    const help = menuItem('Help');
    await mouseTap(page, (help.x1 + help.x2) >> 1, (help.y1 + help.y2) >> 1);
    await waitForScreen(page, 'help', 'waiting: the help');
    await stay(page, 'help');
    await held(page, 160, 120, 'help, held', stay);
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
    await stay(page, 'CPU vs CPU, game over');
    await held(page, 160, 120, 'CPU vs CPU, game over, held', stay);
}

// A view of each state the page shows (none of the hidden one).
async function viewOf(page, state) {
    if (await page.evaluate(function () { return document.visibilityState === 'visible'; }))
        await saveView(page, 'idle-' + state.replace(/[^a-zA-Z]+/g, '-'));
}

async function waiting(session, url) {
    const context = await session.browser.createBrowserContext();
    const page = await newPage(context);
    await walk(page, url, viewOf);
    await noProblems(page, 'waiting');
    await page.close();
    await context.close();
}

module.exports = {title: 'waiting', run: waiting, walk: walk};
