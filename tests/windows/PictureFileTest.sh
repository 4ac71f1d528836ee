# The picture file on Windows: a folder or a device name as the target is
# refused before anything is taken, with the reason; an existing file is
# replaced by the whole picture in one step; a temporary file left by a
# process that has ended is removed by the next capture into its folder.
source "$(dirname "$0")/WineHost.sh"
# The capture text of a picture at Windows path $1.
capture_of() { printf 'File=%s\\tAuto=1' "$(host_escaped "$1")"; }
# Its refusal: -1 and "Bilden kan inte sparas som <path>: <reason>" (the
# Swedish text: no translation is given).
refusal_of() { printf -- '-1\tBilden kan inte sparas som %s: %s' "$(host_escaped "$1")" "$2"; }

folder=$work/target
mkdir -p "$folder"
status=0
answer=$(host 1 "$(capture_of "$(windows_path "$folder")")") || status=$?
[ "$status" = 1 ] && [ "$answer" = "$(refusal_of "$(windows_path "$folder")" 'sökvägen är en mapp')" ] &&
  pass "a folder is refused: $answer" || fail "a folder as target answered '$answer' ($status)"
[ -z "$(ls -A "$folder")" ] && pass "the folder stays empty" || fail "the folder holds $(ls -A "$folder")"

for device in NUL COM1 'Z:\tmp\CON'; do
  status=0
  answer=$(host 1 "$(capture_of "$device")") || status=$?
  [ "$status" = 1 ] && [ "$answer" = "$(refusal_of "$device" 'sökvägen är inte en vanlig fil')" ] &&
    pass "device $device refused: $answer" || fail "device $device answered '$answer' ($status)"
done

# An existing file: replaced by the whole picture, nothing else left beside it.
picture=$work/pic.jpg
printf 'the old picture' >"$picture"
answer=$(host 1 "$(capture_of "$(windows_path "$picture")")") || fail "vxhost.exe exited with $?"
[[ "$answer" == "$(capture_answer "$picture")"* ]] && pass "answer: $answer" ||
  fail "capture over an existing file answered '$answer'"
if dims=$(jpeg_size "$picture"); then pass "replaced by a whole JPEG of $dims"; else
  fail "not a valid JPEG: $(head -c 40 "$picture")"; fi
temporaries=$(cd "$work" && ls -A | grep '^\.~' || true)
[ -z "$temporaries" ] && pass "no temporary file left beside it" || fail "left beside it: $temporaries"

# A leftover of a process that has ended (its id is no process's) is removed
# by the next capture into that folder.
leftovers=$work/leftovers
mkdir -p "$leftovers"
gone=".~4294967-abcdef"
printf 'cut short' >"$leftovers/$gone"
answer=$(host 1 "$(capture_of "$(windows_path "$leftovers/pic.jpg")")") || fail "capture exited with $?"
[ ! -e "$leftovers/$gone" ] && pass "the leftover of an ended process is removed" ||
  fail "the leftover $gone is still there"
[ "$(ls -A "$leftovers")" = pic.jpg ] && pass "only the picture is left" ||
  fail "the folder holds: $(ls -A "$leftovers" | tr '\n' ' ')"
finish
