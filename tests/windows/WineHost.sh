# Sourced by the Windows tests: a work folder, the Wine environment and the
# host program under Wine. VX_WIN_BIN is the module folder, WINEPREFIX the
# prepared prefix, DISPLAY an X display.
set -euo pipefail
bin=${VX_WIN_BIN:?}
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all
# Unattended: every message box is written to standard error and answered with
# its default button, so nothing waits for a person.
export VXPLUGIN_UNATTENDED=1
# Qt's platform is its default on Windows, the native plug-in, as a Windows
# host has it: Wine passes no variable named QT_* from the Unix environment
# to a Windows program, so QT_QPA_PLATFORM could not choose another. Wine
# itself needs the X display: without one a capture under Wine never ends.
unset EDSDK_SIM_SCENARIO EDSDK_SIM_CONFIG EDSDK_SIM_JOURNAL
work=$(mktemp -d "${VX_WIN_WORK:-/tmp}/run.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  [ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
}

# A Linux path as the Windows side sees it: Wine maps drive Z: to /.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Runs a program of the module folder (default vxhost.exe; HOST_EXE changes
# it) under Wine. Standard output without the carriage returns the Windows C
# runtime writes before each line feed (reg.exe's output has them too);
# standard error in $work/stderr.txt.
host() {
  local status=0
  timeout 180 wine "${HOST_EXE:-$bin/vxhost.exe}" "$@" >"$work/stdout.raw" 2>"$work/stderr.txt" ||
    status=$?
  tr -d '\r' <"$work/stdout.raw"
  return "$status"
}

# A full decode: any error or warning, a premature end among them, fails.
# Prints "WIDTHxHEIGHT".
jpeg_size() {
  djpeg -strict -pnm -outfile "$work/decoded.pnm" "$1" 2>"$work/djpeg.txt" || return 1
  head -c 32 "$work/decoded.pnm" | tr '\n' ' ' |
    awk '$1 == "P6" || $1 == "P5" { print $2 "x" $3; ok = 1 } END { exit !ok }'
}

# A text as vxhost reads and prints it: every backslash doubled.
host_escaped() { printf '%s' "${1//\\/\\\\}"; }

# The capture command's answer for a picture written to the Linux path $1.
capture_answer() { printf '0\tFil=%s\\t' "$(host_escaped "$(windows_path "$1")")"; }
