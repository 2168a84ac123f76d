#!/usr/bin/env python3
"""Shows whether a scene's first frame stalls (the software rasterizer compiles a shader on its
first draw): runs the whole demo once with a preloaded shared object (swap-clock.so, built beside
the demo) that reads the monotonic clock and the drawing thread's CPU time at every buffer swap,
and prints both times between swaps around the first frame of scenes 2 and 3 next to their
medians over the run.

    cd build
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ../bench/frame-clock/scene-starts.py

The demo paces its frames at 50 per second, so a frame that takes longer than its 20 ms shows
as a longer gap before the next. The CPU time holds the shader compilation and hardly depends on
the machine's load; the wall-clock time needs a quiet machine.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

SCENE_STARTS = {"scene 2": 801, "scene 3": 1601}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="./demo")
    parser.add_argument("--preload", default="./swap-clock.so")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("scene-starts: no X display (run it under xvfb-run, see --help)")
    with tempfile.TemporaryDirectory() as folder:
        clock_file = pathlib.Path(folder) / "swaps"
        env = dict(os.environ, LD_PRELOAD=str(pathlib.Path(args.preload).resolve()), SWAP_CLOCK_FILE=str(clock_file))
        env.setdefault("ALSOFT_DRIVERS", "null")
        subprocess.run([args.program], env=env, stdout=subprocess.DEVNULL, check=True)
        swaps = [[float(value) for value in line.split()] for line in clock_file.read_text().splitlines()]
    for column, name in ((0, "wall-clock time"), (1, "CPU time of the drawing thread")):
        gaps = [(later[column] - earlier[column]) * 1000.0 for earlier, later in zip(swaps, swaps[1:])]
        print("%s between swaps, %d frames: median %.1f ms" % (name, len(swaps), statistics.median(gaps)))
        for scene, first in SCENE_STARTS.items():
            around = ", ".join("%d: %.1f" % (frame, gaps[frame - 1]) for frame in range(first - 2, first + 3))
            print("  %s starts at frame %d; ms before each frame's swap: %s" % (scene, first, around))


if __name__ == "__main__":
    main()
