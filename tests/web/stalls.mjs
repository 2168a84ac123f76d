// Nothing freezes silently: an audio context the browser does not let start, one the system
// suspends mid-show, a page frozen in the background and a lost WebGL context each end in the show
// going on in sync with its music, or in a message with a control that goes on.
//   node stalls.mjs

import { launch, openPage, fail, screenshot, brightness, shownAndHeard, sleep } from './browser.mjs';

async function visibleMessage(page) {
    return page.evaluate(() => {
        const screen = document.getElementById('screen');
        const action = document.getElementById('action');
        const other = document.getElementById('other');
        const control = [action, other].find(button => !button.hidden);
        return screen.hidden ? null : { text: screen.innerText.replace(/\s+/g, ' ').trim(), control: control ? control.id : null };
    });
}

// The show goes on: frames advance and the one shown is the one heard.
async function goesOnInSync(page, what) {
    const before = await shownAndHeard(page);
    await sleep(600);
    const after = await shownAndHeard(page);
    const state = await page.evaluate(() => `${Morvanta.state}, sound ${Morvanta.audioState()}`);
    console.log(`${what}: ${state}, frame ${before.shown} then ${after.shown} shown, ${after.heard} heard`);
    if (after.shown <= before.shown)
        fail(`${what}: the picture stands still`);
    if (!after.inSync)
        fail(`${what}: frame ${after.shown} shown while frame ${after.heard} is heard`);
}

// Either the show went on by itself, or it says why not and a control makes it go on.
async function goesOnOrSaysSo(page, what, pressToGoOn) {
    const message = await visibleMessage(page);
    if (message) {
        console.log(`${what}: "${message.text}"`);
        if (!message.control)
            fail(`${what}: a message with no way to go on`);
        await pressToGoOn(message.control);
        await page.waitForFunction(() => Morvanta.state === 'playing', { timeout: 10000 });
    }
    await goesOnInSync(page, message ? `${what}, after going on` : `${what}, by itself`);
}

async function openPlaying(browser) {
    const { page } = await openPage(browser);
    await page.click('#action');
    return page;
}

// A start the browser does not count as a gesture: the context it makes stays suspended, and
// asking it to resume does nothing. (The browser is stubbed so: puppeteer's own calls into the
// page count as gestures.) The page must say so, and once the browser lets it, the viewer's click
// goes on.
async function refusedSound() {
    const browser = await launch({ autoplay: false });
    try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.soundRefused = true;
            const RealContext = AudioContext;
            window.AudioContext = class extends RealContext {
                constructor(...options) {
                    super(...options);
                    if (soundRefused)
                        super.suspend();
                }
                resume() { return soundRefused ? Promise.resolve() : super.resume(); }
            };
        });
        await openPage(browser, undefined, page);
        await page.click('#action');
        await sleep(1500);
        const message = await visibleMessage(page);
        console.log(`sound refused: ${await page.evaluate(() => `${Morvanta.state}, sound ${Morvanta.audioState()}`)}, ` +
                    `screen ${JSON.stringify(message)}`);
        if (!message || !message.control)
            fail('sound refused: the picture waits without a word');
        await page.evaluate(() => { soundRefused = false; });
        await goesOnOrSaysSo(page, 'sound allowed', control => page.click(`#${control}`));
    } finally {
        await browser.close();
    }
}

// The system suspends the context mid-show, and for a while refuses to give it back.
async function suspendedSound() {
    const browser = await launch({ autoplay: false });
    try {
        const page = await openPlaying(browser);
        await sleep(1000);
        await page.evaluate(() => Morvanta.music.context.suspend());
        await sleep(1500);
        await goesOnOrSaysSo(page, 'sound suspended', control => page.click(`#${control}`));

        await page.evaluate(() => {
            const context = Morvanta.music.context;
            context.resume = () => Promise.resolve();  // held by the system
            return context.suspend();
        });
        await sleep(1500);
        const message = await visibleMessage(page);
        console.log(`sound held by the system: screen ${JSON.stringify(message)}`);
        if (!message || !message.control)
            fail('sound held by the system: the picture waits without a word');
        await page.evaluate(() => delete Morvanta.music.context.resume);
        await goesOnOrSaysSo(page, 'sound given back', control => page.click(`#${control}`));
    } finally {
        await browser.close();
    }
}

// The page's tab goes to the background (no frames) and is frozen there (no timers either) while
// its music plays on, then comes back.
async function hiddenTab() {
    const browser = await launch();
    try {
        const page = await openPlaying(browser);
        await sleep(800);
        const other = await browser.newPage();
        await other.bringToFront();
        const session = await page.createCDPSession();
        await sleep(500);
        await session.send('Page.setWebLifecycleState', { state: 'frozen' });
        await sleep(2000);
        await session.send('Page.setWebLifecycleState', { state: 'active' });
        await page.bringToFront();
        await goesOnOrSaysSo(page, 'tab hidden and frozen for 2.5 s', control => page.click(`#${control}`));
    } finally {
        await browser.close();
    }
}

// The browser takes the WebGL context away mid-show and gives it back later.
async function lostPictures() {
    const browser = await launch();
    try {
        const page = await openPlaying(browser);
        await sleep(1000);
        await page.evaluate(() => {
            window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
            loseContext.loseContext();
        });
        await sleep(500);
        const message = await visibleMessage(page);
        console.log(`pictures lost: ${await page.evaluate(() => Morvanta.state)}, screen ${JSON.stringify(message)}`);
        if (!message)
            fail('pictures lost: nothing says so');
        await page.evaluate(() => loseContext.restoreContext());
        await page.waitForFunction(() => Morvanta.state === 'playing', { timeout: 10000 }).catch(() => {});
        await goesOnOrSaysSo(page, 'pictures given back', control => page.click(`#${control}`));
        const shot = await screenshot(page);
        const light = brightness(shot);
        console.log(`pictures given back: mean brightness ${light.toFixed(1)}`);
        if (light < 3)
            fail('pictures given back: the screen stays black');
    } finally {
        await browser.close();
    }
}

for (const check of [refusedSound, suspendedSound, hiddenTab, lostPictures]) {
    try {
        await check();
    } catch (error) {
        fail(`${check.name}: ${error.message}`);
    }
}
