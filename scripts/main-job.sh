#!/usr/bin/env bash
# The main job: one capture through vxhost against the stand-in camera on a
# machine without a display. Installs the dependencies, builds, then runs
#
#     vxhost 1 'File=<picture>\tAuto=1'
#
# which connects the simulated default camera, opens remote mode and live
# view, releases on the first frame, downloads the picture and prints
# "0<TAB>Fil=<picture>\t". The picture must be the stand-in's picture, whole
# and decodable. Also checks the no-camera answer in Swedish and, after the
# host's translation (command 5), in English. Exits non-zero on any failure.
#
# MAIN_JOB_PICTURE sets the picture file (default /tmp/pic.jpg); BUILD_DIR the
# build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

# Only the build packages, and only what the job runs: the tests are not
# configured (their packages may be missing) and not built.
scripts/install-deps.sh
BUILD_TARGETS=vx_main_job scripts/build.sh -DVX_BUILD_TESTS=OFF

build_dir=${BUILD_DIR:-build}
vxhost=$build_dir/bin/vxhost
picture=${MAIN_JOB_PICTURE:-/tmp/pic.jpg}
[ -x "$vxhost" ] || { echo "main job: $vxhost was not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No display: Qt runs offscreen and message boxes are answered unattended. A
# private settings store and runtime folder keep the run off the user's own.
unset DISPLAY WAYLAND_DISPLAY EDSDK_SIM_SCENARIO EDSDK_SIM_CONFIG
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export EDSDK_SIM_JOURNAL=$work/journal.txt

failures=0
fail() { echo "main job: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "main job: ok: $*"; }

# A full decode with libjpeg-turbo (installed above): any error or warning,
# such as a premature end of the data, fails. Prints the picture's size.
cat >"$work/jpegcheck.c" <<'EOF'
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>
struct err { struct jpeg_error_mgr pub; jmp_buf jump; int warnings; };
static void on_error(j_common_ptr c) { longjmp(((struct err*)c->err)->jump, 1); }
static void on_message(j_common_ptr c, int level) { if (level < 0) ((struct err*)c->err)->warnings++; }
int main(int argc, char** argv) {
  FILE* f = argc > 1 ? fopen(argv[1], "rb") : NULL;
  if (!f) { fprintf(stderr, "cannot open\n"); return 2; }
  struct jpeg_decompress_struct d; struct err e;
  d.err = jpeg_std_error(&e.pub); e.pub.error_exit = on_error; e.pub.emit_message = on_message; e.warnings = 0;
  if (setjmp(e.jump)) { char text[JMSG_LENGTH_MAX]; e.pub.format_message((j_common_ptr)&d, text);
    fprintf(stderr, "%s\n", text); return 1; }
  jpeg_create_decompress(&d); jpeg_stdio_src(&d, f); jpeg_read_header(&d, TRUE); jpeg_start_decompress(&d);
  JSAMPLE* row = malloc((size_t)d.output_width * d.output_components);
  while (d.output_scanline < d.output_height) jpeg_read_scanlines(&d, &row, 1);
  jpeg_finish_decompress(&d);
  printf("%ux%u\n", d.output_width, d.output_height);
  if (e.warnings) { fprintf(stderr, "%d decoder warnings\n", e.warnings); return 1; }
  return 0;
}
EOF
cc -O1 -o "$work/jpegcheck" "$work/jpegcheck.c" -ljpeg

host() { timeout 180 "$vxhost" "$@" 2>"$work/stderr.txt"; }

# 1. The capture. A fresh settings store has no camera settings yet, so the
# first capture stores them and reports "SettingsChanged"; the same command
# again finds them unchanged and prints the plain result.
rm -f "$picture"
expected=$(printf '0\tFil=%s\\t' "$picture")
first=$(host 1 "File=$picture\\tAuto=1") || fail "vxhost exited with $? (capture)"
case "$first" in
  "$expected" | "${expected}SettingsChanged=1\\t") pass "first capture printed: $first" ;;
  *) fail "first capture printed '$first'"; cat "$work/stderr.txt" >&2 ;;
