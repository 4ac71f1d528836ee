#!/usr/bin/env bash
# The gphoto2 command-line client (libgphoto2's own front end, unmodified)
# against vxeosbody: each case starts its own body on a free port with a fresh
# HOME, drives gphoto2 through the real ptpip/ptp2 driver and checks what the
# client printed and stored and what the body's journal recorded.
#
# Usage: gphoto2-cli.sh CASE   (VXEOSBODY names the body program)
set -euo pipefail

body_program=${VXEOSBODY:?VXEOSBODY must name the vxeosbody program}
case_name=${1:?usage: gphoto2-cli.sh CASE}
work=$(mktemp -d)
body_pid=""
port=""
export HOME="$work/home"
mkdir -p "$HOME"

cleanup() {
  if [ -n "$body_pid" ]; then
    kill "$body_pid" 2>/dev/null || true
    wait "$body_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  if [ -f "$work/journal" ]; then
    echo "--- body journal (last lines)" >&2
    tail -n 40 "$work/journal" >&2
  fi
  exit 1
}

# Starts the body with the given options; waits at most 10 s for its line.
start_body() {
  "$body_program" --port 0 --journal "$work/journal" "$@" >"$work/body.out" 2>"$work/body.err" &
  body_pid=$!
  for _ in $(seq 200); do
    grep -q '^listening on ' "$work/body.out" 2>/dev/null && break
    kill -0 "$body_pid" 2>/dev/null || fail "body exited: $(cat "$work/body.err")"
    sleep 0.05
  done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/body.out")
  [ -n "$port" ] || fail "body printed no listening line"
}

# Stops the body with SIGTERM; it must end within 10 s and exit 0 (a crash or
# a sanitizer report at exit fails the case).
stop_body() {
  [ -n "$body_pid" ] || return 0
  kill -TERM "$body_pid"
  local status=0 pid=$body_pid
  body_pid=""
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the body did not stop on SIGTERM"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the body exited with $status: $(cat "$work/body.err")"
}

# gphoto2 against the body; a hang fails after 60 s.
gp() {
  timeout 60 gphoto2 --camera "Canon EOS (WLAN)" --port "ptpip:127.0.0.1:$port:$port" "$@"
}

expect_in() {  # expect_in TEXT NEEDLE...
  local text=$1
  shift
  for needle in "$@"; do
    grep -qF -- "$needle" <<<"$text" || fail "expected \"$needle\" in:
$text"
  done
}

# gphoto2 exits 0 after some failures (a refused capture); it failed when it
# exited otherwise or printed its error banner. Prints what gphoto2 printed.
gp_fails() {
  local out rc=0
  out=$(gp "$@" 2>&1) || rc=$?
  printf '%s\n' "$out"
  [ "$rc" -ne 0 ] || grep -qE '^\*\*\* Error|^ERROR' <<<"$out"
}

journal_count() { grep -cxF -- "$1" "$work/journal" || true; }

current_value() { gp --get-config "$1" | sed -n 's/^Current: //p'; }

random_file() {  # random_file PATH BYTES
  head -c "$2" /dev/urandom >"$1"
}

# A scenario whose pictures carry the bytes of $work/picture.jpg.
picture_scenario() {
  random_file "$work/picture.jpg" 2500000
  cat >"$work/scenario.json" <<JSON
{ "capture": { "source": "picture.jpg" } $1 }
JSON
}

# The width and height of a baseline or progressive JPEG.
jpeg_size() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xd8", "no JPEG start marker"
i = 2
while i < len(data):
    marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        h, w = struct.unpack(">HH", data[i + 5:i + 9])
        print(f"{w}x{h}")
        sys.exit(0)
    i += 2 + length
sys.exit("no frame header")
PY
}

case_summary() {
  cat >"$work/scenario.json" <<'JSON'
{ "model": "Canon EOS 6D", "ptp_serial": "0badc0ffee0000000000000000001234",
  "card": { "label": "VXCARD" } }
JSON
  start_body --scenario "$work/scenario.json"
  local out
  out=$(gp --summary) || fail "gphoto2 --summary failed: $out"
  expect_in "$out" "Manufacturer: Canon Inc." "Model: Canon EOS 6D" \
    "Serial Number: 0badc0ffee0000000000000000001234" "Vendor Extension ID: 0xb" \
    "Canon EOS Capture" "store_00020001:" "VolumeLabel: VXCARD" "Battery Level(0x5001)"
  [ "$(journal_count "session open")" -eq 1 ] || fail "expected one session"
  [ "$(journal_count "session close")" -eq 1 ] || fail "the session did not end"
}

