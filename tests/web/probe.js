// What the web page's test installs in every page before the page's own
// script (harness.js's newPage): every frame handed to the canvas, cut to
// 5-6-5, with the time it came; the desktop build's frames as references;
// and the comparison: equal at 5-6-5, except that a frame with blended
// pictures may differ by one step in a channel (SDL builds round blending
// apart), never by more. Besides, the fetches the page makes, the fingers it
// is given and the sounds it starts.
'use strict';

function installProbe() {
    const refs = {};
    function to565(data) {
        const out = new Uint16Array(data.length / 4);
        for (let i = 0; i < out.length; ++i)
            out[i] = (data[4 * i] >> 3) << 11 | (data[4 * i + 1] >> 2) << 5 | data[4 * i + 2] >> 3;
        return out;
    }
    // The pixels one step off and those further off; with `blended` false
    // every differing pixel counts as further off.
    function compare(a, b, blended) {
        let off = 0, worse = 0;
        for (let i = 0; i < a.length; ++i) {
            if (a[i] === b[i])
                continue;
            const dr = Math.abs((a[i] >> 11) - (b[i] >> 11));
            const dg = Math.abs(((a[i] >> 5) & 63) - ((b[i] >> 5) & 63));
            const db = Math.abs((a[i] & 31) - (b[i] & 31));
            if (blended && Math.max(dr, dg, db) <= 1)
                ++off;
            else
                ++worse;
        }
        return {off: off, worse: worse};
    }
    function matches(pixels, name) {
        return compare(pixels, refs[name].pixels, refs[name].blended);
    }
    const frames = [];
    // Every fetch the page makes, with the number of frames shown by then.
    const fetches = [];
    const fetch = window.fetch;
    window.fetch = function (resource) {
        const url = new URL(resource instanceof Request ? resource.url : String(resource), location.href);
        fetches.push({path: url.pathname, frames: frames.length});
        return fetch.apply(this, arguments);
    };
    window.touchesSeen = 0;   // pointer events of a finger, to know the browser sends them
    window.addEventListener('pointerdown', function (event) {
        if (event.pointerType === 'touch')
            ++window.touchesSeen;
    }, true);
    // The audio contexts made and the buffer sources started, to know what
    // the page plays (nothing where the browser has no Web Audio).
    window.audioContextsMade = 0;
    window.soundsStarted = 0;
    if (window.AudioContext) {
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function () {
            ++window.soundsStarted;
            return start.apply(this, arguments);
        };
        window.AudioContext = class extends window.AudioContext {
            constructor(options) {
                super(options);
                ++window.audioContextsMade;
            }
        };
    }
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image) {
        if (this.canvas.id === 'screen')
            frames.push({time: performance.now(), pixels: to565(image.data)});
        return put.apply(this, arguments);
    };
    window.probe = {
        frames: frames,
        fetches: fetches,
        // The references, handed over once the page has started, so that
        // decoding them does not delay its start.
        setReferences: function (referenceData) {
            for (const name in referenceData) {
                const bytes = Uint8Array.from(atob(referenceData[name].pixels),
                    function (c) { return c.charCodeAt(0); });
                refs[name] = {pixels: new Uint16Array(bytes.buffer), blended: referenceData[name].blended};
            }
        },
        // The canvas as it stands against one of the references: its name and
        // the pixels off by one step, or null.
        canvasMatches: function (names) {
            const canvas = document.getElementById('screen');
            if (!canvas)
                return null;
            const shown = to565(canvas.getContext('2d').getImageData(0, 0, 320, 240).data);
            for (const name of names) {
                const result = matches(shown, name);
                if (result.worse === 0)
                    return {name: name, off: result.off};
            }
            return null;
        },
        // The frames handed over since frame `from`, each named by the first
        // of `names` it matches ('' for none).
        framesSince: function (from, names) {
            return frames.slice(from).map(function (f) {
                const match = names.find(function (n) { return matches(f.pixels, n).worse === 0; });
                return match || '';
            });
        },
        // A frame saved as PNG by the game against the canvas: decoded by the
        // browser, compared at 5-6-5.
        pngMatchesCanvas: async function (base64) {
            const bytes = Uint8Array.from(atob(base64), function (c) { return c.charCodeAt(0); });
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
            const scratch = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = scratch.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            const saved = to565(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
            const shown = to565(document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 320, 240).data);
            return {width: bitmap.width, height: bitmap.height, ...compare(saved, shown, false)};
        },
    };
}

module.exports = installProbe;
