#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). VX_SANITIZE=1 gives an
# ASan+UBSan build. Extra arguments go to the CMake configure step;
# BUILD_TARGETS names the targets to build (default: all).
#
# The parallel jobs follow the cores and the memory available when the build
# starts (scripts/build-jobs.sh), so that a full build does not run the machine
# out of memory; BUILD_JOBS=N sets the number outright. BUILD_LOAD_LIMIT=N also
# starts no new job while the system's load is above N (for a shared machine).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${VX_SANITIZE:-0}" = 1 ] && sanitize=ON

jobs=${BUILD_JOBS:-$(scripts/build-jobs.sh)}
echo "build: $jobs parallel jobs ($(nproc) cores," \
  "$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo) MB available)" >&2

cmake -S . -B "$build_dir" -G Ninja -DVX_SANITIZE=$sanitize "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
ninja_args=(-j "$jobs")
[ -n "${BUILD_LOAD_LIMIT:-}" ] && ninja_args+=(-l "$BUILD_LOAD_LIMIT")
cmake --build "$build_dir" "${targets[@]}" -- "${ninja_args[@]}"
