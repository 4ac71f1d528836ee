# The main job on Windows: vxhost.exe 1 'File=<picture>\tAuto=1' against the
# stand-in camera connects, releases on the first live-view frame, downloads
# the picture and answers 0 and "Fil=<picture>"; the picture is whole (the
# camera's item size, decodable).
source "$(dirname "$0")/WineHost.sh"
picture=$work/pic.jpg
export EDSDK_SIM_JOURNAL
EDSDK_SIM_JOURNAL=$(windows_path "$work/journal.txt")
expected=$(capture_answer "$picture")
answer=$(host 1 "File=$(host_escaped "$(windows_path "$picture")")\\tAuto=1") ||
  fail "vxhost.exe exited with $?"
case "$answer" in
  "$expected" | "${expected}SettingsChanged=1\\t") pass "answer: $answer" ;;
  *) fail "answer '$answer', expected '$expected'"; cat "$work/stderr.txt" >&2 ;;
esac
journal=$work/journal.txt
if [ -f "$picture" ] && [ -f "$journal" ]; then
  size=$(stat -c %s "$picture")
  item=$(grep -o 'EdsGetDirectoryItemInfo(item#[0-9]*) -> 0x00000000 => "[^"]*", [0-9]*' "$journal" |
    tail -n 1 | sed 's/.*, //')
  [ -n "$item" ] && [ "$item" = "$size" ] && pass "picture has the camera's $size bytes" ||
    fail "picture has $size bytes, the camera's item ${item:-?}"
  if dims=$(jpeg_size "$picture"); then pass "a whole JPEG of $dims"; else
    fail "not a valid JPEG: $(cat "$work/djpeg.txt")"; fi
  grep -q "^EdsDownloadEvfImage(.*) -> 0x00000000" "$journal" && pass "live view delivered frames" ||
    fail "no live-view frame"
else
  fail "no picture or no journal"
fi
finish
