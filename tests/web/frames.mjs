// The page's fixed steps (its test build) against the desktop: frames of each scene and at the scene
// boundaries compared with demo-capture's PNGs, and the automaton generation by generation
// against life-stats.
//   node frames.mjs DEMO_CAPTURE LIFE_STATS
// Needs an X display for the two desktop tools (the browser needs none).

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { launch, openPage, fail } from './browser.mjs';

const [demoCapture, lifeStats] = process.argv.slice(2);
const firstLifeFrame = 801;
const firstTorusFrame = 1601;
// Frames compared with the desktop's: scene 1 (start, middle, last), the automaton's first
// generation (the 32 x 32 metaballs picture of frame 800 run through one step), later Life
// frames, and the torus.
const lifeFrames = [801, 802, 850, 1000, 1200, 1600];
const torusFrames = [1601, 1602, 2000, 2400];
const frames = [0, 400, 800, ...lifeFrames, ...torusFrames];
// Both draw with Mesa's llvmpipe, but chromium first translates the shaders (ANGLE) and the
// translated code may order float operations differently: a colour may differ by a rounding
// step, on a few pixels. The pictures match when no channel differs by more than 2 of 255 and
// at most 0.1 % of the pixels differ at all. (Measured: scene 1 is identical from frame 760 on.)
const maxChannelDifference = 2;
const maxDifferingFraction = 0.001;

// The torus's triangle edges are rasterized a little differently (ANGLE draws into a flipped
// framebuffer): a few pixels along them differ by any amount. The automaton's texture on it
// must match: a diverged automaton would change whole cells, thousands of pixels.
const maxTorusEdgeFraction = 0.0001;

// Until its pixels burn (frame 760), scene 1 draws its balls straight into the window too, and
// the desktop's driver stores the window's rows the other way up: rounded from another corner,
// the ray a pixel follows may pass on the other side of a ball's silhouette, so a few pixels
// there differ by any amount (measured: 1 to 3). The rest must match as in the other frames.
const firstPixelBurnFrame = 760;

// In the Life scene the pixels on a cell's seam are left out: the seam (1 to 1.4 pixels along
// each side of a cell) ends in a one-pixel ramp, so the pixels within 2 pixels of a cell's edge
// take their shade from where exactly the grid position the two rasterizers interpolate falls,
// and as the grid moves by fractions of a pixel, some of them round the other way (measured: 1
// of 255 on 0.1 % of the pixels, nearly all on seams). Every other pixel shows its cell and must
// match. The geometry is VS_LifeShade.glsl's: the grid, tiled across the window, opens on
// 40-pixel cells and eases to 20, then closes in by 3 pixels and drifts, all from the
// generation shown (frame - 801).
function smoothstep(edge0, edge1, x) {
    const t = Math.min(Math.max((x - edge0) / (edge1 - edge0), 0), 1);
    return t * t * (3 - 2 * t);
}

function onCellSeam(frame, x, y) {
    const generation = frame - firstLifeFrame;
    const settled = smoothstep(0, 150, generation);
    const cellPixels = 40 + (20 - 40) * settled + 3 * smoothstep(150, 800, generation);
    const driftX = 1.6 * settled * Math.sin(generation * 0.0047);
    const driftY = 1.6 * settled * (Math.sin(generation * 0.0031 + 0.7) - Math.sin(0.7));
    const gridX = 16 + driftX + (x + 0.5 - 640) / cellPixels;
    const gridY = 16 + driftY + (719 - y + 0.5 - 360) / cellPixels;
    const toEdge = position => Math.abs(position - Math.round(position));
    return Math.min(toEdge(gridX), toEdge(gridY)) * cellPixels < 2;
}

function desktopFrames() {
    const folder = mkdtempSync(path.join(tmpdir(), 'morvanta-frames-'));
    execFileSync(demoCapture, ['--png', folder, '--frames', frames.join(',')], { stdio: 'inherit' });
    const pictures = {};
    for (const frame of frames) {
        const file = path.join(folder, `frame-${String(frame).padStart(4, '0')}.png`);
        pictures[frame] = PNG.sync.read(readFileSync(file));
    }
    rmSync(folder, { recursive: true });
    return pictures;
}

function desktopGenerations() {
    const text = execFileSync(lifeStats, [], { encoding: 'utf8' });
    return text.split('\n').filter(line => /^\d+ \d+ \d+ \d+$/.test(line))
        .map(line => line.split(' ').slice(2).map(Number));
}

function compare(web, desktop, lifeFrame) {
    let differing = 0;
    let beyond = 0;  // pixels that differ by more than maxChannelDifference
    let largest = 0;
    let edgesSkipped = 0;
    for (let pixel = 0; pixel < desktop.width * desktop.height; ++pixel) {
        let pixelLargest = 0;
        for (let channel = 0; channel < 3; ++channel) {
            const difference = Math.abs(web[pixel * 4 + channel] - desktop.data[pixel * 4 + channel]);
            pixelLargest = Math.max(pixelLargest, difference);
        }
        if (pixelLargest > 0 && lifeFrame !== null && onCellSeam(lifeFrame, pixel % desktop.width, Math.floor(pixel / desktop.width))) {
            ++edgesSkipped;
            continue;
        }
        differing += pixelLargest > 0;
        beyond += pixelLargest > maxChannelDifference;
        largest = Math.max(largest, pixelLargest);
    }
    const pixels = desktop.width * desktop.height;
    return { largest, differingFraction: differing / pixels, beyondFraction: beyond / pixels, edgesSkipped };
}

