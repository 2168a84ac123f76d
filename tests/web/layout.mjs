// The picture fitted to the screen whatever its shape: on a desktop window and in Chromium's phone
// emulation, portrait and landscape and turned mid-show, the whole frame is visible, centred and
// as large as fits, with black bars, and no zoom or scrolling. The screenshot of the fitted
// picture is compared with the frame the page drew (read back through the test hooks, which the
// frames test compares with the desktop's).
//   node layout.mjs

import { PNG } from 'pngjs';
import { launch, openPage, fail, phonePortrait, phoneLandscape, screenshot, brightness } from './browser.mjs';

const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
// Blocks of the picture compared by their mean colour (the screenshot is the frame scaled, and
// filtered where it is shrunk): 32 x 18 blocks, each within this many steps of 255 on average.
const blocksAcross = 32, blocksDown = 18;
const maxBlockDifference = 14;

// Where the frame must appear in a viewport (CSS pixels): as large as fits, centred.
function fittedRect({ width, height }) {
    const scale = Math.min(width / 1280, height / 720);
    return { left: (width - 1280 * scale) / 2, top: (height - 720 * scale) / 2, width: 1280 * scale, height: 720 * scale };
}

function blockMeans(pixels, width, rect, ratio) {
    const means = [];
    for (let by = 0; by < blocksDown; ++by)
        for (let bx = 0; bx < blocksAcross; ++bx) {
            // The middle half of each block: its borders blur into the neighbours when scaled.
            const x0 = (rect.left + (bx + 0.25) * rect.width / blocksAcross) * ratio;
            const x1 = (rect.left + (bx + 0.75) * rect.width / blocksAcross) * ratio;
            const y0 = (rect.top + (by + 0.25) * rect.height / blocksDown) * ratio;
            const y1 = (rect.top + (by + 0.75) * rect.height / blocksDown) * ratio;
            means.push(brightness({ width, data: pixels }, x0, y0, x1, y1));
        }
    return means;
}

// The screenshot against the frame drawn: the fitted rectangle shows the frame, the rest is black.
async function check(page, viewport, frame, what) {
    const shot = await screenshot(page);
    const ratio = viewport.deviceScaleFactor;
    const rect = fittedRect(viewport);
    const onScreen = blockMeans(shot.data, shot.width, rect, ratio);
    const drawn = blockMeans(frame, 1280, { left: 0, top: 0, width: 1280, height: 720 }, 1);
    const difference = onScreen.reduce((sum, value, i) => sum + Math.abs(value - drawn[i]), 0) / onScreen.length;
    const bars = rect.left > 1
        ? [brightness(shot, 0, 0, rect.left * ratio - 1, shot.height), brightness(shot, (rect.left + rect.width) * ratio + 1, 0, shot.width, shot.height)]
        : [brightness(shot, 0, 0, shot.width, rect.top * ratio - 1), brightness(shot, 0, (rect.top + rect.height) * ratio + 1, shot.width, shot.height)];
    const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight, scale: visualViewport.scale,
                                              scrollX, scrollY }));
    console.log(`${what}: viewport ${view.width} x ${view.height} at zoom ${view.scale}, picture differs from the frame ` +
                `by ${difference.toFixed(1)} on average, bars ${bars.map(b => b.toFixed(1)).join(' and ')}`);
    if (view.width !== viewport.width || view.height !== viewport.height || view.scale !== 1 || view.scrollX || view.scrollY)
        fail(`${what}: the page is zoomed or scrolled (${JSON.stringify(view)})`);
    if (difference > maxBlockDifference)
        fail(`${what}: the screen does not show the whole frame fitted and centred`);
    if (bars.some(bar => bar > 1))
        fail(`${what}: the bars beside the picture are not black`);
}

// Steps to `frame` (fixed steps, every other frame skipped) and returns it as drawn, top row first.
async function stepTo(page, frame) {
    const base64 = await page.evaluate(async frame => {
        await Morvanta.stepTo(frame, { wanted: f => f === frame });
        const bytes = Morvanta.readFrame();
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }, frame);
    return Buffer.from(base64, 'base64');
}

async function screens(browser, name, viewports) {
    const page = await browser.newPage();
    try {
        await page.setViewport(viewports[0][1]);
        await openPage(browser, undefined, page);
        await page.evaluate(() => Morvanta.startFixedStep());
        for (const [frame, viewport, what] of viewports) {
            await page.setViewport(viewport);
            const drawn = await stepTo(page, frame);
            await check(page, viewport, drawn, `${name}, ${what}, frame ${frame}`);
            if (process.env.MORVANTA_SAVE_SCREENS)
                await page.screenshot({ path: `${process.env.MORVANTA_SAVE_SCREENS}/${name}-${frame}.png` });
        }
    } finally {
        await page.close();
    }
}

const browser = await launch();
try {
    await screens(browser, 'desktop', [[400, desktop, 'wide window'], [1000, { width: 700, height: 900, deviceScaleFactor: 1 }, 'tall window']]);
    // Turned mid-show: portrait, landscape, back to portrait.
    await screens(browser, 'phone', [[400, phonePortrait, 'portrait'], [1000, phoneLandscape, 'turned to landscape'],
                                     [2000, phonePortrait, 'turned back to portrait']]);
    await screens(browser, 'phone-landscape', [[1200, phoneLandscape, 'landscape']]);
} finally {
    await browser.close();
}