case_list_config() {
  cat >"$work/scenario.json" <<'JSON'
{ "owner": "Ada Lovelace", "serial_number": "112233445566" }
JSON
  start_body --scenario "$work/scenario.json"
  local out
  out=$(gp --list-config) || fail "gphoto2 --list-config failed: $out"
  expect_in "$out" /main/imgsettings/iso /main/capturesettings/aperture \
    /main/capturesettings/shutterspeed /main/imgsettings/whitebalance \
    /main/imgsettings/imageformat /main/capturesettings/exposurecompensation \
    /main/capturesettings/drivemode /main/capturesettings/meteringmode \
    /main/capturesettings/focusmode /main/settings/capturetarget /main/settings/output \
    /main/actions/eosremoterelease /main/actions/manualfocusdrive /main/actions/viewfinder \
    /main/status/eosserialnumber /main/status/batterylevel /main/settings/ownername
  [ "$(current_value eosserialnumber)" = "112233445566" ] || fail "eosserialnumber not the scenario's"
  [ "$(current_value ownername)" = "Ada Lovelace" ] || fail "ownername not the scenario's"
  [ "$(current_value batterylevel)" = "100%" ] || fail "battery level not 100%"
}

# Each setting written in one gphoto2 run and read back in the next one.
case_settings() {
  start_body
  local name value before after
  while IFS='|' read -r name value code; do
    before=$(current_value "$name")
    [ -n "$before" ] || fail "$name has no current value"
    [ "$before" != "$value" ] || fail "$name already reads $value"
    gp --set-config "$name=$value" >/dev/null || fail "setting $name=$value failed"
    after=$(current_value "$name")
    [ "$after" = "$value" ] || fail "$name reads \"$after\" after writing \"$value\""
    grep -q "^set $code $name " "$work/journal" || fail "the body saw no write of $name"
  done <<'TABLE'
iso|400|0xd103
aperture|8|0xd101
shutterspeed|1/250|0xd102
whitebalance|Daylight|0xd109
exposurecompensation|1|0xd104
imageformat|RAW + Large Fine JPEG|0xd120
drivemode|Continuous high speed|0xd106
meteringmode|Spot|0xd107
TABLE
}

# Captures to the card: the stored file is the body's picture byte for byte,
# and a file that was on the card comes back as it is.
case_capture_card() {
  picture_scenario ""
  mkdir -p "$work/card/DCIM/100CANON"
  random_file "$work/card/DCIM/100CANON/IMG_0001.JPG" 1300000
  start_body --scenario "$work/scenario.json" --card "$work/card"
  gp --set-config capturetarget=1 >/dev/null || fail "capturetarget=1 failed"
  mkdir -p "$work/out"
  local out
  out=$(cd "$work/out" && gp --capture-image-and-download --filename "%f.%C") ||
    fail "capture failed: $out"
  cmp "$work/picture.jpg" "$work/out/IMG_0002.JPG" || fail "downloaded picture differs"
  grep -q "^capture IMG_0002.JPG card 2500000$" "$work/journal" || fail "no card capture"
  [ "$(journal_count "release half")" -eq 1 ] && [ "$(journal_count "release full")" -eq 1 ] &&
    [ "$(journal_count "release off-full")" -eq 1 ] &&
    [ "$(journal_count "release off-half")" -eq 1 ] || fail "not one press and release of each"
  out=$(cd "$work/out" && gp --get-file /store_00020001/DCIM/100CANON/IMG_0001.JPG) ||
    fail "get-file failed: $out"
  cmp "$work/card/DCIM/100CANON/IMG_0001.JPG" "$work/out/IMG_0001.JPG" || fail "card file differs"
}

