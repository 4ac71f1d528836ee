#!/usr/bin/env python3
"""Live view through the real driver: the virtual EOS body, Debian's libgphoto2, our camera library.

Three clients take live-view frames from a `vxeosbody` of their own (frames of
the same size, a moving bar), interleaved round by round, each pinned with
taskset to the client cores while the body runs on cores of its own:

- `gphoto2`: the driver's own client, `gphoto2 --capture-movie=N` (fetches
  frames one after another and writes them to a file);
- `library`: a bare loop through the camera library (`bin-camera/`): per frame
  a memory stream, an evf image, `EdsDownloadEvfImage`, the length, both
  released, as the camera component does, as fast as frames come (no decode,
  as the peer does none);
- `dialog`: the plug-in's capture dialog (`vxhost 1 'Timeout=S'`, no automatic
  release) on an Xvfb display of its own with the xcb platform: frames from
  the body to the screen at the dialog's own cadence (its live-view timer
  ticks every 100 ms).

Frames are counted from the body's journal (`frame N` lines), each stamped
when it appears there (the journal is polled every millisecond); the rate is
(frames - 1) / (last - first stamp). CPU is the client process's user+system
time per frame over its whole life (connect included).

The camera library's own cost per frame is measured apart with callgrind
(instruction counts, so the machine's load does not change them), on one
dialog run: collection is on only inside the library's exports (`Eds*`) and
off again inside the driver's camera calls (`gp_camera_*`), and on inside the
live-view decoder (`vx::LiveViewDecoder::Decode`). The library's own
instructions in `EdsDownloadEvfImage` (copies, journal, lock and handle
bookkeeping, less the driver's fetch) and in all its exports over the run
(connect included) are set against the decode's. Instructions are not time:
a copy that misses the caches costs more per instruction than the decode, and
time spent waiting for the library's lock is not an instruction.

Usage: real_driver_live_view.py BUILD [--rounds 5] [--frames 300]
           [--seconds 10] [--size 960x640] [--cpus 2,3] [--body-cpus 4,5]
           [--no-callgrind]
"""
import argparse
import ctypes
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from soak import start_xvfb  # noqa: E402

FRAME = re.compile(r"^frame (\d+) (\d+)x(\d+) (\d+)$")
LISTENING = re.compile(r"^listening on 127\.0\.0\.1:(\d+)$")
NOT_READY = 0xA102


class Body:
    """A vxeosbody on a free port, its frames of the given size, its journal in DIR."""

    def __init__(self, build, folder, size, cpus):
        self.folder = folder
        self.journal = os.path.join(folder, "body-journal.txt")
        card = os.path.join(folder, "card")
        os.makedirs(card, exist_ok=True)
        scenario = os.path.join(folder, "scenario.json")
        with open(scenario, "w", encoding="ascii") as f:
            f.write('{"liveview": {"width": %d, "height": %d}}' % size)
        self.process = subprocess.Popen(
            ["taskset", "-c", cpus, os.path.join(build, "bin", "vxeosbody"), "--port", "0",
             "--card", card, "--scenario", scenario, "--journal", self.journal],
            stdout=subprocess.PIPE, text=True)
        match = LISTENING.match(self.process.stdout.readline().strip())
        if not match:
            self.stop()
            sys.exit("vxeosbody did not start")
        self.port = int(match.group(1))

    def port_path(self):
        return "ptpip:127.0.0.1:%d:%d" % (self.port, self.port)

    def camera(self):
        return "Canon EOS (WLAN)@" + self.port_path()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class FrameClock:
    """Stamps each `frame` line of a growing journal as it appears."""

    def __init__(self, path):
        self.path, self.stamps, self.sizes = path, [], set()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        offset, rest = 0, ""
        while True:
            finished = self.done.is_set()
            try:
                with open(self.path, encoding="ascii", errors="replace") as f:
                    f.seek(offset)
                    chunk = f.read()
                    offset = f.tell()
            except OSError:
                chunk = ""
            now = time.monotonic()
            lines = (rest + chunk).split("\n")
            rest = lines.pop()
            for line in lines:
                m = FRAME.match(line)
                if m:
                    self.stamps.append(now)
                    self.sizes.add((int(m.group(2)), int(m.group(3))))
            if finished:
                return
            time.sleep(0.001)

    def stop(self):
        self.done.set()
        self.thread.join()

    def rate(self):
        if len(self.stamps) < 2 or self.stamps[-1] == self.stamps[0]:
            return 0.0
        return (len(self.stamps) - 1) / (self.stamps[-1] - self.stamps[0])


