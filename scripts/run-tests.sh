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
# The GL driver allocates and clears picture-sized buffers in every test program and every demo
# the tests start; in 2 MB pages (glibc's malloc asks for transparent huge pages) they cost a
# third of the page faults, and a GL test process about 40 % less time (measured: 440 -> 250 ms
# of CPU). The sanitizer builds bring their own allocator, which ignores this.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
# -noreset: the X server must not reset between two test programs, or the next one's connection
# may be refused while it does. Two tests that keep a core busy run at a time (the resource
# "busy" of tests/test-resources.json), and beside them one that mostly waits for the clock, such
# as a run of the show at its own speed; those that judge against the clock run alone (RUN_SERIAL).
# See tests/TestSchedule.cmake.in.
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp -noreset" \
  ctest --output-on-failure -j3 --resource-spec-file "$root/tests/test-resources.json" ${CTEST_ARGS:-}