esac
: >"$EDSDK_SIM_JOURNAL"
rm -f "$picture"
second=$(host 1 "File=$picture\\tAuto=1") || fail "vxhost exited with $? (capture)"
if [ "$second" = "$expected" ]; then
  pass "capture printed: $second"
else
  fail "capture printed '$second', expected '$expected'"
  cat "$work/stderr.txt" >&2
fi

# Remote mode, live view and the automatic release on the first frame: a
# frame came before the one shutter command.
frame_at=$(grep -n -m 1 '^EdsDownloadEvfImage(.*) -> 0x00000000' "$EDSDK_SIM_JOURNAL" | cut -d: -f1)
shutter_at=$(grep -n '^EdsSendCommand(camera#[0-9]*, 0x00000000, 0) -> 0x00000000' \
  "$EDSDK_SIM_JOURNAL" | cut -d: -f1)
if [ -n "$frame_at" ] && [ -n "$shutter_at" ] && [ "$(echo "$shutter_at" | wc -l)" = 1 ] &&
  [ "$frame_at" -lt "$shutter_at" ]; then
  pass "live view ran and the shutter fired once, after the first frame"
else
  fail "no live-view frame before a single shutter command"
fi

# 2. The picture: the stand-in's item, whole (its size as the camera gave it
# for download), decodable, and nothing left beside it.
if [ -f "$picture" ]; then
  size=$(stat -c %s "$picture")
  item=$(grep -o 'EdsGetDirectoryItemInfo(item#[0-9]*) -> 0x00000000 => "[^"]*", [0-9]*' \
    "$EDSDK_SIM_JOURNAL" | tail -n 1 | sed 's/.*, //')
  downloaded=$(grep -c "^EdsDownload(item#[0-9]*, $size, stream#[0-9]*) -> 0x00000000" \
    "$EDSDK_SIM_JOURNAL" || true)
  if [ -n "$item" ] && [ "$item" = "$size" ] && [ "$downloaded" = 1 ]; then
    pass "picture has the camera's $size bytes"
  else
    fail "picture has $size bytes, the camera's item ${item:-?}"
  fi
  if dims=$("$work/jpegcheck" "$picture"); then
    pass "picture is a valid JPEG of $dims"
  else
    fail "picture is not a valid JPEG"
  fi
  leftovers=$(find "$(dirname "$picture")" -maxdepth 1 -name '.~*' -newer "$work/jpegcheck" | wc -l)
  [ "$leftovers" = 0 ] || fail "$leftovers temporary files left beside the picture"
else
  fail "no picture at $picture"
fi

# 3. No camera attached: -1 and the Swedish text; with the host's translation
# the English one.
echo '{"cameras": []}' >"$work/no-camera.json"
# A call that returns -1 makes vxhost exit with 1.
status=0
none=$(EDSDK_SIM_SCENARIO=$work/no-camera.json host 1 "File=$picture\\tAuto=1") || status=$?
[ "$status" = 1 ] || fail "vxhost exited with $status (no camera), expected 1"
[ "$none" = "$(printf -- '-1\tHittar ingen EOS-kamera ansluten till datorn')" ] &&
  pass "no camera: $none" || fail "no camera printed '$none'"
english='No EOS-camera is connected to the computer'
status=0
none=$(EDSDK_SIM_SCENARIO=$work/no-camera.json host 5 "$english=$english" 11 '') || status=$?
[ "$status" = 1 ] || fail "vxhost exited with $status (no camera, English), expected 1"
[ "$none" = "$(printf '0\t%s=%s\n-1\t%s' "$english" "$english" "$english")" ] &&
  pass "no camera, translated: $(echo "$none" | tail -n 1)" ||
  fail "no camera with translation printed '$none'"

if [ "$failures" -ne 0 ]; then
  echo "main job: $failures check(s) failed" >&2
  exit 1
fi
echo "main job: passed"
