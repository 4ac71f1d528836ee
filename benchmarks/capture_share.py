#!/usr/bin/env python3
"""The plug-in's own share of a headless capture.

Runs one capture (`Dll_ParamsW(1, 'File=...\\tAuto=1')`) per fresh process
through capture_timer, a bare host that reads the monotonic clock on entering
and leaving the export, against the stand-in with its clocked journal
(EDSDK_SIM_JOURNAL_CLOCK=1: every call's start and end). The diagnostic log
stays off, as in use. From one run:

  inside      entering to leaving Dll_ParamsW
  start-up    entering Dll_ParamsW to the start of the first SDK call
  shutter     the shutter command (EdsSendCommand 0x0, or 0x4 with a press) to
              the picture's object event: the camera exposes and makes the picture
  download    the EdsDownload calls, start to end: the camera sends the bytes
  own         inside less shutter and download: everything the plug-in does
              or waits for that is not the camera's own work

and prints the medians over the runs, own as a share of inside (goal <= 10 %)
and the start-up (goal <= 10 ms), with own split into its phases: start-up,
EdsInitializeSDK (the stand-in's own start), connect to shutter (session,
remote mode, live view and the first frame), picture to the SDK's end
(handing over, download less its bytes, closing the session), and leaving;
own less the SDK's own start (the vendor library's start, which the
plug-in cannot change: the stand-in plays it), as a second share beside the
goal's; and how much of own is spent inside the stand-in's other calls.

Usage: capture_share.py [MODULE_FOLDER] [RUNS]   (default build/bin, 20)
The module folder must hold capture_timer (the benchmarks' build).
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

LINE = re.compile(r"^@(\d+\.\d+) (\d+\.\d+) (.*)$")
SHUTTER = re.compile(r"^EdsSendCommand\([^,]*, 0x0000000(0|4)")


def journal(path):
    """[(start, end, text)] of the clocked journal file."""
    rows = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if m:
                rows.append((float(m.group(1)), float(m.group(2)), m.group(3)))
    return rows


def camera_intervals(rows):
    """(shutter, download) in ms: the camera's own intervals of one capture."""
    shutter = download = 0.0
    pressed = None
    for start, end, text in rows:
        if pressed is None and SHUTTER.match(text):
            pressed = start
        elif pressed is not None and text.startswith("->ObjectEvent("):
            shutter += start - pressed
            pressed = None
        elif text.startswith("EdsDownload("):
            download += end - start
    return shutter, download


def phases(rows, entered, left):
    """The parts of own: start-up, SDK start, to the shutter, after the picture, leaving."""
    init = next((r for r in rows if r[2].startswith("EdsInitializeSDK(")), rows[0])
    shutter = next((r for r in rows if SHUTTER.match(r[2])), None)
    event = next((r for r in rows if r[2].startswith("->ObjectEvent(")), None)
    if shutter is None or event is None:
        sys.exit("no shutter command or picture event in the journal")
    _, download = camera_intervals(rows)
    in_calls = sum(end - start for start, end, text in rows
                   if not text.startswith(("->", "EdsDownload(")))
    return (rows[0][0] - entered, init[1] - init[0], shutter[0] - init[1],
            rows[-1][1] - event[0] - download, left - rows[-1][1], in_calls)


def one_capture(module):
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "journal.txt")
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   QT_QPA_PLATFORM="offscreen", EDSDK_SIM_JOURNAL=log,
                   EDSDK_SIM_JOURNAL_CLOCK="1")
        env.pop("DISPLAY", None)
        picture = os.path.join(tmp, "pic.jpg")
        out = subprocess.run([os.path.join(module, "capture_timer"),
                              os.path.join(module, "vxPlugin_CanonEOS.so"), "1",
                              f"File={picture}\\tAuto=1"],
                             env=env, capture_output=True, text=True, timeout=60)
        fields = out.stdout.split()
        if out.returncode != 0 or len(fields) != 3 or fields[2] != "0":
            sys.exit(f"capture failed: {out.stdout!r} {out.stderr!r}")
        entered, left = float(fields[0]), float(fields[1])
        rows = journal(log)
    if not rows:
        sys.exit("the stand-in's journal is empty")
    shutter, download = camera_intervals(rows)
    inside = left - entered
    own = inside - shutter - download
    return (inside, rows[0][0] - entered, shutter, download, own) + phases(rows, entered, left)


def main():
    module = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    one_capture(module)  # warm the file cache
    rows = [one_capture(module) for _ in range(runs)]
    medians = [statistics.median(c) for c in zip(*rows)]
    inside, startup, shutter, download, own = medians[:5]
    shares = [100 * r[4] / r[0] for r in rows]
    print(f"runs {runs} (fresh processes), medians in ms")
    print(f"inside {inside:.1f}  start-up {startup:.1f}  shutter {shutter:.1f}  "
          f"download {download:.1f}  own {own:.1f}")
    print(f"own share {statistics.median(shares):.1f} % of the time inside Dll_ParamsW "
          f"(range {min(shares):.1f}-{max(shares):.1f} %); goal 10 %")
    print(f"start-up to the first SDK call {startup:.1f} ms; goal 10 ms")
    print("own by phase: start-up {:.1f}, EdsInitializeSDK {:.1f}, to the shutter {:.1f}, "
          "after the picture {:.1f}, leaving {:.1f}".format(*medians[5:10]))
    sdk_start = [100 * (r[4] - r[6]) / r[0] for r in rows]
    print(f"own less the SDK's own start (EdsInitializeSDK, the camera library starting): "
          f"{statistics.median(sdk_start):.1f} % of inside")
    in_calls = medians[10]
    outside = [100 * (r[4] - r[10]) / r[0] for r in rows]
    print(f"of own, inside the stand-in's other calls (its start, live-view frames, ...): "
          f"{in_calls:.1f}; own less those {statistics.median(outside):.1f} % of inside")


if __name__ == "__main__":
    main()
