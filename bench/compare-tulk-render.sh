#!/usr/bin/env bash
# Whole-process time of two tulk-render programs on the generated 192-row song, writing a WAV
# file: bench/compare-tulk-render.sh OLD_TULK_RENDER NEW_TULK_RENDER [ROWS] [hyperfine options...]
# Needs hyperfine (apt-get install hyperfine). Measure on a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
old="$(realpath "$1")"
new="$(realpath "$2")"
rows="${3:-192}"
shift 2
shift || true
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/generate_song.py" --rows "$rows" --out "$work"
cd "$work"
song="generated.sng generated.pat"
"$old" $song old.wav >/dev/null
"$new" $song new.wav >/dev/null
cmp old.wav new.wav || { echo "compare-tulk-render: the two programs write different files" >&2; exit 1; }
hyperfine --warmup 3 --runs 30 -N "$@" "$old $song out.wav" "$new $song out.wav"
