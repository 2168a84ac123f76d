#!/usr/bin/env bash
# The Windows tests' fixture: the Windows programs and zip (scripts/build-windows.sh) and a Wine
# prefix to run them in, made once and kept in the build folder.
#   make-windows-build.sh SOURCE_ROOT WINDOWS_BUILD WINE_PREFIX
set -euo pipefail
root="$1"
build="$2"
export WINEPREFIX="$3"
"$root/scripts/build-windows.sh" "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  started=$SECONDS
  # No prompts for Wine's .NET and HTML engines; no sound card to look for.
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winealsa.drv=d" wineboot -i >/dev/null 2>&1
  wineserver -w
  echo "== Wine prefix made in $((SECONDS - started)) s: $WINEPREFIX"
fi
