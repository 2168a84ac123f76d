#!/usr/bin/env bash
# Plays the built demo once inside a private X server with OpenAL's null device and reports how
# late each frame was shown against its time in the music (scripts/frame-lag/frame_lag.py).
# Run it on a quiet machine: under load the show falls behind its music by design.
#   scripts/measure-frame-lag.sh [BUILD_DIR [SWAP_LOG]]   (default: build; SWAP_LOG keeps the raw log)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/swap_timing.so" "$root/scripts/frame-lag/swap_timing.c" -ldl
cd "$build"
ALSOFT_DRIVERS=null SWAP_LOG="$work/swap.log" LD_PRELOAD="$work/swap_timing.so" \
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" ./demo > /dev/null
python3 "$root/scripts/frame-lag/frame_lag.py" "$work/swap.log"
if [ -n "${2:-}" ]; then cp "$work/swap.log" "$2"; fi
