// The page as a visitor meets it: the click to start in a browser that allows no sound before a
// gesture, and the message in place of the show when the browser lacks what the show needs or a
// shader fails (its log in the console). The page as released: one file of at most 1 MB that
// carries none of the test build's hooks and plays.
//   node page.mjs

import { readFileSync } from 'node:fs';
import { launch, openPage, pageUrl, releasedPagePath, releasedPageUrl, fail } from './browser.mjs';

const maxPageBytes = 1000000;

// The file itself: its size, and no test hook in its script or among its WebAssembly's exports.
function releasedFile() {
    const html = readFileSync(releasedPagePath, 'latin1');
    console.log(`released page: ${html.length} bytes`);
    if (html.length > maxPageBytes)
        fail(`the released page has ${html.length} bytes, more than ${maxPageBytes}`);
    const blobs = [...html.matchAll(/base64,([A-Za-z0-9+/=]+)/g)].map(match => Buffer.from(match[1], 'base64'));
    for (const text of [html, ...blobs.map(blob => blob.toString('latin1'))]) {
        for (const hook of ['morvanta_test_', 'startFixedStep', 'readFrame', 'lifeFigures']) {
            if (text.includes(hook))
                fail(`the released page carries the test hook ${hook}`);
        }
    }
}

// The released page plays, and offers nothing of the test build.
async function releasedPagePlays() {
    const browser = await launch({ autoplay: false });
    try {
        const { page } = await openPage(browser, releasedPageUrl);
        const hooks = await page.evaluate(() => ['nextFrame', 'readFrame', 'startFixedStep', 'sceneCounts']
            .filter(name => name in Morvanta));
        if (hooks.length)
            fail(`the released page offers ${hooks.join(', ')}`);
        await page.click('#action');
        await page.waitForFunction(() => Morvanta.state === 'playing' && Morvanta.music.context.state === 'running',
                                   { timeout: 10000 });
        console.log('released page: plays after the click');
    } catch (error) {
        fail(`released page: ${error.message}`);
    } finally {
        await browser.close();
    }
}

// The time the music is started at, for many a moment of the click: the browser must find a whole
// sample in it (its time times the rate), or it plays the song interpolated between its samples.
async function musicStartsOnAWholeSample(page) {
    const wrong = await page.evaluate(() => {
        const found = [];
        for (let i = 0; i < 20000 && found.length < 5; ++i) {
            const now = i * 0.0123457;
            const start = Morvanta.musicStartAfter(now);
            if (!Number.isInteger(start * 44100) || start < now + 0.1 || start > now + 0.1 + 0.01)
                found.push(`clicked at ${now} s: music starts at ${start} s, sample ${start * 44100}`);
        }
        return found;
    });
    if (wrong.length)
        fail(`the music does not start on a whole sample:\n${wrong.join('\n')}`);
}

async function clickToStart() {
    const browser = await launch({ autoplay: false });
    try {
        const { page } = await openPage(browser);
        const offer = await page.$eval('#screen', screen => !screen.hidden && screen.innerText.replace(/\s+/g, ' ').trim());
        if (!/click to play/i.test(offer || ''))
            fail(`no click-to-play screen (screen: ${offer})`);
        if (await page.evaluate(() => Morvanta.audioState()) !== 'none')
            fail('the page made an audio context before the click');
        await musicStartsOnAWholeSample(page);
        await page.click('#action');
        await page.waitForFunction(() => Morvanta.state === 'playing' && Morvanta.audioState() === 'running',
                                   { timeout: 10000 });
        await page.waitForFunction(() => Morvanta.nextFrame() > 50, { timeout: 60000 });
        console.log(`click to start: music ${await page.evaluate(() => Morvanta.audioState())}, ` +
                    `frame ${await page.evaluate(() => Morvanta.nextFrame())} reached`);
    } catch (error) {
        fail(`click to start: ${error.message}`);
    } finally {
        await browser.close();
    }
}

// `hide` runs in the page before its scripts and takes away what the show needs. Each case gets
// a page of its own in the one browser.
async function missing(browser, what, hide, expected, expectedInConsole = /./) {
    const page = await browser.newPage();
    try {
        const log = [];
        page.on('console', message => log.push(message.text()));
        await page.evaluateOnNewDocument(hide);
        await page.goto(pageUrl);
        await page.waitForFunction(() => Morvanta.state !== 'loading', { timeout: 120000 });
        const state = await page.evaluate(() => Morvanta.state);
        const shown = await page.$eval('#screen', screen => !screen.hidden && screen.innerText.replace(/\s+/g, ' ').trim());
        console.log(`without ${what}: ${state}, "${shown}"`);
        if (state !== 'failed' || !expected.test(shown || ''))
            fail(`without ${what} the page does not say so`);
        if (!log.some(line => expectedInConsole.test(line)))
            fail(`without ${what} the console does not say so:\n${log.join('\n')}`);
    } finally {
        await page.close();
    }
}

releasedFile();
await releasedPagePlays();
await clickToStart();
const browser = await launch();
try {
    await missing(browser, 'WebGL2', () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
            return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
        };
    }, /no WebGL2/);
    await missing(browser, 'float render targets', () => {
        const getExtension = WebGL2RenderingContext.prototype.getExtension;
        WebGL2RenderingContext.prototype.getExtension = function (name) {
            return name === 'EXT_color_buffer_float' ? null : getExtension.call(this, name);
        };
    }, /floating-point/);
    await missing(browser, 'a shader that compiles', () => {
        // The first shader built with a vec4 output (the metaballs' vertex shader) gets a line no
        // compiler accepts.
        const shaderSource = WebGL2RenderingContext.prototype.shaderSource;
        let broken = false;
        WebGL2RenderingContext.prototype.shaderSource = function (shader, source) {
            if (!broken && /out vec4/.test(source)) {
                broken = true;
                source = source.replace('void main', 'not glsl;\nvoid main');
            }
            return shaderSource.call(this, shader, source);
        };
    }, /shader/i, /not glsl|syntax error/i);
} finally {
    await browser.close();
}
