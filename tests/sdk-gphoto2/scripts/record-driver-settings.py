#!/usr/bin/env python3
"""Records the settings the real libgphoto2 driver shows for vxeosbody's default
body (gphoto2 --list-all-config, untranslated) into the fake's script, so that
the fake answers with the driver's own names, types, texts and choices.

Usage: record-driver-settings.py VXEOSBODY [SCRIPT]   (SCRIPT: eos-body.json)
       record-driver-settings.py --check VXEOSBODY [SCRIPT]
With --check nothing is written: it fails when the script's settings are no
longer what the driver shows (the clock's value aside).
"""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile

TYPES = {"RADIO": "radio", "MENU": "menu", "TEXT": "text", "TOGGLE": "toggle",
         "DATE": "date", "RANGE": "range"}


def start_body(program, journal):
    body = subprocess.Popen([program, "--port", "0", "--journal", journal],
                            stdout=subprocess.PIPE, text=True)
    line = body.stdout.readline().strip()
    match = re.fullmatch(r"listening on 127\.0\.0\.1:(\d+)", line)
    if not match:
        body.kill()
        sys.exit(f"the body did not start: {line!r}")
    return body, match.group(1)


def parse(listing):
    settings = {}
    for block in listing.split("\nEND"):
        lines = [l for l in block.strip().splitlines() if l]
        if not lines or not lines[0].startswith("/"):
            continue
        name = lines[0].rsplit("/", 1)[1]
        fields = dict(l.split(": ", 1) for l in lines[1:] if ": " in l and not l.startswith("Choice"))
        kind = TYPES.get(fields.get("Type", ""), "text")
        entry = {"type": kind}
        current = fields.get("Current", "")
        entry["value"] = int(current) if kind in ("toggle", "date") else current
        choices = [l.split(" ", 2)[2] for l in lines if l.startswith("Choice: ")]
        if choices:
            entry["choices"] = choices
        if fields.get("Readonly") == "1":
            entry["readonly"] = True
        settings[name] = entry
    return settings


def record(program):
    with tempfile.TemporaryDirectory() as work:
        body, port = start_body(program, os.path.join(work, "journal"))
        try:
            env = dict(os.environ, HOME=work, LANG="C", LC_ALL="C", LANGUAGE="")
            listing = subprocess.run(
                ["gphoto2", "--camera", "Canon EOS (WLAN)", "--port",
                 f"ptpip:127.0.0.1:{port}:{port}", "--list-all-config"],
                env=env, check=True, capture_output=True, text=True, timeout=60).stdout
        finally:
            body.send_signal(signal.SIGTERM)
            body.wait(10)
    return parse(listing)


def without_clock(settings):
    return {name: entry for name, entry in settings.items() if entry["type"] != "date"}


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    program = args[0]
    here = os.path.dirname(os.path.abspath(__file__))
    script = args[1] if len(args) > 1 else os.path.join(here, "eos-body.json")
    settings = record(program)
    with open(script) as f:
        data = json.load(f)
    if check:
        kept = data["cameras"][0]["settings"]
        if without_clock(kept) != without_clock(settings):
            changed = sorted(n for n in set(kept) | set(settings) if kept.get(n) != settings.get(n))
            sys.exit(f"{script} is not what the driver shows now: {changed}; "
                     "run record-driver-settings.py again")
        print(f"{len(settings)} settings as the driver shows them")
        return
    data["cameras"][0]["settings"] = settings
    data["recorded"] = ("settings: gphoto2 --list-all-config of libgphoto2 against "
                        "vxeosbody's default body (record-driver-settings.py)")
    with open(script, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"{len(settings)} settings recorded into {script}")


if __name__ == "__main__":
    main()
