# A capture wearing the sample skin Pebble (from Canon_EOS_SDK_Skin/, set by
# the settings string of command 4): the picture is taken as without a skin.
source "$(dirname "$0")/WineHost.sh"
[ -f "$bin/Canon_EOS_SDK_Skin/Pebble.vxb" ] && pass "sample skin in the module folder" ||
  fail "no Canon_EOS_SDK_Skin/Pebble.vxb"
picture=$work/pic.jpg
export VXPLUGIN_LOG
VXPLUGIN_LOG=$(windows_path "$work/eoslog.txt")
answer=$(host 4 'Skin=Pebble' 1 "File=$(host_escaped "$(windows_path "$picture")")\\tAuto=1") ||
  fail "vxhost.exe exited with $?"
expected=$(capture_answer "$picture")
[[ "$(sed -n 2p <<<"$answer")" == "$expected"* ]] && pass "answer: $(sed -n 2p <<<"$answer")" ||
  { fail "answer '$answer'"; cat "$work/stderr.txt" >&2; }
if dims=$(jpeg_size "$picture"); then pass "a whole JPEG of $dims"; else fail "no valid picture"; fi
grep -q "Fel: Ladda skal" "$work/stderr.txt" "$work/eoslog.txt" 2>/dev/null &&
  fail "the skin did not load" || pass "the skin loaded without a load error"
finish
