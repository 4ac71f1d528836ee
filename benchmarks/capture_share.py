#!/usr/bin/env python3
"""The plug-in's own share of a headless capture through vxhost.

Runs `vxhost 1 'File=...\\tAuto=1'` against the stand-in with the diagnostic
log on, a few times, and reads the log's time stamps (mm:ss:zzz):

  span        first stamp (ConnectToCamera) to the last (DisconnectFromCamera)
  camera      TakePicture to the camera's picture-ready event: the stand-in's
              shutter and picture, which the plug-in only waits for
  first frame FormShow to TakePicture: live view started, the first frame
              shown and the automatic release queued
  own         span less camera: the plug-in's work between connect and disconnect

and prints them with the wall and CPU time of the whole host process (start,
Qt, loading the plug-in and the stand-in included), medians over the runs.

Usage: capture_share.py [MODULE_FOLDER] [RUNS]   (default build/bin, 9)
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

STAMP = re.compile(r"^\S+ \S+ (\w[^:]*): (\d\d):(\d\d):(\d\d\d)$")


def stamps(log_text):
    """Label -> milliseconds of the first line with that label and a stamp."""
    found = {}
    for line in log_text.splitlines():
        m = STAMP.match(line.strip())
        if m:
            ms = (int(m.group(2)) * 60 + int(m.group(3))) * 1000 + int(m.group(4))
            found.setdefault(m.group(1), ms)
    return found


def one_capture(module):
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "bin")
        shutil.copytree(module, folder, symlinks=True)
        open(os.path.join(folder, "eoslog.txt"), "w").close()
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   QT_QPA_PLATFORM="offscreen")
        env.pop("DISPLAY", None)
        picture = os.path.join(tmp, "pic.jpg")
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        out = subprocess.run([os.path.join(folder, "vxhost"), "1", f"File={picture}\\tAuto=1"],
                             env=env, capture_output=True, text=True, timeout=60)
        wall = (time.monotonic() - start) * 1000
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000
        if not out.stdout.startswith("0\t"):
            sys.exit(f"capture failed: {out.stdout!r} {out.stderr!r}")
        with open(os.path.join(folder, "eoslog.txt"), encoding="utf-8") as f:
            s = stamps(f.read())
    span = s["CloseCamera"] - s["ConnectToCamera"]
    camera = s["CamRemoteRemoteEvent"] - s["TakePicture"]
    first = s["TakePicture"] - s["FormShow"]
    return wall, cpu, span, camera, first


def main():
    module = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    one_capture(module)  # warm the file cache
    rows = [one_capture(module) for _ in range(runs)]
    wall, cpu, span, camera, first = (statistics.median(c) for c in zip(*rows))
    own = span - camera
    print(f"runs {runs}, medians in ms")
    print(f"wall {wall:.0f}  CPU {cpu:.0f}  span {span:.0f}  camera {camera:.0f}  first frame {first:.0f}")
    print(f"plug-in's own work {own:.0f} ms = {100 * own / wall:.1f} % of the wall time")


if __name__ == "__main__":
    main()
