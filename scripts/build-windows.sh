#!/usr/bin/env bash
# Builds the Windows release on Debian: the demo, demo-capture and tulk-render cross-compiled
# with MinGW-w64 from this tree, and the zip morvanta-2015-VERSION-win64.zip made by cpack.
#   scripts/build-windows.sh [BUILD_DIR]      (default: build-windows in the source root)
# Needs MinGW-w64 (scripts/install-deps.sh installs it with the test set).
#
# The libraries (SFML, GLEW, OpenAL Soft, FLAC, Ogg, Vorbis, FreeType) are built from Debian's
# own source packages, fetched through a private apt folder (the system's apt configuration is
# left alone), once, into a prefix in a cache outside the tree:
#   ${MORVANTA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvanta-windows}/KEY/prefix
# KEY hashes the package versions, the compiler's version, the toolchain file and
# scripts/build-windows-deps.sh, so a change to any of them builds the libraries anew (about
# five minutes on one core) and fresh clones on the same machine reuse them. OpenAL Soft's
# source is missing from bookworm's archive; the next release's orig tarball is fetched instead,
# and where the archive no longer has that either, the copy in third_party/openal-soft.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"
cache="${MORVANTA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvanta-windows}"
triplet=x86_64-w64-mingw32
jobs="${BUILD_JOBS:-$(nproc)}"

for tool in "$triplet-g++-posix" cmake apt-get dpkg-source flock; do
  command -v "$tool" >/dev/null ||
    { echo "build-windows.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# --- The private apt folder: Debian's source indexes for bookworm and trixie -------------------
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# The first Debian archive (not the security one) named in apt's sources, one-line or deb822.
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian/?( |$)' | grep -v security | head -n 1 | tr -d ' ' || true)"
mirror="${MORVANTA_DEBIAN_MIRROR:-${mirror:-http://deb.debian.org/debian}}"
cat >"$apt_dir/sources/morvanta-windows.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: bookworm trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root
  -o Debug::NoLocking=1 -qq)

exec 9>"$cache/lock"
flock 9  # one run at a time fetches and builds; a second waits, then reuses what the first built
# The indexes are fetched anew once a day; offline, the last ones serve.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
  apt-get "${apt_options[@]}" update ||
    echo "build-windows.sh: could not update the source indexes; using the last ones" >&2
fi

# "NAME VERSION URI SHA256" of each file of a source package (one line each).
source_files() {
  apt-get "${apt_options[@]}" source --print-uris "$1" 2>/dev/null |
    sed -nE "s/^'([^']+)' ([^ ]+) [0-9]+ SHA256:([0-9a-f]+)$/\2 \1 \3/p"
}
bookworm_packages=(libogg libvorbis flac freetype glew libsfml)
versions=""
for package in "${bookworm_packages[@]}"; do
  dsc="$(source_files "$package/bookworm" | awk '$1 ~ /\.dsc$/ {print $1}')"
  [ -n "$dsc" ] || { echo "build-windows.sh: no source package $package in bookworm at $mirror" >&2; exit 1; }
  versions+="$dsc"$'\n'
done
fallback_openal="$root/third_party/openal-soft/openal-soft_1.24.2.orig.tar.gz"
openal_line="$(source_files openal-soft/trixie | awk '$1 ~ /\.orig\.tar\./' || true)"
openal_tarball="${openal_line%% *}"
openal_tarball="${openal_tarball:-$(basename "$fallback_openal")}"
versions+="$openal_tarball"$'\n'

key="$( {
  echo "$versions"
  "$triplet-g++-posix" --version | head -n 1
  sha256sum "$root/scripts/build-windows-deps.sh" "$root/cmake/mingw-w64.cmake" | cut -d' ' -f1
} | sha256sum | cut -c1-16)"
deps="$cache/$key"
prefix="$deps/prefix"

if [ -f "$prefix/.complete" ]; then
  echo "== Windows libraries: reusing $prefix"
else
  echo "== Windows libraries: building into $prefix"
  started=$SECONDS
  rm -rf "$deps"
  mkdir -p "$deps/sources"
  (cd "$deps/sources" && apt-get "${apt_options[@]}" source "${bookworm_packages[@]/%//bookworm}" >/dev/null)
  # OpenAL Soft: the orig tarball alone (the archive lacks its .dsc), checked against the index.
  if [ -n "$openal_line" ] && read -r name uri sha <<<"$openal_line" &&
    /usr/lib/apt/apt-helper -qq download-file "$uri" "$deps/sources/$name" "SHA256:$sha" >/dev/null 2>&1; then
    echo "   OpenAL Soft from the archive: $name"
  else
    echo "   OpenAL Soft from third_party/openal-soft (not in the archive)"
    (cd "$root/third_party/openal-soft" && sha256sum -c --quiet SHA256SUMS)
    cp "$fallback_openal" "$deps/sources/"
  fi
  tar -xzf "$deps/sources/"openal-soft_*.orig.tar.gz -C "$deps/sources"
  BUILD_JOBS="$jobs" "$root/scripts/build-windows-deps.sh" "$deps/sources" "$prefix" "$deps/work"
  rm -rf "$deps/work"
  echo "$versions" >"$prefix/.complete"
  echo "== Windows libraries built in $((SECONDS - started)) s"
fi
flock -u 9

# --- The programs and the zip ----------------------------------------------------------------
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DDEMO_WINDOWS_PREFIX="$prefix" ${CMAKE_ARGS:-} >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G ZIP >/dev/null)
echo "== $(ls "$build"/morvanta-2015-*-win64.zip)"
