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
- `before` (with `--before DIR`): the same bare loop through the camera
  library of another build folder (`DIR/bin-camera/`), for a comparison of two
  versions of the library in one run;
- `dialog`: the plug-in's capture dialog (`vxhost 1 'Timeout=S'`, no automatic
  release) on an Xvfb display of its own with the xcb platform: frames from
  the body to the screen at the dialog's own cadence (its live-view timer
  ticks every 100 ms).

Frames are counted from the body's journal (`frame N` lines), each stamped
when it appears there (the journal is polled every millisecond), together with
the client's CPU time so far (user+system of all its threads, from
/proc/PID/stat, in clock ticks of 10 ms). Rates and CPU are taken in the
steady state: from the first tenth of the frames to the last frame seen while
the client lived, so neither start-up nor connect counts.

The camera library's own CPU a frame is estimated as the bare loop's CPU a
frame less gphoto2's: both fetch the same frames from the same body through
the same driver (`gp_camera_capture_preview`), so what is left is the
library's work around it (the copies of the frame, the lock, handles, the
journal's bookkeeping, its event thread asking the body for events every
20 ms) plus the loop's own Python calls; gphoto2's writing of each frame to
its file is on the other side and makes the estimate smaller by that much. It
is set against libjpeg-turbo's fastest decode of the same frame (`tjbench
-fastdct -fastupsample`, the floor of the frame-to-screen benchmark). Not
measured: time spent waiting for the library's lock (it is not CPU).

Usage: real_driver_live_view.py BUILD [--rounds 5] [--frames 1000]
           [--seconds 10] [--size 960x640] [--cpus 2,3] [--body-cpus 4,5]
           [--before OTHER_BUILD]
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


def process_cpu(pid):
    """User+system seconds of a process and its threads so far (None once gone)."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


class FrameClock:
    """Stamps each `frame` line of a growing journal as it appears, with the
    CPU time the client process has used by then."""

    def __init__(self, path):
        self.path, self.stamps, self.cpu, self.sizes = path, [], [], set()
        self.pid = None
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
            frames = [FRAME.match(line) for line in lines]
            frames = [m for m in frames if m]
            if frames:
                cpu = process_cpu(self.pid) if self.pid and not finished else None
                for m in frames:
                    self.stamps.append(now)
                    self.cpu.append(cpu)
                    self.sizes.add((int(m.group(2)), int(m.group(3))))
            if finished:
                return
            time.sleep(0.001)

    def stop(self):
        self.done.set()
        self.thread.join()

    def steady(self):
        """Frames a second and the client's CPU ms a frame between the first
        tenth of the frames and the last frame the client was seen alive for."""
        known = [i for i, cpu in enumerate(self.cpu) if cpu is not None]
        if len(known) < 10:
            return 0.0, 0.0
        first, last = known[len(known) // 10], known[-1]
        frames, wall = last - first, self.stamps[last] - self.stamps[first]
        if frames <= 0 or wall <= 0:
            return 0.0, 0.0
        return frames / wall, (self.cpu[last] - self.cpu[first]) * 1e3 / frames


def fresh_env(folder, body, extra=None):
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               EDSDK_GP2_CAMERA=body.camera(), LANG="C.UTF-8")
    env.pop("EDSDK_GP2_JOURNAL", None)
    env.update(extra or {})
    return env


def client_args(name, build, body, options, folder):
    if name == "gphoto2":
        return ["gphoto2", "--camera", "Canon EOS (WLAN)", "--port", body.port_path(),
                "--capture-movie=%d" % options.frames]
    if name in ("library", "before"):
        library = options.before if name == "before" else build
        return [sys.executable, os.path.abspath(__file__), "--loop",
                os.path.join(library, "bin-camera"), str(options.frames)]
    text = "File=%s\tTimeout=%d" % (os.path.join(folder, "picture.jpg"), options.seconds)
    return [os.path.join(build, "bin-camera", "vxhost"), "--quiet", "1", text]


def run_client(name, build, options, display, keep=None):
    """One client against a body of its own: (frames, frames/s, CPU ms a frame)
    in the steady state; with keep, the first frame is copied there."""
    with tempfile.TemporaryDirectory(prefix="rdlv-") as folder:
        body = Body(build, folder, options.size, options.body_cpus)
        extra = {"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"} if name == "dialog" else None
        env = fresh_env(folder, body, extra)
        clock = FrameClock(body.journal)
        process = subprocess.Popen(
            ["taskset", "-c", options.cpus] + client_args(name, build, body, options, folder),
            env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        clock.pid = process.pid  # taskset runs the client in its own process
        process.wait()
        clock.stop()
        body.stop()
        if clock.sizes and clock.sizes != {options.size}:
            sys.exit("frames of another size: %s" % clock.sizes)
        if keep is not None and name == "gphoto2":
            keep.append(first_frame(folder))
        return (len(clock.stamps),) + clock.steady()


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


def first_frame(folder):
    """The first JPEG of gphoto2's movie file (frames one after another)."""
    with open(os.path.join(folder, "movie.mjpg"), "rb") as f:
        data = f.read()
    end = data.find(b"\xff\xd9")
    return data[:end + 2] if data.startswith(b"\xff\xd8") and end > 0 else None


def fastest_decode_ms(frame, cpus):
    """libjpeg-turbo's fastest decode of the frame (tjbench -fastdct -fastupsample), ms."""
    with tempfile.TemporaryDirectory(prefix="rdlv-tj-") as folder:
        path = os.path.join(folder, "frame.jpg")
        with open(path, "wb") as f:
            f.write(frame)
        text = subprocess.run(["taskset", "-c", cpus, "tjbench", path, "-fastdct",
                               "-fastupsample", "-benchtime", "2", "-warmup", "1"],
                              capture_output=True, text=True, check=True, cwd=folder).stdout
    m = re.search(r"Decompress\s+--> Frame rate:\s+([\d.]+) fps", text)
    if not m:
        sys.exit("tjbench gave no frame rate:\n" + text)
    return 1e3 / float(m.group(1))


def parse_size(text):
    width, height = text.lower().split("x")
    return int(width), int(height)


def median_of(results, index):
    return statistics.median(result[index] for result in results)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--loop":
        library_loop(sys.argv[2], int(sys.argv[3]))
        return
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=1000, help="frames of gphoto2 and the loop")
    parser.add_argument("--seconds", type=int, default=10, help="the dialog's live view")
    parser.add_argument("--size", type=parse_size, default=(960, 640))
    parser.add_argument("--cpus", default="2,3", help="cores of the clients")
    parser.add_argument("--body-cpus", default="4,5", help="cores of the body")
    parser.add_argument("--before", help="a build folder whose camera library is looped too")
    options = parser.parse_args()
    options.build = os.path.abspath(options.build)
    if options.before:
        options.before = os.path.abspath(options.before)

    xvfb, display = start_xvfb()
    try:
        print("load average before: %.1f %.1f %.1f" % os.getloadavg(), flush=True)
        names = ["gphoto2", "library"] + (["before"] if options.before else []) + ["dialog"]
        results = {name: [] for name in names}
        frames = []
        for round_ in range(options.rounds):
            turn = round_ % len(names)
            for name in names[turn:] + names[:turn]:
                results[name].append(run_client(name, options.build, options, display, frames))
                print("round %d %-8s %5d frames %7.1f frames/s %6.3f ms CPU a frame"
                      % ((round_ + 1, name) + results[name][-1]), flush=True)
        decode = statistics.median(fastest_decode_ms(frame, options.cpus)
                                   for frame in frames if frame)
        print("load average after: %.1f %.1f %.1f" % os.getloadavg())
        print("\n| client (%dx%d) | frames/s (median, range) | CPU ms a frame (median) |"
              % options.size)
        print("|---|---|---|")
        for name in names:
            rates = [r for _, r, _ in results[name]]
            print("| %s | %.1f (%.1f-%.1f) | %.3f |" % (name, statistics.median(rates), min(rates),
                                                         max(rates), median_of(results[name], 2)))
        peer, loop = median_of(results["gphoto2"], 1), median_of(results["library"], 1)
        extra = median_of(results["library"], 2) - median_of(results["gphoto2"], 2)
        print("\nlibrary loop / gphoto2 frame rate: %.2fx" % (loop / peer if peer else 0))
        print("fastest decode of the frame (tjbench -fastdct -fastupsample): %.3f ms" % decode)
        print("library loop's CPU a frame less gphoto2's: %.3f ms = %.1f %% of the decode"
              % (extra, 100.0 * extra / decode))
        if options.before:
            before = median_of(results["before"], 1)
            extra = median_of(results["before"], 2) - median_of(results["gphoto2"], 2)
            print("before: loop / gphoto2 frame rate %.2fx, CPU a frame less gphoto2's %.3f ms"
                  " = %.1f %% of the decode" % (before / peer if peer else 0, extra,
                                                100.0 * extra / decode))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