def fresh_env(folder, body, extra=None):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               EDSDK_GP2_CAMERA=body.camera(), LANG="C.UTF-8")
    env.pop("EDSDK_GP2_JOURNAL", None)
    env.update(extra or {})
    return env


def timed_run(args, env, cwd):
    """Runs a client to its end; its user+system CPU seconds."""
    process = subprocess.Popen(args, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return usage.ru_utime + usage.ru_stime


def client_args(name, build, body, options, folder):
    if name == "gphoto2":
        return ["gphoto2", "--camera", "Canon EOS (WLAN)", "--port", body.port_path(),
                "--capture-movie=%d" % options.frames]
    if name == "library":
        return [sys.executable, os.path.abspath(__file__), "--loop",
                os.path.join(build, "bin-camera"), str(options.frames)]
    text = "File=%s\tTimeout=%d" % (os.path.join(folder, "picture.jpg"), options.seconds)
    return [os.path.join(build, "bin-camera", "vxhost"), "--quiet", "1", text]


def run_client(name, build, options, display):
    """One client against a body of its own: (frames, frames/s, CPU ms a frame)."""
    with tempfile.TemporaryDirectory(prefix="rdlv-") as folder:
        body = Body(build, folder, options.size, options.body_cpus)
        extra = {"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"} if name == "dialog" else None
        env = fresh_env(folder, body, extra)
        clock = FrameClock(body.journal)
        cpu = timed_run(["taskset", "-c", options.cpus] + client_args(name, build, body, options,
                                                                      folder), env, folder)
        clock.stop()
        body.stop()
        if clock.sizes and clock.sizes != {options.size}:
            sys.exit("frames of another size: %s" % clock.sizes)
        frames = len(clock.stamps)
        return frames, clock.rate(), cpu * 1e3 / frames if frames else 0.0


def library_loop(module, frames):
    """The bare live-view loop through the camera library, in this process."""
    lib = ctypes.CDLL(os.path.join(module, "Canon_EOS_SDK_redist", "EDSDK.DLL"))
    ref, u32 = ctypes.c_void_p, ctypes.c_uint32
    out = ctypes.POINTER(ref)
    lib.EdsGetCameraList.argtypes = [out]
    lib.EdsGetChildAtIndex.argtypes = [ref, ctypes.c_int32, out]
    lib.EdsOpenSession.argtypes = lib.EdsCloseSession.argtypes = lib.EdsRelease.argtypes = [ref]
    lib.EdsSetPropertyData.argtypes = [ref, u32, ctypes.c_int32, u32, ctypes.c_void_p]
    lib.EdsCreateMemoryStream.argtypes = [ctypes.c_uint64, out]
    lib.EdsCreateEvfImageRef.argtypes = [ref, out]
    lib.EdsDownloadEvfImage.argtypes = [ref, ref]
    lib.EdsGetLength.argtypes = [ref, ctypes.POINTER(ctypes.c_uint64)]
    for fn in ("EdsInitializeSDK", "EdsGetCameraList", "EdsGetChildAtIndex", "EdsOpenSession",
               "EdsSetPropertyData", "EdsDownloadEvfImage"):
        getattr(lib, fn).restype = u32

    def check(result, what):
        if result != 0:
            sys.exit("%s -> 0x%X" % (what, result))

    check(lib.EdsInitializeSDK(), "EdsInitializeSDK")
    cameras, camera = ref(), ref()
    check(lib.EdsGetCameraList(ctypes.byref(cameras)), "EdsGetCameraList")
    check(lib.EdsGetChildAtIndex(cameras, 0, ctypes.byref(camera)), "EdsGetChildAtIndex")
    check(lib.EdsOpenSession(camera), "EdsOpenSession")
    for prop, value in ((0x501, 1), (0x500, 2)):  # live view on, to the computer
        word = u32(value)
        check(lib.EdsSetPropertyData(camera, prop, 0, 4, ctypes.byref(word)), "EdsSetPropertyData")
    got, tries, length = 0, 0, ctypes.c_uint64()
    while got < frames and tries < frames * 10:
        stream, image = ref(), ref()
        lib.EdsCreateMemoryStream(0, ctypes.byref(stream))
        lib.EdsCreateEvfImageRef(stream, ctypes.byref(image))
        result = lib.EdsDownloadEvfImage(camera, image)
        if result == 0:
            lib.EdsGetLength(stream, ctypes.byref(length))
            got += 1
        elif result != NOT_READY:
            sys.exit("EdsDownloadEvfImage -> 0x%X" % result)
        lib.EdsRelease(image)
        lib.EdsRelease(stream)
        tries += 1
    lib.EdsCloseSession(camera)
    lib.EdsRelease(camera)
    lib.EdsRelease(cameras)
    lib.EdsTerminateSDK()


def inclusive_costs(callgrind_out):
    """Inclusive collected instructions by function name, and the program total."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100",
                           callgrind_out], capture_output=True, text=True, check=True).stdout
    costs, total = {}, 0
    for line in text.splitlines():
        m = re.match(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*)$", line)
        if not m:
            continue
        value = int(m.group(1).replace(",", ""))
        name = m.group(2)
        if name.startswith("PROGRAM TOTALS"):
            total = value
            continue
        name = re.sub(r"\s+\[[^\]]*\]$", "", name).split(":", 1)[-1]
        costs[name] = max(costs.get(name, 0), value)
    return costs, total


def callgrind_dialog(build, options, display):
    """One dialog run under callgrind: (frames, library's own in EdsDownloadEvfImage,
    library's own in all exports, decode) in instructions over the run."""
    with tempfile.TemporaryDirectory(prefix="rdlv-cg-") as folder:
        body = Body(build, folder, options.size, options.body_cpus)
        env = fresh_env(folder, body, {"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"})
        out = os.path.join(folder, "callgrind.out")
        args = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                "--collect-atstart=no", "--toggle-collect=Eds*", "--toggle-collect=gp_camera_*",
                "--toggle-collect=vx::LiveViewDecoder::Decode*"]
        args += client_args("dialog", build, body, options, folder)
        clock = FrameClock(body.journal)
        subprocess.run(["taskset", "-c", options.cpus] + args, env=env, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        clock.stop()
        body.stop()
        costs, total = inclusive_costs(out)
    decode = sum(v for k, v in costs.items() if k.startswith("vx::LiveViewDecoder::Decode"))
    download = costs.get("EdsDownloadEvfImage", 0)
    return len(clock.stamps), download, total - decode, decode


def parse_size(text):
    width, height = text.lower().split("x")
    return int(width), int(height)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--loop":
        library_loop(sys.argv[2], int(sys.argv[3]))
        return
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=300, help="frames of gphoto2 and the loop")
    parser.add_argument("--seconds", type=int, default=10, help="the dialog's live view")
    parser.add_argument("--size", type=parse_size, default=(960, 640))
    parser.add_argument("--cpus", default="2,3", help="cores of the clients")
    parser.add_argument("--body-cpus", default="4,5", help="cores of the body")
    parser.add_argument("--no-callgrind", action="store_true")
    options = parser.parse_args()
    options.build = os.path.abspath(options.build)

    xvfb, display = start_xvfb()
    try:
        print("load average before: %.1f %.1f %.1f" % os.getloadavg(), flush=True)
        names = ["gphoto2", "library", "dialog"]
        results = {name: [] for name in names}
        for round_ in range(options.rounds):
            order = names[round_ % 3:] + names[:round_ % 3]
            for name in order:
                results[name].append(run_client(name, options.build, options, display))
                frames, rate, cpu = results[name][-1]
                print("round %d %-8s %5d frames %7.1f frames/s %6.2f ms CPU a frame"
                      % (round_ + 1, name, frames, rate, cpu), flush=True)
        print("load average after: %.1f %.1f %.1f" % os.getloadavg())
        size = "%dx%d" % options.size
        print("\n| client (%s) | frames/s (median, range) | CPU ms a frame (median) |" % size)
        print("|---|---|---|")
        for name in names:
            rates = [r for _, r, _ in results[name]]
            cpus = [c for _, _, c in results[name]]
            print("| %s | %.1f (%.1f-%.1f) | %.2f |" % (name, statistics.median(rates), min(rates),
                                                         max(rates), statistics.median(cpus)))
        peer = statistics.median(r for _, r, _ in results["gphoto2"])
        loop = statistics.median(r for _, r, _ in results["library"])
        print("\nlibrary loop / gphoto2 frame rate: %.2fx" % (loop / peer if peer else 0))
        if options.no_callgrind:
            return
        frames, download, exports, decode = callgrind_dialog(options.build, options, display)
        if not frames or not decode:
            sys.exit("the callgrind run showed no frames")
        print("\ncallgrind, one dialog run, %d frames:" % frames)
        print("| per frame | instructions | against the decode |")
        print("|---|---|---|")
        print("| decode (vx::LiveViewDecoder::Decode) | %d | 1 |" % (decode / frames))
        print("| library's own in EdsDownloadEvfImage | %d | %.1f %% |"
              % (download / frames, 100.0 * download / decode))
        print("| library's own in all exports (connect included) | %d | %.1f %% |"
              % (exports / frames, 100.0 * exports / decode))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
