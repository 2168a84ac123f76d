#!/usr/bin/env bash
# Measures a whole video capture: wall and CPU time of `demo-capture --out` (ffmpeg's share
# included), the file's size, and the picture quality as PSNR of decoded frames against PNG
# captures of the same frames across the three scenes. Run it on a quiet machine (no builds or
# tests beside it): wall time is the figure that matters, and it is only meaningful there.
#   bench/measure-video.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR defaults to build/, WORK_DIR (video, pictures, logs; reused) to /tmp/measure-video.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-/tmp/measure-video}"
frames="0,200,400,600,800,1000,1200,1400,1600,1800,2000,2200,2400"
mkdir -p "$work"
cd "$build"
export ALSOFT_DRIVERS=null
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"${xvfb[@]}" /usr/bin/time -v -o "$work/time.txt" ./demo-capture --out "$work/show.mp4" >/dev/null 2>"$work/capture.log"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E "Elapsed|User time|System time|Percent of CPU|Maximum resident" "$work/time.txt"
awk '/User time/ {u=$4} /System time/ {s=$4} END {printf "\tCPU (user + system): %.1f s\n", u + s}' "$work/time.txt"
echo "file size: $(stat -c %s "$work/show.mp4") bytes"

rm -rf "$work/png"
"${xvfb[@]}" ./demo-capture --png "$work/png" --frames "$frames" >/dev/null 2>>"$work/capture.log"
echo "PSNR (dB) of decoded frames against the PNG captures, RGB:"
for frame in ${frames//,/ }; do
  png="$work/png/$(printf 'frame-%04d.png' "$frame")"
  psnr=$(ffmpeg -nostdin -v info -i "$work/show.mp4" -i "$png" -lavfi \
    "[0:v]select=eq(n\\,$frame),format=rgb24[video];[1:v]format=rgb24[picture];[video][picture]psnr" \
    -f null - 2>&1 | grep -o 'average:[0-9.inf]*' | cut -d: -f2)
  echo "  frame $frame: $psnr"
done
