#!/usr/bin/env bash
# Fuzzes the song reader and renderer with libFuzzer (AddressSanitizer + UBSan) for a given
# time: scripts/fuzz-synth.sh [SECONDS] [extra libFuzzer options...]
# Installs clang-14 and libclang-rt-14-dev first when they are missing (install-deps.sh fuzz).
# The corpus grows in build-fuzz/corpus; crashes are written to build-fuzz/crash-*. Seeds: the
# hand-made test songs and res/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
"$root/scripts/install-deps.sh" fuzz
CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEMO_FUZZ=ON -DDEMO_BUILD_TESTS=OFF -DDEMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target song-fuzzer -j2

seeds="$build/seeds"
mkdir -p "$seeds" "$build/corpus"
# A seed is the pattern file, a zero byte, then the song file.
seed() { { cat "$2"; printf '\0'; cat "$1"; } >"$seeds/$3"; }
for sng in "$root"/tests/synth/fixtures/*.sng "$root"/res/*.sng; do
  [ -e "$sng" ] || continue
  seed "$sng" "${sng%.sng}.pat" "$(basename "${sng%.sng}")"
done
cp "$root"/fuzz/regressions/* "$seeds/" 2>/dev/null || true

cd "$build"
exec ./song-fuzzer -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 "$@" corpus "$seeds"
