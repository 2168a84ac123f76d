// The real-time show in chromium on llvmpipe, served from 127.0.0.1: it plays to the end, and
// its music, tapped from the page's audio graph, equals the native render sample for sample.
// Reports the frames drawn and skipped per scene.
//   node realtime.mjs TULK_RENDER SONG PATTERNS

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, clickToStart, pagePath, serve, fail } from './browser.mjs';

const [tulkRender, song, patterns] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const folder = mkdtempSync(path.join(tmpdir(), 'morvanta-realtime-'));
const nativeWav = path.join(folder, 'native.wav');
execFileSync(tulkRender, [song, patterns, nativeWav], { stdio: 'inherit' });

const { server, origin } = await serve({
    '/': [pagePath, 'text/html'],
    '/tap-worklet.js': [path.join(here, 'tap-worklet.js'), 'text/javascript'],
    '/native.wav': [nativeWav, 'audio/wav'],
});
const browser = await launch();
try {
    const page = await browser.newPage();
    // The page gets an audio context made before it asked, with the tap already in place, and
    // everything it connects to its speakers is also connected to the tap: so the tap hears the
    // music from its first sample. (The autoplay flag lets a context run before the click.)
    await page.evaluateOnNewDocument(workletUrl => {
        window.tapped = [];
        const context = new AudioContext({ sampleRate: 44100 });
        const connect = AudioNode.prototype.connect;
        window.tapReady = context.audioWorklet.addModule(workletUrl).then(() => {
            const tap = new AudioWorkletNode(context, 'tap');
            window.tapFlushed = new Promise(resolve => {
                tap.port.onmessage = message => (message.data === 'flushed' ? resolve() : tapped.push(message.data));
            });
            window.flushTap = () => { tap.port.postMessage('flush'); return tapFlushed; };
            connect.call(tap, context.destination);
            AudioNode.prototype.connect = function (target, ...rest) {
                if (target === context.destination)
                    connect.call(this, tap);
                return connect.call(this, target, ...rest);
            };
            return true;
        });
        window.AudioContext = function () { return context; };
    }, origin + '/tap-worklet.js');
    const log = [];
    page.on('console', message => log.push(`${message.type()}: ${message.text()}`));
    await page.goto(origin + '/');
    await page.waitForFunction(() => Morvanta.state !== 'loading', { timeout: 120000 });
    await page.evaluate(() => tapReady);
    await clickToStart(page);
    await page.waitForFunction(() => Morvanta.state === 'ended', { timeout: 10 * 60 * 1000, polling: 500 });
    // The last batches are still on their way from the audio thread, the last one under way until
    // asked for (the page stops its audio graph at the end).
    await new Promise(resolve => setTimeout(resolve, 1000));
    await page.evaluate(() => flushTap());

    const counts = await page.evaluate(() => Morvanta.sceneCounts());
    counts.forEach((count, scene) => {
        console.log(`scene ${scene + 1}: ${count.drawn} frames drawn, ${count.skipped} skipped`);
        if (count.drawn === 0)
            fail(`no frame of scene ${scene + 1} was drawn`);
    });
    const total = counts.reduce((sum, count) => sum + count.drawn + count.skipped, 0);
    if (total !== 2401)
        fail(`${total} frames drawn or skipped, not 2401`);

    const audio = await page.evaluate(async showSamples => {
        const wav = new DataView(await (await fetch('/native.wav')).arrayBuffer());
        let at = 12;
        while (String.fromCharCode(...new Uint8Array(wav.buffer, at, 4)) !== 'data')
            at += 8 + wav.getUint32(at + 4, true);
        const native = new Int16Array(wav.buffer.slice(at + 8, at + 8 + wav.getUint32(at + 4, true)));
        const count = Math.min(native.length, showSamples);
        const start = Morvanta.musicStartSample();
        const heard = new Float32Array(count);
        const covered = new Uint8Array(count);
        for (const { frame, samples } of tapped) {
            for (let i = 0; i < samples.length; ++i) {
                const index = frame + i - start;
                if (index >= 0 && index < count) {
                    heard[index] = samples[i];
                    covered[index] = 1;
                }
            }
        }
        const uncovered = covered.indexOf(0);
        let mismatches = 0, firstMismatch = -1;
        for (let i = 0; i < count; ++i) {
            if (heard[i] * 32768 !== native[i]) {
                ++mismatches;
                if (firstMismatch < 0)
                    firstMismatch = i;
            }
        }
        return { count, uncovered, mismatches, firstMismatch, tapStart: tapped.length ? tapped[0].frame - start : null };
    }, 2401 * 882);
    console.log(`music: ${audio.count} samples compared with the native render, ${audio.mismatches} differ` +
                (audio.firstMismatch >= 0 ? ` (the first at sample ${audio.firstMismatch})` : ''));
    if (audio.tapStart === null || audio.tapStart > 0)
        fail(`the tap started ${audio.tapStart} samples after the music`);
    if (audio.uncovered >= 0)
        fail(`the tap missed sample ${audio.uncovered}`);
    if (audio.mismatches > 0)
        fail('the page\'s music is not the native render');
    const again = await page.$eval('#screen', screen => !screen.hidden && screen.innerText.replace(/\s+/g, ' ').trim());
    if (!/watch again/i.test(again || ''))
        fail(`no way to watch again at the end (screen: ${again})`);
    if (process.exitCode)
        console.log(log.join('\n'));
} finally {
    await browser.close();
    server.close();
    rmSync(folder, { recursive: true });
}
