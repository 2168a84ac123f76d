#!/usr/bin/env bash
# Instructions per frame of each scene, counted by valgrind's callgrind over frames spread evenly
# through the scene (frame-instructions), on one rasterizer thread (LP_NUM_THREADS=1), all
# threads together. Unlike a time, the count does not move with the machine's load or with the
# speed state of a virtual machine, so two runs, or two versions of the shaders, compare to the
# last few per mille. Slow: about a minute per scene at the default 16 frames.
#   bench/frame-instructions/frame-instructions.sh [BUILD_DIR [FRAMES_PER_SCENE [SCENES [SHADERS]]]]
#   bench/frame-instructions/frame-instructions.sh BUILD_DIR --frames LIST [SHADERS]
# BUILD_DIR defaults to build/ (configured with -DDEMO_BUILD_BENCH=ON); SCENES picks scenes by
# their digits ("1", "23"; all by default); SHADERS is a folder of .glsl files that stand in for
# the repository's src/ ones of the same name. With --frames, each listed frame ("400,770") is
# counted on its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
frames="${2:-16}"
scenes="${3:-123}"
shaders="${4:-}"
listed=""
arguments=("$frames" "$scenes")
if [ "$frames" = "--frames" ]; then
  listed="${3:?--frames needs a list of frames, e.g. 400,770}"
  shaders="${4:-}"
  arguments=(--frames "$listed")
fi
program="$build/frame-instructions"
if [ ! -x "$program" ]; then
  echo "frame-instructions: $program is missing; build it (-DDEMO_BUILD_BENCH=ON, target frame-instructions)" >&2
  exit 1
fi
if ! command -v valgrind > /dev/null; then
  echo "frame-instructions: valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The program reads src/*.glsl and res/ from its working folder first, as the demo does.
mkdir -p "$work/run/src"
cp "$root"/src/*.glsl "$work/run/src/"
if [ -n "$shaders" ]; then
  if [ ! -d "$shaders" ] || ! compgen -G "$shaders/*.glsl" > /dev/null; then
    echo "frame-instructions: $shaders is not a folder of .glsl files" >&2
    exit 2
  fi
  cp "$shaders"/*.glsl "$work/run/src/"
fi
cp -r "$root/res" "$work/run/res"

(cd "$work/run" && LP_NUM_THREADS=1 ALSOFT_DRIVERS=null \
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" \
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/counts" \
  "$program" "${arguments[@]}" > "$work/log" 2>&1) ||
  { cat "$work/log" >&2; exit 1; }

python3 - "$work" "$frames" "$scenes" "$listed" <<'PY'
import glob, re, sys
work, listed = sys.argv[1], sys.argv[4]
found = {}
for path in glob.glob(work + "/counts*"):
    text = open(path).read()
    name = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
    total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
    if name and total:
        found[name.group(1)] = int(total.group(1))
if listed:
    if not found:
        sys.exit("frame-instructions: callgrind wrote no counts for the frames")
    print("instructions per frame, one rasterizer thread:")
    for name in sorted(found, key=lambda name: int(name.split("-")[1])):
        print(f"  {name}: {found[name] / 1e6:9.2f} M")
    sys.exit(0)
frames, scenes = int(sys.argv[2]), sys.argv[3]
if len(found) != len(set(scenes)):
    sys.exit("frame-instructions: callgrind wrote no counts for the scenes")
print(f"instructions per frame, {frames} frames per scene, one rasterizer thread:")
for scene in sorted(found):
    print(f"  {scene}: {found[scene] / frames / 1e6:9.2f} M")
PY
