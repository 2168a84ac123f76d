#!/bin/sh
# Builds the show as one self-contained web page, build-web/morvanta-2015.html, from the same
# sources as the desktop demo. Installs Emscripten (Debian's package) when it is missing.
# --test-page also builds the browser tests' build of it, morvanta-2015-test.html (the same page
# with the tests' hooks in it).
#   scripts/build-web.sh [--test-page] [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
targets=morvanta-web
if [ "${1:-}" = --test-page ]; then
    targets="morvanta-web morvanta-web-test"
    shift
fi
build=${1:-build-web}

if ! command -v emcmake >/dev/null 2>&1; then
    echo "Installing Emscripten (apt-get install emscripten)"
    apt-get install -y emscripten
fi
# Debian's Emscripten runs its JavaScript tools with the system's Node modules.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}

launcher=$(command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache || true)
emcmake cmake -S . -B "$build" $launcher -DCMAKE_BUILD_TYPE=Release -DDEMO_BUILD_TESTS=OFF -DDEMO_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target $targets
page="$build/morvanta-2015.html"
echo "$page: $(stat -c %s "$page") bytes"
