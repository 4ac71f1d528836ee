#!/usr/bin/env bash
# Builds the Windows module folder (scripts/build-windows.sh: the dependencies
# come from its cache after the first run) and runs the tests labelled
# "windows" under Wine on an Xvfb display. BUILD_DIR is the Windows build
# folder (default build-win32); the Wine prefix is its wineprefix/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-win32}
started=$SECONDS
# The Linux build's vxskin draws the skins when there is one.
if [ -z "${VX_HOST_VXSKIN:-}" ] && [ -x build/tools/vxskin/vxskin ]; then
  export VX_HOST_VXSKIN=$PWD/build/tools/vxskin/vxskin
fi
VX_WIN_TESTS=1 scripts/build-windows.sh
echo "== Windows build: $((SECONDS - started)) s"

started=$SECONDS
export WINEPREFIX=$PWD/$build_dir/wineprefix WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # A 32-bit prefix; without the .NET and HTML engines Wine would offer to
  # download (a dialog that waits for a person).
  WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The unit suites are in the build's tests/; the Windows tests get a folder of
# their own beside it.
cmake -S tests/windows -B "$build_dir/windows-tests" -DVX_WIN_BIN="$PWD/$build_dir/bin" \
  -DVX_WIN_TESTS="$PWD/$build_dir/tests" -DVX_WINEPREFIX="$WINEPREFIX" >/dev/null
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build_dir/windows-tests" -L windows --output-on-failure || status=$?
wineserver -k 2>/dev/null || true
echo "== Windows tests: $((SECONDS - started)) s"
exit "$status"
