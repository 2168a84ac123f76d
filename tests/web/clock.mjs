// The picture against the music the listener hears: with the page's audio clock and its latencies
// stubbed, the frame shown is the one whose sound comes out of the speakers at that moment (the
// context's clock less its base and output latencies), not the one its clock has rendered. The
// page reads the latencies when the song starts or goes on after a pause.
//   node clock.mjs

import { launch, openPage, clickToStart, fail, stubAudioClock } from './browser.mjs';

// Times into the song (seconds, rising: the show never goes back) and the context's latencies.
// Headless chromium reports about 32 ms of output latency; Bluetooth headphones 150-250 ms.
const cases = [
    { song: 2.0, base: 0, output: 0 },
    { song: 3.0, base: 0.01, output: 0.032 },
    { song: 5.0, base: 0.005, output: 0.2 },
    { song: 9.31, base: 0.0029, output: 0.25 },
    { song: 20.5, base: 0, output: 0.5 },
];
const framesPerSecond = 50;

const browser = await launch();
try {
    const page = await browser.newPage();
    await stubAudioClock(page);
    const { page: opened } = await openPage(browser, undefined, page);
    await clickToStart(opened);
    // The clock stands still between the cases, at the song's start to begin with.
    await page.evaluate(() => { clockStub.time = Morvanta.music.start; });
    for (const { song, base, output } of cases) {
        const shown = await page.evaluate(async (song, base, output) => {
            // The page reads the latencies as the song starts or goes on: it is paused and goes
            // on with the new ones.
            Object.assign(clockStub, { base, output });
            Morvanta.pause();
            Morvanta.resume();
            clockStub.time = Morvanta.music.start + song;
            // The page draws at the next animation frame; the one after sees it done.
            await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
            return Morvanta.nextFrame() - 1;
        }, song, base, output);
        const heard = Math.floor((song - base - output) * framesPerSecond);
        const clock = Math.floor(song * framesPerSecond);
        console.log(`song clock ${song} s, latencies ${base} + ${output} s: frame ${shown} shown, ` +
                    `${heard} heard, ${clock} by the context's clock`);
        if (Math.abs(shown - heard) > 1)
            fail(`frame ${shown} shown while the listener hears frame ${heard}`);
    }
} finally {
    await browser.close();
}
