#!/usr/bin/env python3
"""Runs the whole demo once with a preloaded shared object (swap-clock.so, built beside the demo)
that reads the clocks and counts heap allocations at every buffer swap, and reports:

- the demo's CPU time (user and system, all its threads) over the whole run;
- whether a scene's first frame stalls (the software rasterizer compiles a shader on its first
  draw): the wall-clock time and the drawing thread's CPU time between swaps around the first
  frames of scenes 2 and 3, next to their medians over the run;
- the heap allocations per frame, on the drawing thread and in all threads.

    cd build
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ../bench/frame-clock/whole-show.py

The demo paces its frames at 50 per second, so a frame that takes longer than its 20 ms shows
as a longer gap before the next. The drawing thread's CPU time holds the shader compilation and
hardly depends on the machine's load; the wall-clock times need a quiet machine. To see where
the drawing thread allocates during one frame, give --trace-frame N (call stacks on standard
error).
"""

import argparse
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from show_numbers import SCENE_FRAMES  # noqa: E402

SCENE_STARTS = {"scene 2": SCENE_FRAMES[1][0], "scene 3": SCENE_FRAMES[2][0]}
WARM_UP_FRAMES = 3  # the first frames also pay for first-use work in the libraries


def gaps_ms(swaps, column):
    return [(later[column] - earlier[column]) * 1000.0 for earlier, later in zip(swaps, swaps[1:])]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="./demo")
    parser.add_argument("--preload", default="./swap-clock.so")
    parser.add_argument("--trace-frame", type=int)
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("whole-show: no X display (run it under xvfb-run, see --help)")
    with tempfile.TemporaryDirectory() as folder:
        clock_file = pathlib.Path(folder) / "swaps"
        play_file = pathlib.Path(folder) / "plays"
        env = dict(os.environ, LD_PRELOAD=str(pathlib.Path(args.preload).resolve()), SWAP_CLOCK_FILE=str(clock_file),
                   SWAP_CLOCK_PLAY_FILE=str(play_file))
        if args.trace_frame is not None:
            env["SWAP_CLOCK_TRACE_FRAME"] = str(args.trace_frame)
        env.setdefault("ALSOFT_DRIVERS", "null")
        subprocess.run([args.program], env=env, stdout=subprocess.DEVNULL, check=True)
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        swaps = [[float(value) for value in line.split()] for line in clock_file.read_text().splitlines()]
        plays = play_file.read_text().split() if play_file.exists() else []
    # The black swap of start-up, before the music, is no frame of the show.
    if plays:
        swaps = [swap for swap in swaps if swap[0] >= float(plays[0])]

    print("%d frames in %.1f s; CPU time of the demo: %.1f s user + %.1f s system = %.1f s"
          % (len(swaps), swaps[-1][0] - swaps[0][0], usage.ru_utime, usage.ru_stime, usage.ru_utime + usage.ru_stime))
    for column, name in ((0, "wall-clock time"), (1, "CPU time of the drawing thread")):
        gaps = gaps_ms(swaps, column)
        print("%s between swaps: median %.1f ms" % (name, statistics.median(gaps)))
        for scene, first in SCENE_STARTS.items():
            around = ", ".join("%d: %.1f" % (frame, gaps[frame - 1]) for frame in range(first - 2, first + 3))
            print("  %s starts at frame %d; ms before each frame's swap: %s" % (scene, first, around))
    for column, name in ((2, "on the drawing thread"), (3, "in all threads")):
        counts = [int(swap[column]) for swap in swaps[WARM_UP_FRAMES:]]
        frames_with_any = [frame for frame, count in enumerate(counts, WARM_UP_FRAMES) if count > 0]
        print("heap allocations per frame %s after frame %d: median %d, most %d, %d frames with any%s"
              % (name, WARM_UP_FRAMES - 1, statistics.median(counts), max(counts), len(frames_with_any),
                 " (first: %s)" % ", ".join(map(str, frames_with_any[:8])) if frames_with_any else ""))


if __name__ == "__main__":
    main()
