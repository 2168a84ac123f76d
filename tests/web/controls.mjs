// The page as a viewer meets it, screen by screen: the loading screen with its progress, the
// poster (the picture dimmed under a play control that a mouse, a finger, Enter and Space press),
// the controls during the show (the cursor hiding, Space pausing and going on in sync, M muting,
// F and a button for full screen, Ctrl+F left to the browser), the ending (the last picture dimmed,
// the credits, "Watch again", the audio graph stopped), the line shown without JavaScript, and no
// request for anything but the page itself.
//   node controls.mjs

import { launch, openPage, pageUrl, pagePath, serve, fail, phonePortrait, stubAudioClock, screenshot, brightness,
         shownAndHeard, sleep } from './browser.mjs';

const screenText = page => page.$eval('#screen', screen => (screen.hidden ? '' : screen.innerText.replace(/\s+/g, ' ').trim()));
const playing = page => page.waitForFunction(() => Morvanta.state === 'playing' && Morvanta.audioState() === 'running',
                                             { timeout: 10000 });

async function check(what, run) {
    try {
        await run();
    } catch (error) {
        fail(`${what}: ${error.message}`);
    }
}

// Loading shows what is being done with a moving progress bar (seconds on a slow machine), then
// the poster: the picture under the veil, a focused play control.
async function loadingAndPoster(browser) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        window.loadingSeen = [];
        const look = () => {
            const screen = document.getElementById('screen');
            const progress = document.getElementById('progress');
            if (screen && progress && !screen.hidden && !progress.hidden)
                loadingSeen.push(document.getElementById('message').textContent);
            if (!window.Morvanta || Morvanta.state === 'loading')
                requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    });
    await page.emulateCPUThrottling(4);
    await openPage(browser, undefined, page);
    await page.emulateCPUThrottling(1);
    const seen = [...new Set(await page.evaluate(() => loadingSeen))];
    console.log(`loading: ${seen.map(text => `"${text}"`).join(', ') || 'no progress shown'}`);
    if (!seen.length)
        fail('loading shows no progress');
    const poster = await screenText(page);
    const focused = await page.evaluate(() => document.activeElement.id);
    const shot = await screenshot(page);
    const light = brightness(shot);
    console.log(`poster: "${poster}", focus on #${focused}, mean brightness ${light.toFixed(1)}`);
    if (!/play/i.test(poster) || focused !== 'action')
        fail('the poster has no focused play control');
    if (light < 4)
        fail('the poster hides the picture');
    if (process.env.MORVANTA_SAVE_SCREENS)
        await page.screenshot({ path: `${process.env.MORVANTA_SAVE_SCREENS}/poster.png` });
    await page.close();
}

// Each way of pressing play starts the show with its sound, in a browser that needs a gesture.
async function pressPlay(how, prepare, press) {
    const browser = await launch({ autoplay: false });
    try {
        const page = await browser.newPage();
        await prepare(page);
        await openPage(browser, undefined, page);
        await press(page);
        await playing(page);
        console.log(`play pressed by ${how}: the show plays with its sound`);
    } catch (error) {
        fail(`play pressed by ${how}: ${error.message}`);
    } finally {
        await browser.close();
    }
}

async function duringTheShow(browser) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        window.fullScreenRequests = 0;
        Element.prototype.requestFullscreen = function () { ++fullScreenRequests; return Promise.resolve(); };
    });
    await openPage(browser, undefined, page);
    await page.mouse.move(640, 360);
    await page.mouse.click(640, 360);  // the play control lies over the middle
    await playing(page);

    // The cursor hides after a still moment and comes back with the mouse.
    await page.mouse.move(600, 300);
    const cursor = () => page.evaluate(() => getComputedStyle(document.elementFromPoint(600, 300)).cursor);
    const moving = await cursor();
    await sleep(2600);
    const still = await cursor();
    await page.mouse.move(620, 310);
    const movedAgain = await page.evaluate(() => getComputedStyle(document.elementFromPoint(620, 310)).cursor);
    console.log(`cursor: "${moving}" while moving, "${still}" when still, "${movedAgain}" moved again`);
    if (still !== 'none' || moving === 'none' || movedAgain === 'none')
        fail('the cursor does not hide when still and come back when moved');

    // Space pauses picture and music together; Space again goes on where they stopped.
    await page.keyboard.press('Space');
    await page.waitForFunction(() => Morvanta.state === 'paused' && Morvanta.audioState() === 'suspended', { timeout: 5000 });
    const paused = await shownAndHeard(page);
    await sleep(1000);
    const stillPaused = await shownAndHeard(page);
    await page.keyboard.press('Space');
    await playing(page);
    await sleep(500);
    const resumed = await shownAndHeard(page);
    console.log(`pause: frame ${paused.shown} (heard ${paused.heard}), a second later ${stillPaused.shown} ` +
                `(heard ${stillPaused.heard}); half a second after going on ${resumed.shown} (heard ${resumed.heard})`);
    if (stillPaused.shown !== paused.shown || stillPaused.heard !== paused.heard)
        fail('Space does not hold picture and music');
    if (resumed.shown <= paused.shown || resumed.heard - paused.heard > 40 || !resumed.inSync)
        fail('Space does not go on in sync from where the show stopped');

    // M mutes and gives the sound back.
    const volume = () => page.evaluate(() => Morvanta.music.volume.gain.value);
    await page.keyboard.press('KeyM');
    const muted = await volume();
    await page.keyboard.press('KeyM');
    const unmuted = await volume();
    console.log(`mute: volume ${muted} after M, ${unmuted} after M again`);
    if (muted !== 0 || unmuted !== 1)
        fail('M does not mute and unmute');

    // F and the control ask for full screen; Ctrl+F is the browser's Find.
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyF');
    await page.keyboard.up('Control');
    const afterCtrlF = await page.evaluate(() => fullScreenRequests);
    await page.keyboard.press('KeyF');
    const afterF = await page.evaluate(() => fullScreenRequests);
    await page.mouse.move(500, 500);
    await page.click('#fullscreen');
    const afterButton = await page.evaluate(() => fullScreenRequests);
    console.log(`full screen requests: ${afterCtrlF} after Ctrl+F, ${afterF} after F, ${afterButton} after its control`);
    if (afterCtrlF !== 0)
        fail('Ctrl+F toggles full screen');
    if (afterF !== 1 || afterButton !== 2)
        fail('F or the full-screen control does not ask for full screen');
    await page.close();
}

