# A capture wearing the sample skin Pebble (from Canon_EOS_SDK_Skin/, set by
# the settings string of command 4): the picture is taken as without a skin,
# and the settings string handed back (command 3) names the skin shown and
# leaves out the window size, which it keeps only without a skin. A skin that
# does not exist shows the plain window.
source "$(dirname "$0")/WineHost.sh"
[ -f "$bin/Canon_EOS_SDK_Skin/Pebble.vxb" ] && pass "sample skin in the module folder" ||
  fail "no Canon_EOS_SDK_Skin/Pebble.vxb"
picture=$work/pic.jpg
capture_arg="File=$(host_escaped "$(windows_path "$picture")")\\tAuto=1"
expected=$(capture_answer "$picture")

answer=$(host 4 'Skin=Pebble' 1 "$capture_arg" 3 '') || fail "vxhost.exe exited with $?"
[[ "$(sed -n 2p <<<"$answer")" == "$expected"* ]] && pass "answer: $(sed -n 2p <<<"$answer")" ||
  { fail "answer '$answer'"; cat "$work/stderr.txt" >&2; }
if dims=$(jpeg_size "$picture"); then pass "a whole JPEG of $dims"; else fail "no valid picture"; fi
settings=$(sed -n 3p <<<"$answer")
[[ "$settings" == *'\tSkin=Pebble'* && "$settings" != *'Width='* ]] &&
  pass "the skin was shown: $settings" || fail "settings after the skinned capture: '$settings'"

rm -f "$picture"
answer=$(host 4 'Skin=NoSuchSkin' 1 "$capture_arg" 3 '') || fail "vxhost.exe exited with $?"
settings=$(sed -n 3p <<<"$answer")
[[ "$settings" != *'Skin='* && "$settings" == *'Width='* ]] &&
  pass "a missing skin shows the plain window: $settings" ||
  fail "settings after a missing skin: '$settings'"
finish
