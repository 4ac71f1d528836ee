# vxhost.exe --help names the plug-in's Windows file as its default.
source "$(dirname "$0")/WineHost.sh"
status=0
help=$(host --help) || status=$?
[ "$status" = 0 ] || fail "vxhost.exe --help exited with $status"
grep -q -- '--plugin FILE .*(default: vxPlugin_CanonEOS\.dll of$' <<<"$help" &&
  pass "--help names vxPlugin_CanonEOS.dll" || fail "--help: $(grep -- '--plugin' <<<"$help")"
grep -q 'vxPlugin_CanonEOS\.so' <<<"$help" && fail "--help names the Linux file" ||
  pass "no Linux file name"
finish
