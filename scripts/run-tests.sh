#!/usr/bin/env bash
# Builds the demo and runs the whole test suite inside a private X server (Xvfb, 1280x720x24).
# Tests never touch a real sound device: OpenAL is given its null backend, and the tests that
# record audio choose the wave backend themselves.
# BUILD_DIR, CMAKE_ARGS and CTEST_ARGS may add to the defaults (CI uses them for the sanitizer run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"
# The builds go through ccache (installed with the test tools): a machine that keeps its cache
# between runs recompiles only what changed, from whichever folder this clone lies in (paths
# inside the tree are hashed relative to it, and no object's compile line names the tree's own
# folder). A launcher given by the caller is kept.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
fi
# Tests and benchmarks are named explicitly: the run command may have left them off in the same
# build folder.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_BUILD_TESTS=ON -DDEMO_BUILD_BENCH=ON \
  ${CMAKE_ARGS:-}
cmake --build "$build" -j"$jobs"
cd "$build"
export ALSOFT_DRIVERS=null
# -noreset: the X server must not reset between two test programs, or the next one's connection
# may be refused while it does. Tests run two at a time; those that play the show in real time
# run alone (RUN_SERIAL, see tests/TestSchedule.cmake.in), since sharing the CPU would make them
# late.
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" \
  ctest --output-on-failure -j2 ${CTEST_ARGS:-}