case_capture_ram() {
  picture_scenario ', "capture_target": "card"'
  start_body --scenario "$work/scenario.json"
  gp --set-config capturetarget=0 >/dev/null || fail "capturetarget=0 failed"
  mkdir -p "$work/out"
  local out
  out=$(cd "$work/out" && gp --capture-image-and-download --filename "ram.%C") ||
    fail "capture failed: $out"
  cmp "$work/picture.jpg" "$work/out/ram.jpg" || fail "downloaded picture differs"
  grep -q "^capture IMG_0001.JPG ram 2500000$" "$work/journal" || fail "no RAM capture"
  [ "$(journal_count "transfer-complete IMG_0001.JPG")" -eq 1 ] || fail "no transfer complete"
}

# The driver's release setting, as a program drives the shutter itself: press
# fully without autofocus, let go, then fetch the picture the body announces.
case_remote_release() {
  picture_scenario ""
  start_body --scenario "$work/scenario.json"
  mkdir -p "$work/out"
  local out
  out=$(cd "$work/out" && gp --set-config eosremoterelease=Immediate \
    --set-config "eosremoterelease=Release Full" --wait-event-and-download=2s) ||
    fail "release failed: $out"
  cmp "$work/picture.jpg" "$work/out/capt0000.jpg" || fail "downloaded picture differs"
  local line
  for line in "release half" "release full" "release off-full" "release off-half"; do
    [ "$(journal_count "$line")" -eq 1 ] || fail "not one \"$line\""
  done
  [ "$(journal_count "focus ok")" -eq 0 ] || fail "Immediate ran the autofocus"
}

case_capture_preview() {
  cat >"$work/scenario.json" <<'JSON'
{ "liveview": { "width": 640, "height": 424 }, "faults": { "not_ready_frames": 2 } }
JSON
  start_body --scenario "$work/scenario.json"
  local out
  mkdir -p "$work/out"
  out=$(cd "$work/out" && gp --capture-preview) || fail "preview failed: $out"
  [ "$(jpeg_size "$work/out/capture_preview.jpg")" = "640x424" ] || fail "preview is not a 640x424 JPEG"
  [ "$(journal_count "fault not-ready")" -eq 2 ] || fail "the not-ready frames were not played"
  grep -q "^frame 1 640x424 " "$work/journal" || fail "no frame served"
}

# Not ready in the middle of live view: frames 1 and 2, then three 0xA102
# (waited out by the driver inside one preview), then frame 3.
case_preview_not_ready_midway() {
  echo '{ "faults": { "not_ready_frames": { "after": 2, "count": 3 } } }' >"$work/scenario.json"
  start_body --scenario "$work/scenario.json"
  mkdir -p "$work/out"
  local out
  out=$(cd "$work/out" && gp --set-config viewfinder=1 --capture-preview --capture-preview \
    --capture-preview --force-overwrite) || fail "previews failed: $out"
  local order
  order=$(grep -oE '^(frame [0-9]+|fault not-ready)' "$work/journal" | tr '\n' ',')
  [ "$order" = "frame 1,frame 2,fault not-ready,fault not-ready,fault not-ready,frame 3," ] ||
    fail "frames and not-ready answers in the order: $order"
}

case_autofocus_failure() {
  echo '{ "faults": { "autofocus_failures": true } }' >"$work/scenario.json"
  start_body --scenario "$work/scenario.json"
  local out
  out=$(cd "$work" && gp_fails --capture-image) || fail "capture succeeded without focus: $out"
  expect_in "$out" "Perhaps no focus?"
  [ "$(journal_count "focus fail")" -ge 1 ] || fail "no failed autofocus in the journal"
  ! grep -q "^capture " "$work/journal" || fail "a picture was taken without focus"
  [ "$(journal_count "release off-half")" -eq 1 ] || fail "the half press was not let go"
}

case_card_full() {
  echo '{ "faults": { "card_full": true } }' >"$work/scenario.json"
  start_body --scenario "$work/scenario.json"
  gp --set-config capturetarget=1 >/dev/null || fail "capturetarget=1 failed"
  [ "$(current_value availableshots)" = "0" ] || fail "a full card reports shots"
  (cd "$work" && gp_fails --capture-image >/dev/null) || fail "captured to a full card"
  [ "$(journal_count "fault card-full")" -eq 1 ] || fail "card full not played"
}

