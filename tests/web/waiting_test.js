// What the web page costs while it waits, and a hidden page playing on:
// the splash, the menu, the board, the help and a CPU vs CPU game ended by
// "Resign game", each also with the mouse button held on it, and the board
// in a background tab, where the computer's reply to a move still comes.
'use strict';
const fs = require('fs');
const {check, note, sleep, newPage, open, waitForScreen, referencesStarting, frameCount, press, pressWhenWaiting,
    gameWaits, gamePoint, mouseTap, menuItem, saveView, noProblems, WAIT_MS} = require('./harness');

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
async function measureIdle(page, meter, state, ms) {
    const share = await idleShare(page, meter, ms);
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

module.exports = {title: 'waiting', run: idle};
