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
# The contract of the SDK interface ran against every backend: a backend whose
# cases were not built (no vxeosbody, no libgphoto2) fails here, not silently.
backends="sim"
if ! grep -q '^VX_REAL_CAMERA:BOOL=OFF' "${BUILD_DIR:-build}/CMakeCache.txt"; then
  backends="sim fake real"
fi
for backend in $backends; do
  cases=$(ctest --test-dir "${BUILD_DIR:-build}" -N -R "^sdk-contract\.$backend\." |
    awk '/^Total Tests:/ { print $3 }')
  if [ "${cases:-0}" -eq 0 ]; then
    echo "run-tests: no contract cases ran against the $backend backend" >&2
    exit 1
  fi
done
