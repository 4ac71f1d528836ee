#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). VX_SANITIZE=1 gives an
# ASan+UBSan build. BUILD_LOAD_LIMIT=N starts no new job while the system's
# load is above N (for a shared machine); by default every core is used.
# Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${VX_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$build_dir" -G Ninja -DVX_SANITIZE=$sanitize "$@" >/dev/null
load_limit=()
[ -n "${BUILD_LOAD_LIMIT:-}" ] && load_limit=(-- -l "$BUILD_LOAD_LIMIT")
cmake --build "$build_dir" "${load_limit[@]}"
