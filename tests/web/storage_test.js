// The web page's storage of the player's files: odd entries in it passed by
// with a warning, a save the storage refuses and the next one kept, a
// browser that gives no storage at all; and two tabs, one playing at a time,
// each keeping what the other kept.
'use strict';
const {check, newPage, load, open, openPage, waitForScreen, splashThenMenu, frameCount, waitForNewFrame,
    tapMenuItem, textOf, shown, waitForText, changeStorage, noProblems, WAIT_MS} = require('./harness');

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

async function storage(session, url) {
    await startsPastOddEntries(session, url);
    await twoTabs(session, url);
}

module.exports = {title: 'the storage', run: storage};