// The ending, reached by moving the stubbed clock past the song: the last picture dimmed, the
// credits, "Watch again", and the audio graph stopped. Watch again plays once more.
async function ending(browser) {
    const page = await browser.newPage();
    await stubAudioClock(page);
    await openPage(browser, undefined, page);
    await page.click('#action');
    await playing(page);
    await page.evaluate(() => { clockStub.time = Morvanta.music.start + 48.5; });
    await page.waitForFunction(() => Morvanta.state === 'ended', { timeout: 60000 });
    await sleep(300);
    const text = await screenText(page);
    const sound = await page.evaluate(() => Morvanta.audioState());
    const focused = await page.evaluate(() => document.activeElement.innerText);
    const light = brightness(await screenshot(page));
    const torusFramesDrawn = await page.evaluate(() => Morvanta.sceneCounts()[2].drawn);
    if (process.env.MORVANTA_SAVE_SCREENS)
        await page.screenshot({ path: `${process.env.MORVANTA_SAVE_SCREENS}/ending.png` });
    console.log(`ending: "${text}", sound ${sound}, focus on "${focused}", mean brightness ${light.toFixed(1)}, ` +
                `${torusFramesDrawn} torus frames drawn`);
    if (torusFramesDrawn !== 1)
        fail('the ending does not keep the last picture (the clock jumped past the end: only the last frame is drawn)');
    if (!/team quillon/i.test(text) || !/watch again/i.test(focused))
        fail('the ending has no credits or no focused "Watch again"');
    if (sound === 'running')
        fail('the audio graph keeps running after the end');
    if (light < 4)
        fail('the ending hides the last picture');
    await page.evaluate(() => { clockStub.time = null; });
    await page.keyboard.press('Enter');
    await playing(page);
    console.log('watch again: the show plays once more');
    await page.close();
}

// Served over http, the page asks for nothing but itself (no favicon, nothing else).
async function noRequests(browser) {
    const requested = [];
    const { server, origin } = await serve({ '/': [pagePath, 'text/html'] }, path => requested.push(path));
    try {
        const { page, console: log } = await openPage(browser, origin + '/');
        await page.click('#action');
        await playing(page);
        await sleep(1000);
        console.log(`served over http: requested ${requested.join(', ')}`);
        if (requested.some(path => path !== '/'))
            fail(`the page asked for ${requested.filter(path => path !== '/').join(', ')}`);
        const errors = log.filter(line => /^error|pageerror/.test(line));
        if (errors.length)
            fail(`errors in the console:\n${errors.join('\n')}`);
        await page.close();
    } finally {
        server.close();
    }
}

async function withoutJavaScript(browser) {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(pageUrl);
    const text = await page.evaluate(() => document.body.innerText.replace(/\s+/g, ' ').trim());
    console.log(`without JavaScript: "${text}"`);
    if (!/JavaScript/.test(text) || /loading/i.test(text))
        fail('without JavaScript the page does not say it needs it');
    await page.close();
}

await pressPlay('a mouse click', () => {}, page => page.click('#action'));
await pressPlay('a finger', page => page.setViewport(phonePortrait),
                async page => { const box = await (await page.$('#action')).boundingBox();
                                await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2); });
await pressPlay('Enter', () => {}, page => page.keyboard.press('Enter'));
await pressPlay('Tab then Space', () => {}, async page => { await page.keyboard.press('Tab'); await page.keyboard.press('Space'); });
const browser = await launch();
try {
    await check('loading and poster', () => loadingAndPoster(browser));
    await check('during the show', () => duringTheShow(browser));
    await check('ending', () => ending(browser));
    await check('requests', () => noRequests(browser));
    await check('without JavaScript', () => withoutJavaScript(browser));
} finally {
    await browser.close();
}
