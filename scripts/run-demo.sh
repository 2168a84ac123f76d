#!/usr/bin/env bash
# Builds the demo and runs it. Without a display it runs inside Xvfb at 1280x720x24.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
  exec ./demo
fi
echo "No display: running the demo inside a virtual X server (Xvfb 1280x720x24); nothing will be shown."
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" ./demo
