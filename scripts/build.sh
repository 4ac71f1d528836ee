#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). VX_SANITIZE=1 gives an
# ASan+UBSan build. Extra arguments go to the CMake configure step;
# BUILD_TARGETS names the targets to build (default: all).
#
# Parallel jobs follow the cores and the memory the machine has available now,
# so that a full build never runs it out of memory: one compile of the largest
# test sources takes up to about 700 MB (measured with /usr/bin/time -v on g++
# 12, RelWithDebInfo; 1.1 GB with the sanitizers), so a job is counted at
# BUILD_JOB_MB (default 1000, 1500 with VX_SANITIZE=1) and the jobs are
# min(cores, available memory / BUILD_JOB_MB), at least one. BUILD_JOBS=N sets
# the number outright. BUILD_LOAD_LIMIT=N also starts no new job while the
# system's load is above N (for a shared machine).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${VX_SANITIZE:-0}" = 1 ] && sanitize=ON

# The build jobs the cores and the available memory allow.
build_jobs() {
  local per_job_mb=${BUILD_JOB_MB:-$([ "$sanitize" = ON ] && echo 1500 || echo 1000)}
  local cores available_kb by_memory
  cores=$(nproc)
  available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
  by_memory=$((${available_kb:-0} / 1024 / per_job_mb))
  local jobs=$((by_memory < cores ? by_memory : cores))
  echo $((jobs < 1 ? 1 : jobs))
}

jobs=${BUILD_JOBS:-$(build_jobs)}
echo "build: $jobs parallel jobs ($(nproc) cores," \
  "$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo) MB available)" >&2

cmake -S . -B "$build_dir" -G Ninja -DVX_SANITIZE=$sanitize "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
ninja_args=(-j "$jobs")
[ -n "${BUILD_LOAD_LIMIT:-}" ] && ninja_args+=(-l "$BUILD_LOAD_LIMIT")
cmake --build "$build_dir" "${targets[@]}" -- "${ninja_args[@]}"
