#!/usr/bin/env python3
"""Checks that every src/ folder library links exactly what its sources include.

For each folder built with vx_folder_library(<target> PUBLIC ... PRIVATE ...),
the #include lines of its own .h and .cpp files name the layers, Qt modules and
libraries it needs: what a header includes must be PUBLIC, what only a .cpp
includes must be PRIVATE, and nothing else may be linked. Some layers must stay
clear of others, also through what they link (FORBIDDEN_LINKS): the capture
core never reaches Qt Widgets or the dialogs. It also reports any `#ifdef _WIN32`
outside src/platform/.

The vendor side (the camera libraries sdk-sim/ and sdk-gphoto2/ and their
common code sdk-common/) stands for the vendor's own files: it shares no code
with src/. The one exception is a neutral header-only target both sides use,
the JPEG error trap (jpegtrap/, vx_jpeg_trap), which itself includes nothing
but the standard library and libjpeg. So no vendor file includes a header of
src/ or links a vx_ target but vx_jpeg_trap, and no file of src/ includes the
vendor side's common headers (edscommon/). Exits 1 listing every mismatch.

Usage: scripts/check-links.py [--qt-headers DIR]
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

# Include folder prefix -> the target that provides it (longest prefix wins).
LAYER_TARGETS = {
    "platform/ui": "vx_platform_ui",
    "platform": "vx_platform",
    "util": "vx_util",
    "imaging": "vx_imaging",
    "layout": "vx_layout",
    "camera": "vx_camera",
    "capture": "vx_capture",
    "dialogs": "vx_dialogs",
    "plugin": "vx_plugin",
}
# System and third-party headers -> the link item that provides them.
LIBRARY_HEADERS = {
    "dlfcn.h": "${CMAKE_DL_LIBS}",
    "jpeglib.h": "JPEG::JPEG",
    "zint.h": "zint::zint",
    "xcb/xcb.h": "PkgConfig::XCB",
    "turbojpeg.h": "turbojpeg::turbojpeg",
    "opencv2/imgproc.hpp": "${VX_FACE_LIBS}",
    "opencv2/objdetect.hpp": "${VX_FACE_LIBS}",
}
# Headers outside src/ -> the target whose include folder holds them (None: the
# generated version header, on every target's include path).
QUOTED_HEADERS = {"vxbstr.h": "vx_platform", "VxVersion.h": None,
                  "JpegErrorTrap.h": "vx_jpeg_trap"}
# The folders of the vendor side, and the neutral targets it may share with src/.
VENDOR_DIRS = ["sdk-common", "sdk-sim", "sdk-gphoto2"]
NEUTRAL = {"jpegtrap": "vx_jpeg_trap"}
NEUTRAL_INCLUDES = {"csetjmp", "cstddef", "cstdio", "jpeglib.h"}
QT_MODULES = ["QtCore", "QtGui", "QtWidgets", "QtSvg"]
# A layer -> the link items it must never reach, directly or through its links.
FORBIDDEN_LINKS = {
    "vx_capture": {"Qt6::Widgets", "vx_dialogs", "vx_layout", "vx_platform_ui", "vx_plugin"},
}

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LIBRARY_CALL_RE = re.compile(r"vx_folder_library\(\s*(\S+)([^)]*)\)", re.S)


def qt_header_dir(given):
    if given:
        return pathlib.Path(given)
    for tool in ("qtpaths6", "qmake6"):
        try:
            out = subprocess.run([tool, "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                                 text=True, check=True).stdout.strip()
            if out:
                return pathlib.Path(out)
        except (OSError, subprocess.CalledProcessError):
            continue
    for candidate in sorted(pathlib.Path("/usr/include").glob("*/qt6")):
        if (candidate / "QtCore").is_dir():
            return candidate
    sys.exit("check-links: cannot find the Qt headers; pass --qt-headers")


def declared_links(cmake_file):
    """(target, {"PUBLIC": set, "PRIVATE": set}) of the folder's vx_folder_library call."""
    text = re.sub(r"#[^\n]*", "", cmake_file.read_text())
    match = LIBRARY_CALL_RE.search(text)
    if not match:
        return None, None
    links = {"PUBLIC": set(), "PRIVATE": set()}
    scope = None
    for word in match.group(2).split():
        if word in ("PUBLIC", "PRIVATE", "SUBFOLDER_HEADERS"):
            scope = word
        elif scope in links:
            links[scope].add(word)
    return match.group(1), links


def include_target(kind, name, qt_dir):
    """The link item an include needs, or None for the standard library and libc."""
    if kind == '"':
        parts = name.split("/")
        for depth in (2, 1):
            prefix = "/".join(parts[:depth])
            if len(parts) > depth and prefix in LAYER_TARGETS:
                return LAYER_TARGETS[prefix]
        return QUOTED_HEADERS[name] if name in QUOTED_HEADERS else "own:" + name
    if name in LIBRARY_HEADERS:
        return LIBRARY_HEADERS[name]
    if name.startswith("Q"):
        for module in QT_MODULES:
            if (qt_dir / module / name).exists():
                return "Qt6::" + module[2:]
        return "unknown:" + name
    return None


