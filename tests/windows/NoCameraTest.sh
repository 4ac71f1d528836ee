# No camera attached: -1 and the Swedish text; after the host's translation
# (command 5) the English one.
source "$(dirname "$0")/WineHost.sh"
echo '{"cameras": []}' >"$work/no-camera.json"
export EDSDK_SIM_SCENARIO
EDSDK_SIM_SCENARIO=$(windows_path "$work/no-camera.json")
file_arg="File=$(host_escaped "$(windows_path "$work/pic.jpg")")\\tAuto=1"
status=0
none=$(host 1 "$file_arg") || status=$?
[ "$status" = 1 ] || fail "vxhost.exe exited with $status, expected 1"
[ "$none" = "$(printf -- '-1\tHittar ingen EOS-kamera ansluten till datorn')" ] &&
  pass "Swedish: $none" || fail "no camera answered '$none'"
english='No EOS-camera is connected to the computer'
status=0
none=$(host 5 "$english=$english" 1 "$file_arg") || status=$?
[ "$status" = 1 ] || fail "vxhost.exe exited with $status (English), expected 1"
[ "$(sed -n 2p <<<"$none")" = "$(printf -- '-1\t%s' "$english")" ] &&
  pass "English: $(sed -n 2p <<<"$none")" || fail "translated no camera answered '$none'"
finish
