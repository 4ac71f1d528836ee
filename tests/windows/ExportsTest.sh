# The plug-in is a PE32 DLL whose export table holds exactly one name,
# Dll_ParamsW, undecorated.
source "$(dirname "$0")/WineHost.sh"
dll=$bin/vxPlugin_CanonEOS.dll
headers=$(i686-w64-mingw32-objdump -p "$dll")
grep -q 'file format pei-i386' <<<"$headers" && pass "PE32 (i386)" || fail "not a PE32 file"
grep -q '^Magic[[:space:]]*010b' <<<"$headers" && pass "optional header PE32" ||
  fail "optional header is not PE32"
names=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^[[:space:]]*\[/ {print $NF} on && !/^[[:space:]]*\[/ {on = 0}' <<<"$headers")
[ "$names" = Dll_ParamsW ] && pass "exports only Dll_ParamsW" ||
  fail "exports: $(echo $names)"
# The stand-in exports the decorated name the plug-in asks for.
sdk_names=$(i686-w64-mingw32-objdump -p "$bin/Canon_EOS_SDK_redist/EDSDK.DLL" |
  awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^[[:space:]]*\[/ {print $NF}')
grep -qx '_EdsCreateStream@8' <<<"$sdk_names" && grep -qx 'EdsInitializeSDK' <<<"$sdk_names" &&
  pass "stand-in exports _EdsCreateStream@8 and plain names" || fail "stand-in's exports"
finish
