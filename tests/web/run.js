// The web page's test: played in Debian's headless Chromium and Firefox
// ESR, as a player does, one topic after another in each browser (the
// *_test.js files beside this one, on what harness.js shares): the folder
// served on 127.0.0.1, the canvas held against the desktop build's frames at
// 5-6-5. Every wait is on what the page shows or asks for. Views of the page
// go to VIEWS_DIR.
//
// usage: node run.js PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR VIEWS_DIR
'use strict';
const harness = require('./harness');
const tables = require('./tables_test');

// In this order: the phone's mouse-only look reads the settings the desktop
// saved in the browser's own profile; the others start fresh profiles.
const TOPICS = [
    require('./desktop_test'),
    require('./waiting_test'),
    require('./phone_test'),
    require('./storage_test'),
    require('./sound_test'),
    tables,
    require('./offline_test'),
];

async function main() {
    const [page, referenceTool, data, modules, views] = process.argv.slice(2);
    if (!views) {
        console.error('usage: node run.js PAGE_DIR REFERENCE_TOOL DATA_DIR MODULES_DIR VIEWS_DIR');
        process.exit(2);
    }
    const url = await harness.start({page, referenceTool, data, modules, views});
    tables.files();
    await harness.eachBrowser(async function (session) {
        for (const topic of TOPICS) {
            try {
                await topic.run(session, url);
            } catch (error) {
                harness.check(false, topic.title + ': the test ran to its end (' + error.stack + ')');
            }
        }
    });
}

main().catch(function (error) {
    harness.check(false, 'the test ran to its end (' + error.stack + ')');
}).finally(function () {
    const result = harness.finish();
    console.log('web page: ' + result.passed + ' passed, ' + result.failed + ' failed');
    process.exitCode = result.failed === 0 ? 0 : 1;
});
