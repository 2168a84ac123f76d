#!/usr/bin/env bash
# Times two versions of the shader files against each other in one scene of demo-bench, in
# paired rounds: each round runs version A, then version B, right after each other, so that a
# change in the machine's speed during the comparison moves both alike. Prints every round and
# the median of the per-round B/A ratios of the frame time. Run it on a quiet machine.
#   bench/compare-shaders.sh SHADERS_A SHADERS_B [ROUNDS [BENCHMARK [BUILD_DIR]]]
# SHADERS_A and SHADERS_B are folders of .glsl files; a shader missing from one is taken from
# the repository's src/. ROUNDS defaults to 6, BENCHMARK to BM_Scene1, BUILD_DIR to build/
# (configured with -DDEMO_BUILD_BENCH=ON).
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${3:-6}"
benchmark="${4:-BM_Scene1}"
build="$(cd "${5:-$root/build}" && pwd)"
if [ ! -x "$build/demo-bench" ]; then
  echo "compare-shaders: $build/demo-bench is missing; build with -DDEMO_BUILD_BENCH=ON" >&2
  exit 1
fi
case "$rounds" in
  '' | *[!0-9]* | 0) echo "compare-shaders: ROUNDS must be a whole number above 0, not '$rounds'" >&2; exit 2 ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# demo-bench reads src/*.glsl and res/ from its working folder, as the demo does.
for side in A B; do
  shaders="$1"
  [ "$side" = B ] && shaders="$2"
  if [ ! -d "$shaders" ] || ! compgen -G "$shaders/*.glsl" > /dev/null; then
    echo "compare-shaders: $shaders is not a folder of .glsl files" >&2
    exit 2
  fi
  mkdir -p "$work/$side/src"
  cp "$root"/src/*.glsl "$work/$side/src/"
  cp "$shaders"/*.glsl "$work/$side/src/"
  cp -r "$root/res" "$work/$side/res"
done

# One run of the benchmark: prints "milliseconds ratio-to-reference-pass".
run_side() {
  (cd "$work/$1" && ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" \
    "$build/demo-bench" --benchmark_filter="^$benchmark/" --benchmark_format=csv 2> /dev/null) |
    python3 -c '
import csv, sys
rows = list(csv.reader(sys.stdin))
start = next((i for i, row in enumerate(rows) if row and row[0] == "name"), None)
if start is None or start + 1 >= len(rows):
    sys.exit("compare-shaders: the benchmark printed no result")
row = dict(zip(rows[start], rows[start + 1]))
if row.get("error_occurred") == "true":
    sys.exit("compare-shaders: the benchmark did not run: " + row.get("error_message", ""))
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[row["time_unit"]]
print(float(row["real_time"]) * scale, row["vs_reference"])
'
}

ratios=()
for round in $(seq "$rounds"); do
  read -r a_ms a_ratio < <(run_side A) || exit 1
  read -r b_ms b_ratio < <(run_side B) || exit 1
  ratio=$(python3 -c "print('%.3f' % ($b_ms / $a_ms))")
  ratios+=("$ratio")
  printf 'round %d: A %.2f ms (%.2f x reference)  B %.2f ms (%.2f x reference)  B/A %s\n' \
    "$round" "$a_ms" "$a_ratio" "$b_ms" "$b_ratio" "$ratio"
done
python3 -c "import statistics, sys; print('median B/A over %d rounds: %.3f' % (len(sys.argv) - 1, statistics.median(map(float, sys.argv[1:]))))" "${ratios[@]}"
