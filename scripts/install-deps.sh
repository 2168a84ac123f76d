#!/usr/bin/env bash
# Installs the Debian packages the demo needs (with sudo when not root); does nothing when they
# are all there already.
#   install-deps.sh          everything: building, running, recording, testing
#   install-deps.sh run      only what building and running the demo on a display needs
#   install-deps.sh record   that, plus a virtual X server and ffmpeg to record the show as a video
#   install-deps.sh fuzz     clang and its libFuzzer runtime, for scripts/fuzz-synth.sh
#   install-deps.sh fresh    what scripts/fresh-machine-check.sh needs to make a fresh Debian system
set -euo pipefail
set_name="${1:-all}"
run_packages=(
  build-essential cmake pkg-config
  libsfml-dev libglew-dev libeigen3-dev libopenal-dev libx11-dev
  # Mesa's OpenGL drivers, the software one included
  libgl1-mesa-dri
  # cpack's Debian package: file types and shared-library dependencies
  file dpkg-dev
)
record_packages=(
  # running without a display: a virtual X server; the video is encoded by ffmpeg
  xvfb xauth ffmpeg
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # the test command's builds go through a compiler cache (scripts/run-tests.sh)
  ccache
  # tests and tools: GL information, song scripts, audio checks, sending the window a close
  # request, the reference GLSL compiler, the pointer's picture
  mesa-utils python3 sox xdotool glslang-tools libxfixes-dev
  # the web page: Emscripten builds it, chromium plays it headless, Node drives chromium
  emscripten chromium nodejs
  # the Debian package checked by Debian's own rules
  lintian desktop-file-utils
  # the instruction counts of bench/frame-instructions
  valgrind
  # the Windows zip: cross-built with MinGW-w64 (scripts/build-windows.sh), tested under Wine
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64
)
# The fuzz targets build with clang's libFuzzer.
fuzz_packages=(clang-14 libclang-rt-14-dev)
fresh_packages=(debootstrap git)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  record) packages=("${run_packages[@]}" "${record_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${record_packages[@]}" "${test_packages[@]}") ;;
  fuzz) packages=("${run_packages[@]}" "${fuzz_packages[@]}") ;;
  fresh) packages=("${fresh_packages[@]}") ;;
  *) echo "install-deps.sh: unknown set \"$set_name\" (run, record, fuzz, fresh or all)" >&2; exit 2 ;;
esac
# npm comes with some Node builds and is a package of its own in Debian's: installed where
# missing.
npm_packages=(npm)
[ "$set_name" = all ] && ! command -v npm >/dev/null 2>&1 && packages+=("${npm_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
