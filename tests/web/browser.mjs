// What the browser tests share: the page, a headless chromium on Mesa's llvmpipe, and a server
// on 127.0.0.1 for the tests that need an http origin (an AudioWorklet does not load from file://).

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.CHROMIUM || '/usr/lib/chromium/chromium';
// The page's test build (its hooks let the tests step frames and read pictures back) and the page
// as released.
export const pagePath = path.resolve(process.env.MORVANTA_PAGE || 'build-web/morvanta-2015-test.html');
export const pageUrl = pathToFileURL(pagePath).href;
export const releasedPagePath = path.resolve(process.env.MORVANTA_RELEASED_PAGE || 'build-web/morvanta-2015.html');
export const releasedPageUrl = pathToFileURL(releasedPagePath).href;

// WebGL2 on llvmpipe through ANGLE; no display, no sound card, no GPU.
const llvmpipe = ['--use-angle=gl-egl', '--ignore-gpu-blocklist'];

export async function launch({ autoplay = true, extraArgs = [] } = {}) {
    const args = ['--no-sandbox', '--mute-audio', ...llvmpipe, ...extraArgs];
    if (autoplay)
        args.push('--autoplay-policy=no-user-gesture-required');
    // Waiting for the whole show is one protocol call: longer than puppeteer's default limit.
    // Headless chromium draws through EGL without a display. Given the suite's X server, it goes
    // through X instead, which makes each frame about half as dear again in drawing time.
    const env = { ...process.env };
    delete env.DISPLAY;
    return puppeteer.launch({ executablePath: chromiumPath, headless: true, args, env, protocolTimeout: 40 * 60 * 1000,
                              defaultViewport: { width: 1280, height: 720 } });
}

// Opens the page and collects its console output (shader logs end up there).
// `page` may be one prepared beforehand (with scripts to run before the page's).
export async function openPage(browser, url = pageUrl, page = null) {
    page = page || await browser.newPage();
    const console = [];
    page.on('console', message => console.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', error => console.push(`pageerror: ${error.message}`));
    await page.goto(url);
    await page.waitForFunction(() => window.Morvanta && Morvanta.state !== 'loading', { timeout: 120000 });
    return { page, console };
}

export async function clickToStart(page) {
    await page.click('#action');
    await page.waitForFunction(() => Morvanta.state === 'playing');
}

// Serves `files` (URL path -> [absolute file, content type]) on 127.0.0.1 at a free port, telling
// `requested` each path asked for.
export async function serve(files, requested = () => {}) {
    const server = createServer(async (request, response) => {
        const pathname = new URL(request.url, 'http://x').pathname;
        requested(pathname);
        const file = files[pathname];
        if (!file) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': file[1] }).end(await readFile(file[0]));
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

export function fail(message) {
    console.error(`FAIL: ${message}`);
    process.exitCode = 1;
}

// Phones as Chromium emulates them: touch, three device pixels to the CSS pixel, the viewport
// that a page's <meta name="viewport"> governs.
export const phonePortrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const phoneLandscape = { ...phonePortrait, width: 844, height: 390, isLandscape: true };

// Puts a stub over the page's audio clock before its scripts run: window.clockStub.time, when
// set, is the context's currentTime; .base and .output its latencies.
export async function stubAudioClock(page) {
    await page.evaluateOnNewDocument(() => {
        window.clockStub = { time: null, base: 0, output: 0 };
        const RealContext = AudioContext;
        window.AudioContext = class extends RealContext {
            get currentTime() { return clockStub.time ?? super.currentTime; }
            get baseLatency() { return clockStub.base; }
            get outputLatency() { return clockStub.output; }
        };
    });
}

// The page as the viewer sees it now, as a PNG (device pixels).
export async function screenshot(page) {
    return PNG.sync.read(Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64'));
}

// Mean brightness (0-255) of a screenshot's pixels within [left, right) x [top, bottom).
export function brightness(png, left = 0, top = 0, right = png.width, bottom = png.height) {
    let sum = 0;
    for (let y = Math.round(top); y < Math.round(bottom); ++y)
        for (let x = Math.round(left); x < Math.round(right); ++x) {
            const at = (y * png.width + x) * 4;
            sum += (png.data[at] + png.data[at + 1] + png.data[at + 2]) / 3;
        }
    return sum / Math.max(1, (Math.round(right) - Math.round(left)) * (Math.round(bottom) - Math.round(top)));
}

// The frame shown after the page's next two pictures, and the frames the listener heard before
// and after them: in sync, the frame shown lies between those two (give or take one).
export async function shownAndHeard(page) {
    return page.evaluate(async () => {
        const heard = () => Math.floor(Morvanta.heardTime() * 50);
        const before = heard();
        await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const shown = Morvanta.nextFrame() - 1;
        const after = heard();
        return { shown, heard: after, inSync: shown >= before - 1 && shown <= after + 1 };
    });
}

export function sleep(ms) {
    return new Promise(resolve => setTimeout(resolve, ms));
}
