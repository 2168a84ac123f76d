#!/usr/bin/env bash
# Plays the built demo once inside a private X server with OpenAL's null device and reports how
# late each frame was shown against its time in the music (bench/frame-lag/frame_lag.py), from
# the times that swap-clock.so (built with the benchmarks) reads at every buffer swap and at the
# music's start. Run it on a quiet machine: under load the show falls behind its music by design.
#   bench/measure-frame-lag.sh [BUILD_DIR [LOG_PREFIX]]
# BUILD_DIR defaults to build/; LOG_PREFIX keeps the raw logs as LOG_PREFIX.swaps and .plays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
if [ ! -f "$build/swap-clock.so" ]; then
  echo "measure-frame-lag: $build/swap-clock.so is missing; build with -DDEMO_BUILD_BENCH=ON" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
ALSOFT_DRIVERS=null SWAP_CLOCK_FILE="$work/swaps" SWAP_CLOCK_PLAY_FILE="$work/plays" \
  LD_PRELOAD="$build/swap-clock.so" \
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ./demo > /dev/null
python3 "$root/bench/frame-lag/frame_lag.py" "$work/swaps" "$work/plays"
if [ -n "${2:-}" ]; then
  cp "$work/swaps" "$2.swaps"
  cp "$work/plays" "$2.plays"
fi
