// What the web page costs while the game waits for the player, in Debian's
// headless Chromium and Firefox ESR: the walk of the page's test through the
// states the game waits in (tests/web/waiting_test.js: the splash, the menu,
// the board, the board in a hidden tab, the help and a CPU vs CPU game over,
// each also with the mouse button held on it), each state measured for 4 s
// (the splash for 2 s), after a blank tab. Two figures, as shares of one
// core: Chromium's own for the page, the time of its main thread's tasks
// (Performance.getMetrics over the DevTools protocol; Firefox gives none for
// a page over WebDriver BiDi), and, in both browsers, the run time of every
// process of the browser (each thread's at both ends of the span, from
// /proc). The goal is at most 2 % for the page in each state; the figures
// are printed, not held to it.
//
// usage: node tools/idle/page_idle.js [PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR]
//
// The folders default to those `make test-web` builds: the web preset's page,
// data and Node modules, the desktop preset's reference tool.
// MANCALA_WEB_BROWSERS=firefox (or chromium) measures one browser only.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const harness = require('../../tests/web/harness');
const waiting = require('../../tests/web/waiting_test');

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
async function idleShare(meter, ms) {
    const span = ms || IDLE_SPAN_MS;
    const task = async function () {
        if (!meter.cdp)
            return null;
        const metrics = (await meter.cdp.send('Performance.getMetrics')).metrics;
        return metrics.find(function (m) { return m.name === 'TaskDuration'; }).value;
    };
    const task0 = await task(), tree0 = processTreeNs(meter.pid), t0 = process.hrtime.bigint();
    await harness.sleep(span);
    const task1 = await task(), tree1 = processTreeNs(meter.pid), t1 = process.hrtime.bigint();
    const seconds = Number(t1 - t0) / 1e9;
    return {page: task0 === null ? null : 100 * (task1 - task0) / seconds,
            browser: 100 * runNs(tree0, tree1) / 1e9 / seconds};
}
function percent(share) {
    return share === null ? '–' : share.toFixed(2) + ' %';
}

// A table of each browser's figures, by state, as they come.
function printRow(state, share) {
    const over = share.page !== null && share.page > IDLE_GOAL ? ' (over the goal of ' + IDLE_GOAL + ' %)' : '';
    console.log('| ' + state + ' | ' + percent(share.page) + over + ' | ' + percent(share.browser) + ' |');
}

// A blank tab, then one woken every 15 ms (what the browser itself costs to
// wake a page as often as the game polls with a key or the mouse held), then
// the walk, each state measured.
async function measure(session, url) {
    const context = await session.browser.createBrowserContext();
    const page = await harness.newPage(context);
    const meter = {pid: session.browser.process().pid, cdp: null};
    if (session.name === 'chromium') {
        meter.cdp = await page.createCDPSession();
        await meter.cdp.send('Performance.enable', {timeDomain: 'timeTicks'});
    }
    console.log('\n' + session.name + ' (' + await session.browser.version() + ')\n');
    console.log('| state | the page | the browser\'s processes |');
    console.log('|---|--:|--:|');
    await harness.sleep(500);
    printRow('a blank tab', await idleShare(meter));
    if (meter.cdp) {
        await page.evaluate(function () {
            (function wake() { window.wakeTimer = setTimeout(wake, 15); })();
        });
        printRow('a blank tab woken every 15 ms', await idleShare(meter));
        await page.evaluate(function () { clearTimeout(window.wakeTimer); });
    }
    await waiting.walk(page, url, async function (walked, state, ms) {
        printRow(state, await idleShare(meter, ms));
    });
    await harness.noProblems(page, 'waiting');
    await page.close();
    await context.close();
}

// The folder a preset of CMakePresets.json builds in.
function presetDir(preset) {
    const root = path.join(__dirname, '..', '..');
    return path.join(root, childProcess.execFileSync(path.join(root, 'scripts', 'preset-dir'), [preset],
        {encoding: 'utf8'}).trim());
}

async function main() {
    let [page, referenceTool, data, modules] = process.argv.slice(2);
    if (!page) {
        const web = presetDir('web');
        page = path.join(web, 'web');
        referenceTool = path.join(presetDir('desktop'), 'tests', 'web', 'web_reference_frames');
        data = path.join(web, 'data');
        modules = path.join(web, 'npm', 'node_modules');
    } else if (!modules) {
        console.error('usage: node tools/idle/page_idle.js [PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR]');
        process.exit(2);
    }
    for (const needed of [page, referenceTool, data, modules])
        if (!fs.existsSync(needed)) {
            console.error('page_idle: no ' + needed + ' (make test-web builds it)');
            process.exit(1);
        }
    const url = await harness.start({page, referenceTool, data, modules, quiet: true});
    await harness.eachBrowser(function (session) { return measure(session, url); });
}

main().catch(function (error) {
    harness.check(false, 'the walk ran to its end (' + error.stack + ')');
}).finally(function () {
    const result = harness.finish();
    if (result.failed !== 0)
        console.log('page_idle: the walk went astray (' + result.failed + ' failed), its figures are not the states\'');
    process.exitCode = result.failed === 0 ? 0 : 1;
});