# Busy while live view runs is waited out by the driver; a busy half press
# fails that capture only.
case_busy() {
  cat >"$work/scenario.json" <<'JSON'
{ "faults": { "busy": [ { "operation": "0x9153", "count": 2 },
                        { "operation": "0x9128", "count": 1 } ] } }
JSON
  start_body --scenario "$work/scenario.json"
  local out
  mkdir -p "$work/out"
  out=$(cd "$work/out" && gp --capture-preview) || fail "preview failed: $out"
  [ -s "$work/out/capture_preview.jpg" ] || fail "no preview after busy frames"
  [ "$(journal_count "fault busy 0x9153")" -eq 2 ] || fail "busy frames not played"
  out=$(cd "$work/out" && gp_fails --capture-image) || fail "a busy half press captured: $out"
  expect_in "$out" "Half-Press failed" "Device Busy"
  out=$(cd "$work/out" && gp --capture-image 2>&1) || fail "the next capture failed: $out"
  [ "$(grep -c "^capture " "$work/journal")" -eq 1 ] || fail "not one picture taken"
}

case_disconnect_during_transfer() {
  picture_scenario ', "faults": { "disconnect_during_transfer": true }'
  start_body --scenario "$work/scenario.json"
  gp --set-config capturetarget=0 >/dev/null || fail "capturetarget=0 failed"
  mkdir -p "$work/out"
  (cd "$work/out" && gp_fails --capture-image-and-download --filename "x.%C" >/dev/null) ||
    fail "the download succeeded although the body went away"
  ! cmp -s "$work/picture.jpg" "$work/out/x.jpg" || fail "a whole picture arrived"
  [ "$(journal_count "session close")" -ge 2 ] || fail "the session was not dropped"
  [ "$(journal_count "dropped 1 ram")" -eq 1 ] || fail "the unfetched picture was not dropped"
  gp --summary >/dev/null || fail "the body did not serve the next host"
}

case_disconnect_after_operations() {
  echo '{ "faults": { "disconnect_after_operations": 4 } }' >"$work/scenario.json"
  start_body --scenario "$work/scenario.json"
  gp_fails --summary >/dev/null || fail "the summary succeeded although the body went away"
  [ "$(journal_count "fault disconnect-after-operations")" -eq 1 ] || fail "fault not played"
  [ "$(grep -c '^op ' "$work/journal")" -eq 4 ] || fail "operations served after the fourth"
  local out
  out=$(gp --summary) || fail "the body did not serve the next host: $out"
  expect_in "$out" "Model: Canon EOS 5D Mark III"
}

case_lens_drive() {
  start_body
  local step
  for step in "Near 2" "Near 2" "Far 3" "Near 1"; do
    gp --set-config "manualfocusdrive=$step" >/dev/null || fail "manualfocusdrive=$step failed"
  done
  [ "$(journal_count "lens near 2")" -eq 2 ] && [ "$(journal_count "lens far 3")" -eq 1 ] &&
    [ "$(journal_count "lens near 1")" -eq 1 ] || fail "lens steps not counted as driven"
}

# The driver's texts under a Swedish desktop (libgphoto2-l10n): the labels are
# translated, and capture to RAM still works. The locale is compiled into the
# work folder, so the test needs no system locale.
case_swedish() {
  mkdir -p "$work/locale"
  localedef -i sv_SE -f UTF-8 "$work/locale/sv_SE.UTF-8" 2>/dev/null ||
    [ -d "$work/locale/sv_SE.UTF-8" ] || fail "cannot compile the sv_SE.UTF-8 locale"
  picture_scenario ""
  start_body --scenario "$work/scenario.json"
  local out
  out=$(LOCPATH="$work/locale" LANG=sv_SE.UTF-8 LANGUAGE= LC_ALL= gp --get-config capturetarget) ||
    fail "get-config failed: $out"
  expect_in "$out" "Tagningsmål" "Internt RAM" "Minneskort"
  LOCPATH="$work/locale" LANG=sv_SE.UTF-8 gp --set-config-index capturetarget=0 >/dev/null ||
    fail "capturetarget in Swedish failed"
  mkdir -p "$work/out"
  out=$(cd "$work/out" && LOCPATH="$work/locale" LANG=sv_SE.UTF-8 \
    gp --capture-image-and-download --filename "sv.%C") || fail "capture failed: $out"
  cmp "$work/picture.jpg" "$work/out/sv.jpg" || fail "downloaded picture differs"
}

fn="case_${case_name//-/_}"
declare -F "$fn" >/dev/null || fail "no such case"
"$fn"
stop_body
echo "ok [$case_name]"
