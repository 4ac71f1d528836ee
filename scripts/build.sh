#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). VX_SANITIZE=1 gives an
# ASan+UBSan build. Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${VX_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$build_dir" -G Ninja -DVX_SANITIZE=$sanitize "$@" >/dev/null
# -l keeps parallel builds from overloading a shared machine
cmake --build "$build_dir" -- -l "$(nproc)"
