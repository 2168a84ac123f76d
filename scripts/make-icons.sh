#!/usr/bin/env bash
# Remakes the menu icons of the Debian package (packaging/icons/morvanta-2015-SIZE.png) from the
# show itself: frame 380, the metaballs of scene 1, rendered by the built demo-capture inside a
# virtual X server, cropped to a square around the balls and scaled down with ffmpeg.
#   make-icons.sh [BUILD_DIR]   (default: build; demo-capture must be built there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
frame=380
square="680:680:290:40"  # width:height:left:top in the 1280 x 720 frame
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
(cd "$build" && ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
  ./demo-capture --png "$frames" --frames "$frame" >/dev/null)
for size in 32 48 64 128 256; do
  ffmpeg -v error -y -i "$frames/frame-$(printf %04d "$frame").png" \
    -vf "crop=$square,scale=$size:$size:flags=lanczos" -pix_fmt rgb24 \
    "$root/packaging/icons/morvanta-2015-$size.png"
done
ls -l "$root"/packaging/icons/morvanta-2015-*.png
