#!/usr/bin/env python3
"""vxlayout's time against the number of objects in a layout.

Writes plain layouts of N small shapes (rectangles in a grid on one card) for
each N given, runs `vxlayout FILE OUT.png` on them in interleaved rounds and
prints the median wall time of each N and its ratio to the previous N. The
goal: ten times the objects in at most eleven times the time.

vxlayout runs with a 1 GiB stack limit: Qt draws sibling widgets by a
recursion one level deep per sibling, which overflows the default 8 MiB at
about 100,000 controls on one panel (a crash of its own, not a matter of time).

Usage: layout_scaling.py [VXLAYOUT] [ROUNDS] [N ...]
       (default build/bin/vxlayout, 5, 1000 10000 100000)
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def write_layout(path, objects):
    side = 1
    while side * side < objects:
        side += 1
    lines = [f"typcsz\twid{side}\thei{side}"]
    for i in range(objects):
        lines.append(f"typshp\tknd0\tlft{i % side}\ttop{i // side}\twid1\thei1"
                     f"\tbcl{(i * 7919) % 16777216}\tpcl-1\tpsz0")
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


STACK_BYTES = 1 << 30


def large_stack():
    hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
    soft = STACK_BYTES if hard == resource.RLIM_INFINITY else min(STACK_BYTES, hard)
    resource.setrlimit(resource.RLIMIT_STACK, (soft, hard))


def run_once(vxlayout, layout, picture):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.monotonic()
    out = subprocess.run([vxlayout, layout, picture], env=env, capture_output=True, text=True,
                         timeout=3600, preexec_fn=large_stack)
    elapsed = time.monotonic() - start
    if out.returncode != 0:
        sys.exit(f"vxlayout failed on {layout} ({out.returncode}): {out.stderr.strip()}")
    return elapsed


def main():
    vxlayout = sys.argv[1] if len(sys.argv) > 1 else "build/bin/vxlayout"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    counts = [int(n) for n in sys.argv[3:]] or [1000, 10000, 100000]
    with tempfile.TemporaryDirectory() as tmp:
        layouts = {}
        for n in counts:
            layouts[n] = os.path.join(tmp, f"shapes{n}.vxl")
            write_layout(layouts[n], n)
        picture = os.path.join(tmp, "out.png")
        times = {n: [] for n in counts}
        for _ in range(rounds):
            for n in counts:
                times[n].append(run_once(vxlayout, layouts[n], picture))
    print(f"rounds {rounds}, medians of interleaved runs")
    print("| objects | wall (ms) | ratio to the previous | objects ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    previous = None
    for n in counts:
        median = statistics.median(times[n]) * 1000
        if previous is None:
            print(f"| {n} | {median:.0f} | | | | |")
        else:
            ratio, grow = median / previous[1], n / previous[0]
            goal = grow * 1.1
            met = "yes" if ratio <= goal else "no"
            print(f"| {n} | {median:.0f} | {ratio:.2f} | {grow:.0f} | {goal:.0f} | {met} |")
        previous = (n, median)


if __name__ == "__main__":
    main()
