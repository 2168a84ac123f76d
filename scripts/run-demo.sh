#!/usr/bin/env bash
# Builds the demo and runs it. Without a display it records the show instead: demo.mp4 in the
# repository's root, rendered inside Xvfb at 1280x720x24 with the soundtrack.
# Installs and builds only what that needs: no test frameworks, no test programs, no benchmarks
# (scripts/run-tests.sh installs and builds everything).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
if [ -n "${DISPLAY:-}" ]; then
  needs=run
  program=demo
else
  needs=record
  program=demo-capture
fi
"$root/scripts/install-deps.sh" "$needs"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_BUILD_TESTS=OFF -DDEMO_BUILD_BENCH=OFF
cmake --build "$build" --target "$program" -j"$(nproc)"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./demo
fi
video="$root/demo.mp4"
echo "No display: recording the show as a video instead (rendered inside a virtual X server, Xvfb 1280x720x24)."
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" ./demo-capture --out "$video"
seconds="$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$video")"
printf 'The show is in %s: %.2f s, 1280x720 at 50 frames per second with its soundtrack.\n' "$video" "$seconds"
