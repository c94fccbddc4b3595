// The web page's sound: none with the setting off, nothing before the
// player's first gesture with it on and then the move's sounds, and a
// browser without Web Audio playing the game silently.
'use strict';
const {check, note, newPage, open, openPage, waitForScreen, splashThenMenu, referencesStarting, press, mouseTap,
    changeStorage, noProblems, WAIT_MS} = require('./harness');

// A pit clicked and the computer's reply: the board's steps, the reply.
async function moveAndReply(page, what) {
    await press(page, 'Escape');
    await waitForScreen(page, 'board', what + ': Escape');
    await mouseTap(page, 10 + 3 * 50 + 25, 106 + 25);
    await waitForScreen(page, 'tapped', what + ': a click on South\'s fourth pit');
    await waitForScreen(page, referencesStarting('reply-'), what + ': the computer\'s turn');
}
function audioCounts(page) {
    return page.evaluate(function () {
        return {contexts: window.audioContextsMade, sources: window.soundsStarted};
    });
}
// With the sound off (the default) a move and its reply make no audio at
// all; with mancala_sound=1 kept, nothing plays before the first key, and
// after it the move starts buffer sources in a running context; a browser
// without Web Audio plays the game silently and says so once.
async function sounds(session, url) {
    const context = await session.browser.createBrowserContext();
    const off = await openPage(context, url);
    await splashThenMenu(off, 'menu', 'sound off');
    await moveAndReply(off, 'sound off');
    const silent = await audioCounts(off);
    check(silent.contexts === 0 && silent.sources === 0,
        'sound off: no audio context and no buffer source (' + JSON.stringify(silent) + ')');
    await changeStorage(off, [{key: '/saved/mancala.cfg', text: 'mancala_sound=1\n'}]);
    await noProblems(off, 'sound off');
    await off.close();

    const on = await openPage(context, url);
    await waitForScreen(on, 'splash', 'sound on: the splash');
    const beforeKey = await audioCounts(on);
    check(beforeKey.contexts === 0 && beforeKey.sources === 0,
        'sound on: no audio before the first key (' + JSON.stringify(beforeKey) + ')');
    await press(on, 'KeyX');
    await waitForScreen(on, 'menu', 'sound on: the menu');
    await moveAndReply(on, 'sound on');
    const heard = await on.waitForFunction(function () { return window.soundsStarted > 0; },
        {polling: 20, timeout: WAIT_MS}).then(function () { return true; }, function () { return false; });
    const played = await audioCounts(on);
    check(heard && played.contexts === 1,
        'sound on: after a key, one audio context and the move\'s buffer sources (' + JSON.stringify(played) + ')');
    // Firefox without an audio device (no sound card, no sound server)
    // keeps the context suspended, and plays nothing, as it should.
    if (session.name === 'chromium')
        check(await on.waitForFunction(function () { return Module.webSound.context.state === 'running'; },
            {polling: 20, timeout: WAIT_MS}).then(function () { return true; }, function () { return false; }),
            'sound on: the audio context runs');
    else
        note('the audio context is ' + await on.evaluate(function () { return Module.webSound.context.state; }) +
            ' after the first key');
    check(!on.warnings.some(function (w) { return w.includes('no sound'); }), 'sound on: no "no sound" line');
    await noProblems(on, 'sound on');
    await on.close();

    const bare = await newPage(context);
    await bare.evaluateOnNewDocument(function () {
        delete window.AudioContext;
        delete window.webkitAudioContext;
    });
    await open(bare, url);
    await splashThenMenu(bare, 'menu', 'no Web Audio');
    await moveAndReply(bare, 'no Web Audio');
    const said = bare.warnings.filter(function (w) { return w.includes('no sound'); });
    check(said.length === 1 && said[0].includes('the browser has no Web Audio'),
        'no Web Audio: the game plays and says so once (' + said.join(' | ') + ')');
    await noProblems(bare, 'no Web Audio');
    await context.close();
}

module.exports = {title: 'sound', run: sounds};
