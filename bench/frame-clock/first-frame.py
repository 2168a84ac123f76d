#!/usr/bin/env python3
"""Times a program's start-up from outside: from just before the process is spawned to the
return of its first glXSwapBuffers, read from the same monotonic clock by a preloaded shared
object (swap-clock.so, built beside the demo), which also ends the process there, so that
neither the rest of the run nor the exit is counted. Prints each run and the median.

Run it from the build folder under an X display, with OpenAL's null backend (the default here):

    cd build
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ../bench/frame-clock/first-frame.py
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ../bench/frame-clock/first-frame.py \\
        --program ./first-frame-bare-window

The drawing thread's CPU time up to the first swap is printed beside each time: it hardly
depends on the machine's load, but it leaves out the waits for other threads. Measure the time
itself on a quiet machine.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time


def first_swap_seconds(program, preload, env):
    with tempfile.TemporaryDirectory() as folder:
        clock_file = pathlib.Path(folder) / "first-swap"
        run_env = dict(env, LD_PRELOAD=str(preload), SWAP_CLOCK_FILE=str(clock_file), SWAP_CLOCK_EXIT_AFTER="1")
        start = time.clock_gettime(time.CLOCK_MONOTONIC)
        result = subprocess.run([program], env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if not clock_file.exists() or not clock_file.read_text().strip():
            sys.exit("first-frame: %s ended (status %d) without swapping a frame:\n%s"
                     % (program, result.returncode, result.stderr.decode(errors="replace")))
        swap_clock, thread_cpu = clock_file.read_text().split()[:2]
        return float(swap_clock) - start, float(thread_cpu)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="./demo")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--preload", default="./swap-clock.so")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("first-frame: no X display (run it under xvfb-run, see --help)")
    preload = pathlib.Path(args.preload).resolve()
    env = dict(os.environ)
    env.setdefault("ALSOFT_DRIVERS", "null")
    times = []
    cpu_times = []
    for run in range(args.runs):
        seconds, thread_cpu = first_swap_seconds(args.program, preload, env)
        times.append(seconds)
        cpu_times.append(thread_cpu)
        print("run %d: %.3f s (CPU time of the drawing thread %.3f s)" % (run + 1, seconds, thread_cpu))
    print("median of %d: %.3f s (CPU time of the drawing thread %.3f s)"
          % (len(times), statistics.median(times), statistics.median(cpu_times)))


if __name__ == "__main__":
    main()
