#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the demo need (with sudo when
# not root). Does nothing when they are all there already.
set -euo pipefail
packages=(
  # build
  build-essential cmake pkg-config
  libsfml-dev libglew-dev libeigen3-dev libopenal-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets build with clang's libFuzzer
  clang-14 libclang-rt-14-dev
  # running without a display: a virtual X server and Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri mesa-utils
  # tests and tools: song scripts, audio and video checks, sending the window a close request
  python3 sox ffmpeg xdotool
  # the reference GLSL compiler that checks every shader file
  glslang-tools
)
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
