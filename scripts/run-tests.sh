#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test. Arguments go to the
# CMake configure step (as for scripts/build.sh). The tests are configured
# even where the main job left them out of the same build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh -DVX_BUILD_TESTS=ON "$@"
# TEST_JOBS: the tests run at once (default: one per core).
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "${TEST_JOBS:-$(nproc)}"
