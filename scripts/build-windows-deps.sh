#!/usr/bin/env bash
# Builds the libraries the Windows programs link, with MinGW-w64, from Debian's source packages
# already unpacked in SOURCES, into PREFIX. Called by scripts/build-windows.sh, which fetches the
# sources and keeps PREFIX in a cache keyed by the package versions and this file's contents:
# edit this file and the next run builds the libraries anew.
#   build-windows-deps.sh SOURCES PREFIX WORK
# Everything is static except OpenAL Soft (LGPL: it ships as OpenAL32.dll beside the program),
# with libgcc, libstdc++ and winpthread linked in, so the programs need only Windows' own DLLs.
set -euo pipefail
sources="$1"
prefix="$2"
work="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$root/cmake/mingw-w64.cmake"
jobs="${BUILD_JOBS:-$(nproc)}"
mkdir -p "$prefix" "$work"

# The one unpacked folder in SOURCES whose name starts with NAME-.
source_dir() {
  local found=("$sources/$1"-[0-9]*/)
  [ -d "${found[0]}" ] || { echo "build-windows-deps.sh: no unpacked source of $1 in $sources" >&2; exit 1; }
  echo "${found[0]%/}"
}

# build NAME [CMAKE_SOURCE_SUBFOLDER] -- CMAKE_OPTIONS...
build() {
  local name="$1" subfolder="$2"
  shift 3
  local started=$SECONDS
  local src
  src="$(source_dir "$name")${subfolder:+/$subfolder}"
  echo "-- $name ($(basename "$(source_dir "$name")"))"
  cmake -S "$src" -B "$work/$name" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -40 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j"$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
    { tail -40 "$work/$name.install.log" >&2; exit 1; }
  echo "   $((SECONDS - started)) s"
}

build libogg "" -- -DINSTALL_DOCS=OFF -DINSTALL_PKG_CONFIG_MODULE=OFF
build libvorbis "" --
# libFLAC alone; the stack protector would pull in libssp-0.dll.
build flac "" -- -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
# The window library's graphics module (pictures saved by demo-capture) needs FreeType.
build freetype "" -- -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build glew build/cmake -- -DBUILD_UTILS=OFF
build openal-soft "" -- -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF \
  -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON -DALSOFT_STATIC_WINPTHREAD=ON \
  -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_PULSEAUDIO=OFF -DALSOFT_BACKEND_JACK=OFF \
  -DALSOFT_BACKEND_SNDIO=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_SDL2=OFF -DALSOFT_BACKEND_OSS=OFF \
  -DALSOFT_BACKEND_ALSA=OFF -DALSOFT_BACKEND_SOLARIS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DBUILD_SHARED_LIBS=ON
# The window library's dependency search names are lower case ("openal32") and it links
# "-lOpenGL32"; MinGW's files are named otherwise, and Linux's file names are case-sensitive.
ln -sf libOpenAL32.dll.a "$prefix/lib/libopenal32.dll.a"
ln -sf "$(x86_64-w64-mingw32-gcc-posix -print-file-name=libopengl32.a)" "$prefix/lib/libOpenGL32.a"
build libsfml "" -- -DSFML_USE_SYSTEM_DEPS=TRUE -DSFML_USE_STATIC_STD_LIBS=TRUE -DSFML_BUILD_NETWORK=FALSE \
  -DSFML_BUILD_DOC=FALSE -DSFML_BUILD_EXAMPLES=FALSE -DSFML_INSTALL_PKGCONFIG_FILES=FALSE

# The licence texts the Windows zip carries, one folder per library the demo links (FreeType is
# only in demo-capture, which the zip leaves out).
licence() {
  local name="$1" package="$2"
  shift 2
  mkdir -p "$prefix/licenses/$name"
  for file; do
    cp "$(source_dir "$package")/$file" "$prefix/licenses/$name/$(basename "$file")"
  done
}
licence SFML libsfml license.md
licence GLEW glew LICENSE.txt
licence OpenAL-Soft openal-soft COPYING LICENSE-pffft
cp "$(source_dir openal-soft)"/fmt-*/LICENSE "$prefix/licenses/OpenAL-Soft/LICENSE-fmt"
licence FLAC flac COPYING.Xiph
licence Ogg libogg COPYING
licence Vorbis libvorbis COPYING
