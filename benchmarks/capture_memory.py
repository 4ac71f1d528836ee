#!/usr/bin/env python3
"""Resident memory over many captures in one vxhost process.

Runs `vxhost 1 'File=...\\tAuto=1'` N times in one process against the
stand-in and reads the process's VmRSS after each answer. Prints the RSS after
a few of the captures and the growth from the tenth (the caches, the fonts and
the allocator's arenas are warm by then) and from the first to the last.

Usage: capture_memory.py [MODULE_FOLDER] [CAPTURES]   (default build/bin, 100)
"""
import os
import subprocess
import sys
import tempfile


def rss_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    module = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    captures = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   QT_QPA_PLATFORM="offscreen")
        env.pop("DISPLAY", None)
        args = [os.path.join(module, "vxhost")]
        for i in range(captures):
            args += ["1", f"File={os.path.join(tmp, f'pic{i % 2}.jpg')}\\tAuto=1"]
        host = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, text=True)
        rss = []
        for line in host.stdout:
            if not line.startswith("0\t"):
                sys.exit(f"capture {len(rss) + 1} failed: {line!r}")
            rss.append(rss_kb(host.pid))
        host.wait()
    if len(rss) != captures:
        sys.exit(f"only {len(rss)} of {captures} captures answered")
    tenth = rss[min(9, captures - 1)]
    marks = sorted({n for n in (1, 2, 3, 5, 10, 20, 50, captures) if n <= captures})
    print("RSS after capture " + ", ".join(f"{n}: {rss[n - 1]} kB" for n in marks))
    print(f"growth from the tenth {rss[-1] - tenth} kB, from the first {rss[-1] - rss[0]} kB")


if __name__ == "__main__":
    main()