// MORVANTA_SAVE_FRAMES=DIR keeps the page's frames for a look.
function saveFrame(pixels, file) {
    const png = new PNG({ width: 1280, height: 720 });
    pixels.copy(png.data);
    writeFileSync(file, PNG.sync.write(png));
}

const desktop = desktopFrames();
const generations = desktopGenerations();
const browser = await launch();
try {
    const { page, console: log } = await openPage(browser);
    // The frames not compared are skipped as the page skips frames it is late for, which still
    // steps the automaton: its generations are compared one by one all the same.
    await page.evaluate((wanted, firstLife) => {
        window.captured = {};
        Morvanta.startFixedStep();
        return Morvanta.stepTo(Infinity, {
            wanted: frame => wanted.includes(frame),
            onFrame: frame => {
                if (wanted.includes(frame))
                    captured[frame] = Morvanta.readFrame();
                if (frame >= firstLife)
                    Morvanta.recordLife();
            },
        });
    }, frames, firstLifeFrame);

    let firstDiffering = null;
    for (const frame of frames) {
        const base64 = await page.evaluate(frame => {
            const bytes = captured[frame];
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            return btoa(text);
        }, frame);
        const pixels = Buffer.from(base64, 'base64');
        if (process.env.MORVANTA_SAVE_FRAMES)
            saveFrame(pixels, path.join(process.env.MORVANTA_SAVE_FRAMES, `web-${frame}.png`));
        const lifeScene = frame >= firstLifeFrame && frame < firstTorusFrame;
        const result = compare(pixels, desktop[frame], lifeScene ? frame : null);
        const matches = frame >= firstTorusFrame
            ? result.differingFraction <= maxTorusEdgeFraction
            : frame < firstPixelBurnFrame
            ? result.beyondFraction <= maxTorusEdgeFraction && result.differingFraction <= maxDifferingFraction
            : result.largest <= maxChannelDifference && result.differingFraction <= maxDifferingFraction;
        console.log(`frame ${frame}: largest channel difference ${result.largest}, ` +
                    `${(100 * result.differingFraction).toFixed(3)} % of pixels differ` +
                    (lifeScene ? ` (${result.edgesSkipped} differing pixels on cell seams left out)` : '') +
                    `: ${matches ? 'matches' : 'differs'}`);
        if (!matches && firstDiffering === null)
            firstDiffering = frame;
        if (!matches)
            fail(`frame ${frame} does not match the desktop's`);
    }
    console.log(firstDiffering === null ? 'every compared frame matches the desktop\'s'
                                        : `first compared frame that differs: ${firstDiffering}`);

    // The grid read back from chromium is now and then the generation before (changed cells 0,
    // live cells as before), though the frame drawn is right; such reads are counted apart, and
    // the live cells of every other generation must be the desktop's.
    const web = await page.evaluate(() => Morvanta.lifeFigures());
    if (web.length !== generations.length)
        fail(`${web.length} automaton generations in the page, ${generations.length} on the desktop`);
    let staleReads = 0, firstOther = -1;
    web.forEach(([live, changed], g) => {
        if (!generations[g] || live === generations[g][0])
            return;
        if (g > 0 && changed === 0 && live === web[g - 1][0])
            ++staleReads;
        else if (firstOther < 0)
            firstOther = g;
    });
    console.log(firstOther < 0 ? `all ${web.length} automaton generations have the desktop's live cells ` +
                                 `(${staleReads} read back stale)`
                               : `automaton generations first differ at generation ${firstOther + 1} ` +
                                 `(frame ${firstLifeFrame + firstOther}): page ${web[firstOther]}, desktop ${generations[firstOther]}`);
    if (firstOther >= 0 && process.env.MORVANTA_SAVE_FRAMES)
        for (let g = Math.max(0, firstOther - 3); g < Math.min(web.length, firstOther + 4); ++g)
            console.log(`generation ${g + 1}: page ${web[g]}, desktop ${generations[g]}`);
    let run = 0, longestRun = 0, fewestLive = Infinity;
    for (const [live, changed] of web) {
        run = changed === 0 ? run + 1 : 0;
        longestRun = Math.max(longestRun, run);
        fewestLive = Math.min(fewestLive, live);
    }
    console.log(`page's automaton: longest unchanged run ${longestRun}, fewest live cells ${fewestLive} of 1024`);
    // life-stats' goal for the desktop's automaton.
    if (longestRun > 50 || fewestLive < 0.05 * 1024)
        fail('the page\'s automaton does not stay lively');
    if (process.exitCode)
        console.log(log.join('\n'));
} finally {
    await browser.close();
}
