#!/usr/bin/env python3
"""Writes the synthesizer benchmark's generated song as files, for timing whole runs of tulk-render.

The song is the one BM_RenderSong renders (bench/SynthBench.cpp), with any number of rows: all
five voices play all the time, with new notes, holds and note-offs on every channel and envelope
and volume changes between them.

Usage: generate_song.py [--rows N] [--out DIR]   (default: 192 rows into the current folder,
as generated.sng and generated.pat)
"""

import argparse
import pathlib


def number(value):
    # The benchmark writes its numbers with a C++ stream's default format (6 significant digits).
    return "%g" % value


def patterns():
    lines = []
    for channel in range(5):
        for p in range(4):
            lines.append("# %d" % channel)
            lines.append("%% %s %s" % (number(0.002 * (p + 1)), number(0.05 * (channel + 1))))
            lines.append("! %s" % number(0.004 if channel == 3 else 0.15))
            for tick in range(16):
                if tick % 4 == 3:
                    lines.append("-1 0")
                elif tick % 4 == 1:
                    lines.append("-2 0")
                else:
                    lines.append("%d %d" % ((channel * 3 + p * 5 + tick) % 12, 2 + (channel + p) % 4))
                if tick == 8:
                    lines.append("! %s" % number(0.006 if channel == 3 else 0.2))
    return "".join(line + "\n" for line in lines)


def rows(count):
    return "".join(
        "".join("%d " % ((row + channel) % 4 + 1) for channel in range(5)) + "0 0 0\n"
        for row in range(count))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=192)
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("."))
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "generated.pat").write_text(patterns())
    (args.out / "generated.sng").write_text(rows(args.rows))


if __name__ == "__main__":
    main()
