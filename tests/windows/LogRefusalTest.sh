# The log (VXPLUGIN_LOG) is written only to a regular file: a folder or a
# device name is left alone and standard error says so once; a file gets the
# lines. The capture finds no camera, which is quick and writes to the log.
source "$(dirname "$0")/WineHost.sh"
echo '{"cameras": []}' >"$work/no-camera.json"
export EDSDK_SIM_SCENARIO VXPLUGIN_LOG
EDSDK_SIM_SCENARIO=$(windows_path "$work/no-camera.json")
capture="File=$(host_escaped "$(windows_path "$work/pic.jpg")")\\tAuto=1"
mkdir -p "$work/logs"
for target in "$(windows_path "$work/logs")" NUL COM1; do
  VXPLUGIN_LOG=$target
  status=0
  host 1 "$capture" >/dev/null || status=$?
  expected="vxPlugin: the log $target is not a regular file and is not written"
  said=$(tr -d '\r' <"$work/stderr.txt" | grep -cxF "$expected" || true)
  [ "$status" = 1 ] && [ "$said" = 1 ] && pass "refused once: $expected" ||
    fail "log $target (exit $status, said $said times): $(tr -d '\r' <"$work/stderr.txt" | head -n 3)"
done
[ -z "$(ls -A "$work/logs")" ] && pass "nothing written into the folder" ||
  fail "the folder holds $(ls -A "$work/logs")"

log=$work/eoslog.txt
VXPLUGIN_LOG=$(windows_path "$log")
status=0
host 1 "$capture" >/dev/null || status=$?
[ "$status" = 1 ] && grep -q ' Init'$'\r''$' "$log" 2>/dev/null &&
  pass "a regular file gets the lines: $(head -n 1 "$log" | tr -d '\r')" ||
  fail "log file $log (exit $status): $(head -c 200 "$log" 2>/dev/null)"
! grep -qF 'is not written' "$work/stderr.txt" && pass "no refusal for a regular file" ||
  fail "a regular file was refused: $(cat "$work/stderr.txt")"
finish
