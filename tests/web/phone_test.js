// The web page as a phone, by touch alone, in both orientations: the touch
// bar and its pad as a player's thumbs find them, the canvas filling its
// stage, the player aids' buttons coming and going with nothing moving under
// a finger, a move, take back, redo and hint, the menu and the help by the
// bar, Exit, and the kept game after a reload; then the same sizes with a
// mouse only.
'use strict';
const {check, note, newPage, load, open, waitForScreen, splashThenMenu, referencesStarting, press, tapAt,
    fingerTap, menuItem, tapMenuItem, tapButton, tapButtonWhenWaiting, shown, waitForText, saveView, changeStorage,
    noProblems, WAIT_MS} = require('./harness');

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

async function phones(session, url) {
    for (const phone of PHONES) {
        await phoneSession(session, url, phone);
        await lookAsPhone(session, url, phone);
    }
}

module.exports = {title: 'a phone', run: phones};
