#!/usr/bin/env python3
"""Compares the pictures' brightness on the frames where the drum hits of scenes 2 and 3 sound
with the frames just before them, from the per-frame figures of flash-check:

    (cd build && xvfb-run -a -s "-screen 0 1280x720x24" ./flash-check --per-frame frames.txt)
    bench/sync_brightness.py build/frames.txt

A hit on tick t of row r begins at sample (16 r + t) * 2756 and sounds while frame
sample // 882 is shown; the hits are read from the score in compose_korvane.py.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
import compose_korvane as score  # noqa: E402
from show_numbers import SAMPLES_PER_FRAME, SAMPLES_PER_TICK, SCENE_FRAMES, TICKS_PER_ROW  # noqa: E402

SCENES = (('scene 2',) + SCENE_FRAMES[1], ('scene 3',) + SCENE_FRAMES[2])


def hit_frames(lane):
    frames = set()
    for row, masks in score.sync_rows():
        for tick in range(TICKS_PER_ROW):
            if masks[lane] >> tick & 1:
                frames.add((row * TICKS_PER_ROW + tick) * SAMPLES_PER_TICK // SAMPLES_PER_FRAME)
    return frames


def main(path):
    columns = {}
    for line in open(path):
        words = line.split()
        if words[0] == 'frame':
            names = words
            continue
        columns[int(words[0])] = dict(zip(names[1:], map(float, words[1:])))
    for lane, name in enumerate(('kick', 'snare')):
        hits = hit_frames(lane)
        for scene, first, last in SCENES:
            on = [f for f in sorted(hits) if first < f <= last and f in columns and f - 1 in columns]
            for measure in ('brightness', 'luminance'):
                at_hit = sum(columns[f][measure] for f in on) / len(on)
                before = sum(columns[f - 1][measure] for f in on) / len(on)
                print(f'{scene}, {len(on)} {name} frames: mean {measure} {at_hit:.4f} on the hit, '
                      f'{before:.4f} the frame before ({100 * (at_hit / before - 1):+.1f} %)')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'frames.txt')
