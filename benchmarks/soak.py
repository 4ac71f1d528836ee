#!/usr/bin/env python3
"""A long run of one vxhost process: N captures, then M minutes of live view.

The captures are `1 'File=...\\tAuto=1'`; the live view is M captures of one
minute each without the automatic release (`Timeout=60`: the dialog shows live
view until its time is up and ends as Cancel, -1). Live view needs a person's
display, so that part runs on an Xvfb display of its own with the xcb
platform; with M = 0 everything runs offscreen.

Sampled every few seconds and after each answer: resident memory (VmRSS),
threads, open descriptors of the process, and after each answer the live SDK
objects the stand-in reports as the SDK closes (its journal, EdsTerminateSDK).
Prints the samples at a few marks and the growth from the warm state (after
the second capture), and draws the samples into a PNG (matplotlib).

Usage: soak.py [--module build/bin] [--captures 1000] [--live-minutes 0]
               [--plot soak.png]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

LIVE = re.compile(r"EdsTerminateSDK\(\) -> \S+ => \[live ([^\]]*)\]")


def proc_sample(pid):
    """(RSS kB, threads, descriptors) of a running process, or None."""
    try:
        rss = threads = 0
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    rss = int(line.split()[1])
                elif line.startswith("Threads:"):
                    threads = int(line.split()[1])
        return rss, threads, len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return None


def live_objects(summary):
    """The number of live objects in the stand-in's summary ("none", "item 2, stream 1")."""
    return sum(int(n) for n in re.findall(r"\d+", summary)) if summary != "none" else 0


class JournalTail:
    """The live-object count of the latest EdsTerminateSDK line of a growing journal."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, ""

    def latest(self):
        found = None
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                text = self.rest + f.read()
                self.offset = f.tell()
        except OSError:
            return None
        lines = text.split("\n")
        self.rest = lines.pop()
        for line in lines:
            m = LIVE.search(line)
            if m:
                found = live_objects(m.group(1))
        return found


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def commands(tmp, captures, live_minutes):
    args = []
    for i in range(captures):
        args += ["1", f"File={os.path.join(tmp, f'pic{i % 2}.jpg')}\\tAuto=1"]
    for _ in range(live_minutes):
        args += ["1", f"File={os.path.join(tmp, 'live.jpg')}\\tTimeout=60"]
    # One capture more, not reported: after the last answer the process ends
    # and its memory goes, so the answer before it is the last one sampled.
    args += ["1", f"File={os.path.join(tmp, 'last.jpg')}\\tAuto=1"]
    return args


def run(module, captures, live_minutes, every):
    samples = []  # (seconds, rss, threads, fds, live objects or None, answers so far)
    answers = []
    with tempfile.TemporaryDirectory() as tmp:
        journal = os.path.join(tmp, "journal.txt")
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   EDSDK_SIM_JOURNAL=journal)
        xvfb = None
        if live_minutes:
            xvfb, display = start_xvfb()
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        else:
            env.pop("DISPLAY", None)
            env["QT_QPA_PLATFORM"] = "offscreen"
        tail = JournalTail(journal)
        start = time.monotonic()
        host = subprocess.Popen([os.path.join(module, "vxhost")] +
                                commands(tmp, captures, live_minutes),
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        lock = threading.Lock()
        done = threading.Event()

        def sample(live):
            s = proc_sample(host.pid)
            if s:
                with lock:
                    samples.append((time.monotonic() - start, *s, live, len(answers)))

        def timed():
            while not done.wait(every):
                sample(None)

        sampler = threading.Thread(target=timed, daemon=True)
        sampler.start()
        try:
            for line in host.stdout:
                answers.append(line.split("\t", 1)[0])
                sample(tail.latest())
        finally:
            done.set()
            sampler.join()
            host.wait()
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
    return samples, answers, time.monotonic() - start


def report(samples, answers, captures, live_minutes, seconds):
    samples = counted(samples, captures, live_minutes)
    taken = sum(1 for a in answers[:captures] if a == "0")
    ended = len(answers[captures:captures + live_minutes])
    print(f"{len(answers)} answers in {seconds / 60:.1f} min: {taken} of {captures} captures "
          f"took a picture, {ended} of {live_minutes} live-view minutes ended")
    after = {}
    for s in samples:
        if s[4] is not None:
            after[s[5]] = s
    marks = sorted({n for n in (1, 2, 10, 100, captures, captures + live_minutes)
                    if n in after})
    print("| after answer | minutes | RSS (kB) | threads | descriptors | live SDK objects |")
    print("|---|---|---|---|---|---|")
    for n in marks:
        t, rss, threads, fds, live, _ = after[n]
        print(f"| {n} | {t / 60:.1f} | {rss} | {threads} | {fds} | {live} |")
    if 2 in after and marks:
        last = after[marks[-1]]
        print(f"from the second answer to the last: RSS {last[1] - after[2][1]:+d} kB, "
              f"threads {last[2] - after[2][2]:+d}, descriptors {last[3] - after[2][3]:+d}; "
              f"largest RSS seen {max(s[1] for s in samples)} kB")


def counted(samples, captures, live_minutes):
    """The samples up to the last counted answer (not those of the closing capture)."""
    return [s for s in samples if s[5] <= captures + live_minutes]


def plot(samples, path, captures, live_minutes):
    samples = counted(samples, captures, live_minutes)
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("no plot: python3-matplotlib is not installed (scripts/install-deps.sh --tests)")
        return
    minutes = [s[0] / 60 for s in samples]
    figure, axes = plt.subplots(4, 1, sharex=True, figsize=(8, 9))
    series = [("RSS (MB)", [s[1] / 1024 for s in samples]), ("threads", [s[2] for s in samples]),
              ("descriptors", [s[3] for s in samples])]
    for axis, (label, values) in zip(axes, series):
        axis.plot(minutes, values, linewidth=0.8)
        axis.set_ylabel(label)
    live = [(s[0] / 60, s[4]) for s in samples if s[4] is not None]
    axes[3].plot([t for t, _ in live], [n for _, n in live], ".", markersize=2)
    axes[3].set_ylabel("live SDK objects")
    axes[3].set_xlabel("minutes")
    ends = [s[0] / 60 for s in samples if s[5] == captures and s[4] is not None]
    for axis in axes:
        if ends:
            axis.axvline(ends[0], color="grey", linestyle=":", linewidth=0.8)
    figure.suptitle("vxhost: captures, then live view (dotted: last capture)")
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    print(f"plot: {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--module", default="build/bin")
    parser.add_argument("--captures", type=int, default=1000)
    parser.add_argument("--live-minutes", type=int, default=0)
    parser.add_argument("--plot", default="soak.png")
    parser.add_argument("--every", type=float, default=5.0, help="seconds between samples")
    args = parser.parse_args()
    samples, answers, seconds = run(args.module, args.captures, args.live_minutes, args.every)
    report(samples, answers, args.captures, args.live_minutes, seconds)
    plot(samples, args.plot, args.captures, args.live_minutes)


if __name__ == "__main__":
    main()
