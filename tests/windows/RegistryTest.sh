# The camera settings live in HKCU\Software\Brenmark\RezodEvoRuzuvo, value
# CameraSettings, with ";" in place of TAB: written by one process (the first
# capture of a fresh key), seen by reg.exe, and read back by the next process
# (whose capture finds them unchanged).
source "$(dirname "$0")/WineHost.sh"
key='HKCU\Software\Brenmark\RezodEvoRuzuvo'
wine reg delete "$key" /f >/dev/null 2>&1 || true
picture=$work/pic.jpg
expected=$(capture_answer "$picture")
file_arg="File=$(host_escaped "$(windows_path "$picture")")\\tAuto=1"
first=$(host 1 "$file_arg") || fail "first vxhost.exe exited with $?"
[ "$first" = "${expected}SettingsChanged=1\\t" ] && pass "first capture stored its settings" ||
  fail "first capture answered '$first'"
value=$(wine reg query "$key" /v CameraSettings 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *CameraSettings *REG_SZ *//p')
if [ -n "$value" ] && [[ "$value" != *$'\t'* ]] && [[ "$value" == *";"* ]] &&
  [[ "$value" == *"ISO="* ]]; then
  pass "reg query: CameraSettings = $value"
else
  fail "reg query gave '$value'"
fi
rm -f "$picture"
second=$(host 1 "$file_arg") || fail "second vxhost.exe exited with $?"
[ "$second" = "$expected" ] && pass "second process read the same settings back" ||
  fail "second capture answered '$second'"
# A value written from outside is what the next process loads: its capture
# applies it, and command 3 hands the settings string back with TABs.
wine reg add "$key" /v CameraSettings /t REG_SZ /d "$(sed 's/ISO=[^;]*/ISO=400/' <<<"$value")" /f >/dev/null 2>&1
rm -f "$picture"
third=$(host 1 "$file_arg" 3 '') || fail "third vxhost.exe exited with $?"
settings=$(sed -n 2p <<<"$third")
[[ "$settings" == 0$'\t'*"ISO=400\\t"* ]] &&
  pass "a value set by reg.exe is loaded: $settings" ||
  fail "after reg add: '$third'"
finish
