#!/usr/bin/env python3
"""The show's numbers for the Python scripts (the score, the measuring aids). The programs read
the same numbers from src/show/ShowNumbers.h; ShowNumbersTest runs this file and compares what it
prints with the header, so change both together.

Scripts outside tools/ put this folder on sys.path first. Run alone, it prints NAME VALUE lines.
"""

FRAME_WIDTH = 1280
FRAME_HEIGHT = 720
FRAMES_PER_SECOND = 50

SAMPLE_RATE = 44100
SAMPLES_PER_FRAME = SAMPLE_RATE // FRAMES_PER_SECOND   # frame n is heard from sample n * this on

SONG_TEMPO = 240                                        # rows a minute
TICKS_PER_ROW = 16
SAMPLES_PER_TICK = int(15.0 / SONG_TEMPO * SAMPLE_RATE)  # truncated, as the synthesizer cuts it

CLOCK_STEP = 0.025                                      # scene clock per displayed frame
SCENE_LENGTH = 20.0

# First and last frame of scenes 1, 2 and 3: the clock accumulated by repeated addition stays
# just below 20 after 800 steps, so scene 1 has one frame more.
SCENE_FRAMES = ((0, 800), (801, 1600), (1601, 2400))
DISPLAYED_FRAMES = SCENE_FRAMES[-1][1] + 1


def _print_all():
    for name, value in sorted(globals().items()):
        if name.isupper():
            flat = value if not isinstance(value, tuple) else ' '.join(str(n) for pair in value for n in pair)
            print(name, repr(flat) if isinstance(flat, float) else flat)


if __name__ == '__main__':
    _print_all()
