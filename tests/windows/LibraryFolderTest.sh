# The camera library is loaded from Canon_EOS_SDK_redist beside the plug-in
# only: its version is read from the version resource (2.14.0.3), and an
# EDSDK.DLL planted in the current folder or in a folder on PATH is never
# loaded, not even when the vendor folder is missing.
source "$(dirname "$0")/WineHost.sh"
answer=$(host 98 '') || fail "vxhost.exe 98 exited with $?"
[[ "$answer" == *"SDKVersion=2.14.0.3\\t"* ]] && pass "version resource read: $answer" ||
  fail "command 98 answered '$answer'"

# A module folder without the vendor folder, run from a folder holding the
# stand-in's files.
module=$work/module planted=$work/cwd
mkdir -p "$module" "$planted"
cp "$bin"/*.exe "$bin"/*.dll "$module/"
cp -r "$bin/platforms" "$module/"
cp "$bin/Canon_EOS_SDK_redist/"* "$planted/"
export EDSDK_SIM_JOURNAL
EDSDK_SIM_JOURNAL=$(windows_path "$work/journal.txt")
answer=$(cd "$planted" && HOST_EXE=$module/vxhost.exe host 98 '') || fail "98 exited with $?"
[[ "$answer" != *SDKVersion* ]] && pass "no version without the vendor folder: $answer" ||
  fail "a planted library was found: '$answer'"
status=0
answer=$(cd "$planted" && HOST_EXE=$module/vxhost.exe host 1 "File=x.jpg\\tAuto=1") || status=$?
[ "$status" = 1 ] && [[ "$answer" == -1* ]] && pass "no camera library: $answer" ||
  fail "capture without the vendor folder answered '$answer' ($status)"
[ ! -e "$work/journal.txt" ] && pass "the EDSDK.DLL planted in the current folder was never loaded" ||
  fail "the planted EDSDK.DLL ran: $(head -n 3 "$work/journal.txt")"

# The same files in a folder on PATH (Wine puts WINEPATH in front of it).
status=0
answer=$(WINEPATH=$(windows_path "$planted") HOST_EXE=$module/vxhost.exe host 98 '' 1 \
  "File=x.jpg\tAuto=1") || status=$?
[ "$status" = 1 ] && [[ "$answer" != *SDKVersion* ]] && pass "not found on PATH: $answer" ||
  fail "with the library on PATH: '$answer' ($status)"
[ ! -e "$work/journal.txt" ] && pass "the EDSDK.DLL on PATH was never loaded" ||
  fail "the EDSDK.DLL on PATH ran: $(head -n 3 "$work/journal.txt")"
finish