def needed_links(folder, target, qt_dir):
    """{"PUBLIC": {item: first file}, "PRIVATE": {...}} from the folder's includes."""
    needs = {"PUBLIC": {}, "PRIVATE": {}}
    for path in sorted(folder.glob("*.h")) + sorted(folder.glob("*.cpp")):
        scope = "PUBLIC" if path.suffix == ".h" else "PRIVATE"
        for kind, name in INCLUDE_RE.findall(path.read_text(errors="replace")):
            item = include_target(kind, name, qt_dir)
            if item is None or item == target:
                continue
            needs[scope].setdefault(item, path.relative_to(ROOT))
    for item in needs["PUBLIC"]:
        needs["PRIVATE"].pop(item, None)
    return needs


def check_folder(cmake_file, qt_dir):
    target, declared = declared_links(cmake_file)
    if target is None:
        return []
    needs = needed_links(cmake_file.parent, target, qt_dir)
    problems = []
    for scope in ("PUBLIC", "PRIVATE"):
        for item, where in sorted(needs[scope].items()):
            if item.startswith(("own:", "unknown:")):
                problems.append(f"{target}: {where} includes {item.split(':', 1)[1]}, "
                                "which no layer provides")
            elif item not in declared[scope]:
                problems.append(f"{target}: {where} includes {item}: link it {scope}")
        for item in sorted(declared[scope] - needs[scope].keys()):
            if item not in needs["PUBLIC"] and item not in needs["PRIVATE"]:
                problems.append(f"{target}: links {item}, but includes nothing of it")
    return problems


def forbidden_links(declared_by_target):
    """Problems where a layer reaches a link item FORBIDDEN_LINKS keeps from it."""
    problems = []
    for target, forbidden in sorted(FORBIDDEN_LINKS.items()):
        if target not in declared_by_target:
            problems.append(f"{target}: no folder library of that name")
            continue
        reached, path, todo = set(), {target: [target]}, [target]
        while todo:
            current = todo.pop()
            links = declared_by_target.get(current, {"PUBLIC": set(), "PRIVATE": set()})
            for item in sorted(links["PUBLIC"] | links["PRIVATE"]):
                if item not in reached:
                    reached.add(item)
                    path[item] = path[current] + [item]
                    todo.append(item)
        for item in sorted(reached & forbidden):
            problems.append(f"{target} must not reach {item}: " + " -> ".join(path[item]))
    return problems


def windows_conditions():
    problems = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp") or SRC / "platform" in path.parents:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if re.match(r"\s*#\s*(if|elif).*_WIN32", line):
                problems.append(f"{path.relative_to(ROOT)}:{number}: _WIN32 outside src/platform/")
    return problems


def source_files(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".c", ".cpp"))


def vendor_side():
    """The vendor side includes and links nothing of src/ but the neutral targets."""
    problems = []
    for name in VENDOR_DIRS:
        folder = ROOT / name
        for path in source_files(folder):
            for kind, header in INCLUDE_RE.findall(path.read_text(errors="replace")):
                layer = header.split("/")[0]
                if kind == '"' and ("/" in header and layer in LAYER_TARGETS
                                    or header in ("vxbstr.h", "VxVersion.h")):
                    problems.append(f"{path.relative_to(ROOT)}: the vendor side includes {header} "
                                    "of the plug-in")
        for cmake_file in sorted(folder.rglob("CMakeLists.txt")):
            text = re.sub(r"#[^\n]*", "", cmake_file.read_text())
            links = " ".join(re.findall(r"target_link_libraries\(([^)]*)\)", text))
            for target in sorted(set(re.findall(r"\bvx_\w+", links)) - set(NEUTRAL.values())):
                problems.append(f"{cmake_file.relative_to(ROOT)}: the vendor side uses {target}")
    for path in source_files(SRC):
        for kind, header in INCLUDE_RE.findall(path.read_text(errors="replace")):
            if header.startswith("edscommon/"):
                problems.append(f"{path.relative_to(ROOT)}: includes {header} of the vendor side")
    for name in NEUTRAL:
        for path in source_files(ROOT / name):
            for kind, header in INCLUDE_RE.findall(path.read_text(errors="replace")):
                if header not in NEUTRAL_INCLUDES:
                    problems.append(f"{path.relative_to(ROOT)}: a neutral target includes {header}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qt-headers", help="the Qt include folder (default: from qtpaths6)")
    args = parser.parse_args()
    qt_dir = qt_header_dir(args.qt_headers)
    problems = []
    declared_by_target = {}
    for cmake_file in sorted(SRC.rglob("CMakeLists.txt")):
        problems += check_folder(cmake_file, qt_dir)
        target, declared = declared_links(cmake_file)
        if target is not None:
            declared_by_target[target] = declared
    problems += forbidden_links(declared_by_target)
    problems += windows_conditions()
    problems += vendor_side()
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
