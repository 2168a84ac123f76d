// What the browser tests share: the page, a headless chromium on Mesa's llvmpipe, and a server
// on 127.0.0.1 for the tests that need an http origin (an AudioWorklet does not load from file://).

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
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
    await page.click('#screen');
    await page.waitForFunction(() => Morvanta.state === 'playing');
}

// Serves `files` (URL path -> [absolute file, content type]) on 127.0.0.1 at a free port.
export async function serve(files) {
    const server = createServer(async (request, response) => {
        const file = files[new URL(request.url, 'http://x').pathname];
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
