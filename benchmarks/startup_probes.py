#!/usr/bin/env python3
"""Where a headless capture's start-up goes, read from outside the process.

Registers uprobes (entry and return) on the plug-in's start-up functions, on
QApplication's constructor, on fontconfig's configuration load and on the
stand-in's EdsInitializeSDK, runs RUNS captures as capture_share.py does (one
fresh capture_timer process each) under `perf record`, and prints the median
time of each function and the start-up (entering Dll_ParamsW to the start of
EdsInitializeSDK). Needs root (tracefs) and perf; removes its probes at the end.

Usage: startup_probes.py [MODULE_FOLDER] [RUNS]   (default build-bench/bin, 10)
"""
import os
import statistics
import subprocess
import sys
import tempfile

from capture_share import one_capture

TRACING = "/sys/kernel/tracing/uprobe_events"
GROUP = "vxstart"
LIBS = "/lib/x86_64-linux-gnu/"

# (name shown, library, symbol as nm -C prints it, or the exported name)
PROBES = [
    ("Dll_ParamsW", "plugin", "Dll_ParamsW"),
    ("QApplication", LIBS + "libQt6Widgets.so.6", "_ZN12QApplicationC1ERiPPci"),
    ("capture dialog built", "plugin", "vx::TdlgCanonEosSDK::TdlgCanonEosSDK("),
    ("its minimum size (first font)", "plugin", "vx::TdlgCanonEosSDK::NormalMinimumSize()"),
    ("fontconfig's configuration", LIBS + "libfontconfig.so.1", "FcInitLoadConfigAndFonts"),
    ("settings dialog built", "plugin",
     "vx::TdlgCanonEosSdkSettings::TdlgCanonEosSdkSettings()"),
    ("EdsInitializeSDK", "sdk", "EdsInitializeSDK"),
]


def address(library, symbol):
    """The symbol's offset in the library, from nm (demangled or exported)."""
    for flags in (["-C"], ["-D", "--defined-only"]):
        out = subprocess.run(["nm", *flags, library], capture_output=True, text=True).stdout
        for line in out.splitlines():
            fields = line.split(maxsplit=2)
            if len(fields) == 3 and fields[1] in "tTwW" and "[clone" not in fields[2] and (
                    fields[2].startswith(symbol) or fields[2].split("@")[0] == symbol):
                return "0x" + fields[0]
    sys.exit(f"{symbol} not found in {library}")


def register(module):
    paths = {"plugin": os.path.join(module, "vxPlugin_CanonEOS.so"),
             "sdk": os.path.join(module, "Canon_EOS_SDK_redist", "EDSDK.DLL")}
    lines = []
    for i, (_, library, symbol) in enumerate(PROBES):
        library = paths.get(library, library)
        at = f"{library}:{address(library, symbol)}"
        lines += [f"p:{GROUP}/p{i} {at}", f"r:{GROUP}/p{i}r {at}"]
    write_events(lines)


def write_events(lines):
    """One definition a write (tracefs takes no seek, as Python's append mode makes)."""
    fd = os.open(TRACING, os.O_WRONLY | os.O_APPEND)
    try:
        for line in lines:
            os.write(fd, (line + "\n").encode())
    finally:
        os.close(fd)


def unregister():
    with open(TRACING) as f:
        names = [line.split()[0][2:] for line in f if line[2:].startswith(GROUP + "/")]
    write_events([f"-:{name}" for name in names])


def record(module, runs, folder):
    data = os.path.join(folder, "perf.data")
    script = ("import sys; sys.path.insert(0, %r); from capture_share import one_capture\n"
              "for _ in range(%d): one_capture(%r)") % (os.path.dirname(__file__), runs, module)
    subprocess.run(["perf", "record", "-q", "-a", "-e", f"{GROUP}:*", "-o", data,
                    sys.executable, "-c", script], check=True, capture_output=True)
    out = subprocess.run(["perf", "script", "-i", data, "-F", "time,event"],
                         check=True, capture_output=True, text=True).stdout
    return [(float(t.rstrip(":")) * 1000, e.rstrip(":").split(":")[1])
            for t, e in (line.split()[:2] for line in out.splitlines() if line.strip())]


def durations(events):
    """[{probe index: ms}], one dict a capture, and the start-up of each."""
    captures, opened = [], {}
    for ms, name in events:
        returned = name.endswith("r")
        index = int(name[1:].rstrip("r"))
        if index == 0 and not returned:
            captures.append({"start-up": None, "entered": ms})
            opened = {}
        if not captures:
            continue
        current = captures[-1]
        if not returned:
            opened.setdefault(index, ms)
            if PROBES[index][0] == "EdsInitializeSDK" and current["start-up"] is None:
                current["start-up"] = ms - current["entered"]
        elif index in opened and index not in current:
            current[index] = ms - opened.pop(index)
    return captures


def main():
    module = sys.argv[1] if len(sys.argv) > 1 else "build-bench/bin"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    one_capture(module)  # warm the file cache
    register(module)
    try:
        with tempfile.TemporaryDirectory() as folder:
            captures = durations(record(module, runs, folder))
    finally:
        unregister()
    print(f"runs {runs} (fresh processes), medians in ms")
    startups = [c["start-up"] for c in captures if c["start-up"] is not None]
    print(f"{'start-up to the first SDK call':32s} {statistics.median(startups):6.2f}")
    for i, (name, _, _) in enumerate(PROBES[1:], start=1):
        values = [c[i] for c in captures if i in c]
        if values:
            print(f"{name:32s} {statistics.median(values):6.2f}")


if __name__ == "__main__":
    main()
