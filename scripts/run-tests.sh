#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test. Arguments go to the
# CMake configure step (as for scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
