#!/usr/bin/env python3
"""Resident memory over many captures in one vxhost process.

Runs `vxhost 1 'File=...\\tAuto=1'` CAPTURES times in one process against the
stand-in and reads the process's VmRSS after each answer; does that RUNS
times (fresh processes). The goal: from the warm state after the second
capture to the last, the resident memory grows by less than 1 MB (1024 kB), in
every run.

Usage: capture_memory.py [MODULE_FOLDER] [CAPTURES] [RUNS]   (default build/bin, 100, 1)
"""
import os
import subprocess
import sys
import tempfile

GOAL_KB = 1024


def rss_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(module, captures):
    """VmRSS in kB after each capture of one process."""
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   QT_QPA_PLATFORM="offscreen")
        env.pop("DISPLAY", None)
        args = [os.path.join(module, "vxhost")]
        # One capture more than counted: after the last answer the process
        # ends and its memory goes, so that one is not sampled.
        for i in range(captures + 1):
            args += ["1", f"File={os.path.join(tmp, f'pic{i % 2}.jpg')}\\tAuto=1"]
        host = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, text=True)
        rss = []
        for line in host.stdout:
            if not line.startswith("0\t"):
                sys.exit(f"capture {len(rss) + 1} failed: {line!r}")
            if len(rss) < captures:
                rss.append(rss_kb(host.pid))
        host.wait()
    if len(rss) != captures:
        sys.exit(f"only {len(rss)} of {captures} captures answered")
    return rss


def main():
    module = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    captures = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    marks = sorted({n for n in (1, 2, 3, 5, 10, 20, 50, captures) if n <= captures})
    met = 0
    for run in range(1, runs + 1):
        rss = one_run(module, captures)
        warm = rss[min(1, captures - 1)]
        growth = rss[-1] - warm
        met += growth < GOAL_KB
        print(f"run {run}: RSS after capture " +
              ", ".join(f"{n}: {rss[n - 1]} kB" for n in marks) +
              f"; from the second {growth:+d} kB, largest step after it "
              f"{max((b - a for a, b in zip(rss[1:], rss[2:])), default=0):+d} kB")
    print(f"goal (< {GOAL_KB} kB from the second capture to the last) met in {met} of {runs} runs")


if __name__ == "__main__":
    main()
