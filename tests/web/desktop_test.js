// The web page at a desktop's size, with keys and the mouse: the splash and
// no touch bar, the menu reached with X held while the page loses the focus,
// the board, a key, a pit clicked with every step of its sowing and the
// computer's reply, the menu by finger, the settings saved, a screenshot
// offered for download and decoded, Exit, and the page started again with
// what it kept.
'use strict';
const fs = require('fs');
const path = require('path');
const {dirs, check, note, newPage, load, open, waitForScreen, splashThenMenu, referencesStarting, frameCount,
    press, pressWhenWaiting, mouseTap, menuItem, tapMenuItem, textOf, shown, waitForText, saveView, changeStorage,
    noProblems, WAIT_MS} = require('./harness');

async function play(session, url) {
    const page = await newPage(session.browser);
    const chromium = session.name === 'chromium';
    let cdp = null;
    const downloads = path.join(dirs.work, session.name + '-downloads');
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

module.exports = {title: 'a desktop', run: play};
