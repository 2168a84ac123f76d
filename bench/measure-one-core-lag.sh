#!/usr/bin/env bash
# The show on one CPU core without a GPU: plays the built demo RUNS times (3 by default) with
# everything on core 0 (taskset: the X server, the sound thread and the drawing thread) and the
# software rasterizer on one thread of its own (LP_NUM_THREADS=1), OpenAL's null device, and
# reports per scene how late the frames were shown against their time in the music (worst lag,
# frames more than 20 and 40 ms late; bench/frame-lag/frame_lag.py), from the times swap-clock.so
# reads at every buffer swap and at the music's start. Run it on a quiet machine: any other
# process on core 0 competes with the show there.
#   bench/measure-one-core-lag.sh [BUILD_DIR [RUNS [LOG_PREFIX]]]
# BUILD_DIR defaults to build/ (configured with -DDEMO_BUILD_BENCH=ON); LOG_PREFIX keeps each
# run's raw logs as LOG_PREFIX-N.swaps and LOG_PREFIX-N.plays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-3}"
case "$runs" in
  '' | *[!0-9]* | 0) echo "measure-one-core-lag: RUNS must be a whole number above 0, not '$runs'" >&2; exit 2 ;;
esac
if [ ! -f "$build/swap-clock.so" ]; then
  echo "measure-one-core-lag: $build/swap-clock.so is missing; build with -DDEMO_BUILD_BENCH=ON" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
for run in $(seq 1 "$runs"); do
  echo "run $run of $runs, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  LP_NUM_THREADS=1 ALSOFT_DRIVERS=null SWAP_CLOCK_FILE="$work/swaps" SWAP_CLOCK_PLAY_FILE="$work/plays" \
    LD_PRELOAD="$build/swap-clock.so" \
    taskset -c 0 xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ./demo > /dev/null
  python3 "$root/bench/frame-lag/frame_lag.py" "$work/swaps" "$work/plays" | sed 's/^/  /'
  if [ -n "${3:-}" ]; then
    cp "$work/swaps" "$3-$run.swaps"
    cp "$work/plays" "$3-$run.plays"
  fi
done
