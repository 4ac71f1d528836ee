#!/usr/bin/env python3
"""Ratios of frame_to_screen_benchmark's JSON output.

For each FrameToScreen/<W>x<H>/<case> the wall time (real_time) and the
process's CPU time (counter process_cpu_ms) per frame over those of
FastestDecode/<W>x<H> (libjpeg-turbo's fastest full-size decode, the floor),
and the wall ratio over AccurateDecode/<W>x<H> (its default decode) for
comparison, with the goal that applies: 1.0 where the picture
control is at most half the frame in both directions, 1.3 otherwise. Medians
are used when the run had repetitions.

Usage: frame_to_screen_ratios.py RESULT.json
"""
import collections
import json
import statistics
import sys


def times(benchmarks):
    """name -> (median wall, median CPU, counters of the first run)."""
    runs = collections.defaultdict(list)
    for b in benchmarks:
        if b.get("run_type", "iteration") == "iteration":
            name = b.get("run_name", b["name"]).removesuffix("/real_time")
            runs[name].append(b)
    return {name: (statistics.median(r["real_time"] for r in rs),
                   statistics.median(r["process_cpu_ms"] for r in rs), rs[0])
            for name, rs in runs.items()}


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        result = times(json.load(f)["benchmarks"])
    print("| frame to screen | fastest decode wall / CPU (ms) | wall ratio | CPU ratio "
          "| accurate decode wall (ms) | wall ratio to it | goal | met |")
    print("|---|---|---|---|---|---|---|---|")
    def order(name):
        _, dims, case = name.split("/")
        width, height = (int(v) for v in dims.split("x"))
        return width * height, int(case.split("_")[0]), case.endswith("_mirror")

    for name in sorted((n for n in result if n.startswith("FrameToScreen/")), key=order):
        wall, cpu, run = result[name]
        _, dims, case = name.split("/")
        bare_wall, bare_cpu, _ = result["FastestDecode/" + dims]
        accurate_wall = result["AccurateDecode/" + dims][0]
        width, height = (int(v) for v in dims.split("x"))
        # The control's size as laid out in the frame's own orientation.
        control = (run["control_width"], run["control_height"])
        if case.split("_")[0] in ("90", "270"):
            control = control[::-1]
        goal = 1.0 if 2 * control[0] <= width and 2 * control[1] <= height else 1.3
        wall_ratio, cpu_ratio = wall / bare_wall, cpu / bare_cpu
        met = "yes" if wall_ratio <= goal and cpu_ratio <= goal else "no"
        print(f"| {dims} {case} | {bare_wall:.2f} / {bare_cpu:.2f} | {wall_ratio:.2f} | "
              f"{cpu_ratio:.2f} | {accurate_wall:.2f} | {wall / accurate_wall:.2f} | "
              f"{goal} | {met} |")


if __name__ == "__main__":
    main()
