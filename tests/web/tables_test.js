// The endgame tables on the web page: kept out of the packed data and beside
// the page as the data folder has them, fetched only after the first frame
// and handed to the game, which reads them; one missing on the server said
// once.
'use strict';
const fs = require('fs');
const path = require('path');
const {TABLES, dirs, network, releaseTables, checksAbout, check, sleep, openPage, waitForScreen, splashThenMenu,
    tablesHandedOver, notUsed, toTheBoard, noProblems, WAIT_MS} = require('./harness');

// The packed data holds the data folder's files but the endgame tables
// (file_packager packs them end to end), which lie beside the page as the
// data folder has them.
function tablesBesideThePage() {
    checksAbout('the page\'s files');
    let bytes = 0;
    (function add(dir) {
        for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
            if (entry.isDirectory())
                add(path.join(dir, entry.name));
            else if (!TABLES.includes(entry.name))
                bytes += fs.statSync(path.join(dir, entry.name)).size;
        }
    })(dirs.data);
    const packed = fs.statSync(path.join(dirs.page, 'mancala.data')).size;
    check(packed === bytes, 'mancala.data is the data folder without the endgame tables (' + packed + ' bytes, ' +
        bytes + ' without them)');
    check(TABLES.every(function (name) {
        return fs.readFileSync(path.join(dirs.page, name)).equals(fs.readFileSync(path.join(dirs.data, name)));
    }), 'the endgame tables lie beside the page as the data folder has them');
}

// Until condition() holds, of what the server was asked.
async function until(condition) {
    for (const end = Date.now() + WAIT_MS; Date.now() < end; await sleep(20))
        if (condition())
            return true;
    return condition();
}

// With the tables' answers held, the splash shows, and the page has asked
// for both only after its first frame, with neither in /run yet; released,
// the page hands both to the game, which reads them without a "not used"
// line. With no Oware table on the server the page hands over the Awari
// table alone, and the game says once that it plays without the other.
async function endgameTables(session, url) {
    let context = await session.browser.createBrowserContext();
    network.holdingTables = true;
    network.heldTables = [];
    try {
        const page = await openPage(context, url);
        await waitForScreen(page, 'splash', 'the tables held');
        check(await until(function () { return network.heldTables.length === TABLES.length; }),
            'the tables held: the page asks for both (' +
            network.heldTables.map(function (t) { return t.name; }).join() + ')');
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
    network.refused = 'endgame-oware.tbl';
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
            return !p.includes(network.refused) && !p.includes('Failed to load resource');
        });
        check(others.length === 0, 'no Oware table on the server: no other problem (' + others.join(' | ') + ')');
    } finally {
        network.refused = null;
    }
    await context.close();
}

module.exports = {title: 'the endgame tables', files: tablesBesideThePage, run: endgameTables};
