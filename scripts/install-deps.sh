#!/usr/bin/env bash
# Installs from Debian's packages what building and running need; with --tests
# also what the tests and benchmarks need. Idempotent: packages already present
# are left alone and apt is not even asked. As a user other than root it uses
# sudo; without sudo it names the command to run as root and fails.
set -euo pipefail

usage() { echo "usage: $0 [--tests]" >&2; exit 2; }

# Building the plug-in, the stand-in camera and the tools, and running them.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libxcb1-dev libjpeg62-turbo-dev libturbojpeg0-dev libzint-dev
  nlohmann-json3-dev
  fonts-liberation2 fonts-dejavu
  libgphoto2-dev libraw-dev libtiff-dev gphoto2
)
# The tests and benchmarks: GoogleTest and Google Benchmark, barcodes read
# back, an independent metafile renderer, windows on a real X display, system
# calls traced, the Debian package built, read and checked, man pages rendered, the
# links checked against the includes, the formatting checked; the real
# libgphoto2 driver's Swedish texts and the locale data to compile sv_SE.UTF-8
# (the gphoto2 client and the plug-in against the virtual EOS body).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libgphoto2-l10n locales
  zbar-tools dmtx-utils strace
  xvfb openbox xdotool
  libwmf-bin fonts-urw-base35
  dpkg-dev file man-db lintian
  python3 clang-format-14
  python3-matplotlib  # the soak benchmark's plot
)

case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) usage ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: this user cannot install them (no sudo); run as root:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
