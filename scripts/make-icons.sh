#!/usr/bin/env bash
# Remakes the menu icons of the Debian package (packaging/icons/morvanta-2015-SIZE.png) from the
# show itself: frame 380, the metaballs of scene 1, rendered by the built demo-capture inside a
# virtual X server, cropped to a square around the balls and scaled down with ffmpeg.
#   make-icons.sh [BUILD_DIR]   (default: build; demo-capture must be built there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
frame=380
# The frame's size from the show's numbers. The square around the balls: as high as the frame
# less an eighteenth at the top, 10 pixels left of the middle.
read -r width height < <(python3 -c "import sys; sys.path.insert(0, '$root/tools'); import show_numbers as n; print(n.FRAME_WIDTH, n.FRAME_HEIGHT)")
top=$((height / 18))
side=$((height - top))
square="$side:$side:$(((width - side) / 2 - 10)):$top"  # width:height:left:top
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
(cd "$build" && ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 ${width}x${height}x24 -nolisten tcp" \
  ./demo-capture --png "$frames" --frames "$frame" >/dev/null)
for size in 32 48 64 128 256; do
  ffmpeg -v error -y -i "$frames/frame-$(printf %04d "$frame").png" \
    -vf "crop=$square,scale=$size:$size:flags=lanczos" -pix_fmt rgb24 \
    "$root/packaging/icons/morvanta-2015-$size.png"
done
ls -l "$root"/packaging/icons/morvanta-2015-*.png
