// The web page kept for offline visits by its service worker: started with
// every request cut off after one visit, the manifest, and the next build on
// the server taken up only at the next visit, half a build refused.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {TABLES, dirs, network, check, openPage, splashThenMenu, waitForScreen, tablesHandedOver, notUsed,
    toTheBoard} = require('./harness');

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
    network.offline = true;
    network.requestsWhileOffline = [];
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
        const missed = network.requestsWhileOffline.filter(function (u) { return !u.startsWith('/sw.js'); });
        check(missed.length === 0, 'offline: every file came from the kept copy' +
            (missed.length ? ' (asked the network for ' + missed.join(', ') + ')' : ''));
        const manifest = await page.evaluate(async function () {
            return (await fetch('manifest.webmanifest')).json();
        });
        check(manifest.display === 'standalone' && manifest.icons.map(function (i) { return i.sizes; }).join() ===
            '192x192,512x512', 'offline: the manifest, standalone with icons of 192 and 512 pixels');
        await page.close();
    } finally {
        network.offline = false;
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
    const dir = path.join(dirs.work, half ? 'half-build' : 'next-build');
    fs.cpSync(dirs.page, dir, {recursive: true});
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
        network.served = makeNextBuild(true);
        const half = await updateWorker(playing);
        check(!half.waiting && JSON.stringify(half.caches) === JSON.stringify(keptCaches),
            'half a new build: refused, the kept copy stays alone (' + half.caches.join() + ')');
        network.served = makeNextBuild(false);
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
        network.served = dirs.page;
    }
}

module.exports = {title: 'offline', run: startsOffline};
