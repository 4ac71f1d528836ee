#!/usr/bin/env bash
# Cross-builds the 32-bit Windows module folder into build-win32/bin/ with
# Debian's MinGW-w64 (posix threads), ready to run under Wine.
#
# Installs the compilers, Wine and Xvfb (apt), then builds the dependencies for
# the target from Debian's own source packages (qtbase with Core, Gui, Widgets
# and the windows and offscreen platform plug-ins, qtsvg when its source is
# available, libjpeg-turbo, libzint) into a cache folder outside the
# repository, one folder per target and package version, reused when present:
#   $VX_WIN_CACHE, else /var/cache/vxplugin-win when writable,
#   else ${XDG_CACHE_HOME:-~/.cache}/vxplugin-win.
# JOBS=N sets the parallel jobs (default: the cores, at most 4). VX_WIN_TESTS=1
# adds GoogleTest (from its source package, into the same cache) and the unit
# suites built for the target. VX_HOST_VXSKIN names a vxskin of the build
# machine to draw the sample skins with (default: one built in
# build-win32/host-tools/).
# Extra arguments go to the project's CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
target=i686-w64-mingw32
build_dir=${BUILD_DIR:-build-win32}
jobs=${JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
# VX_WIN_TESTS=1 builds GoogleTest for the target and the unit suites that
# run under Wine (scripts/test-windows.sh sets it).
tests=$([ "${VX_WIN_TESTS:-0}" = 1 ] && echo ON || echo OFF)
# Raise when the way a dependency is built changes: the cache key changes too.
recipe=2

cache_root() {
  if [ -n "${VX_WIN_CACHE:-}" ]; then
    echo "$VX_WIN_CACHE"
  elif mkdir -p /var/cache/vxplugin-win 2>/dev/null && [ -w /var/cache/vxplugin-win ]; then
    echo /var/cache/vxplugin-win
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/vxplugin-win"
  fi
}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_tools() {
  local packages=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
    qt6-base-dev qt6-base-dev-tools nlohmann-json3-dev cmake ninja-build dpkg-dev
    wine wine32:i386 xvfb xauth zip libjpeg-turbo-progs)
  if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -vq 'install ok installed' ||
    [ "$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | wc -l)" != "${#packages[@]}" ]; then
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${packages[@]}"
  fi
}

# The dependencies are built from Debian's source packages: a machine whose
# apt knows no deb-src line for bookworm main gets one.
ensure_source_lines() {
  [ -n "$(apt-cache showsrc --only-source qt6-base 2>/dev/null)" ] && return 0
  echo "== adding a deb-src line for bookworm main (/etc/apt/sources.list.d/vxplugin-src.sources)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    as_root tee /etc/apt/sources.list.d/vxplugin-src.sources >/dev/null
  as_root apt-get update -qq
}

# The version of a Debian source package, as the archive has it now.
source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2; exit}'
}

# Unpacks a Debian source package into $src/<pkg>-<version>/ (the upstream
# tree with Debian's patches) and prints that folder.
fetch_source() {
  local pkg=$1 version=$2 dir="$src/$1-$2" fetched
  if [ ! -d "$dir" ]; then
    rm -rf "$src/fetch-$pkg" && mkdir -p "$src/fetch-$pkg" || return 1
    (cd "$src/fetch-$pkg" && apt-get source -qq "$pkg=$version" >&2) || return 1
    fetched=$(find "$src/fetch-$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
    [ -n "$fetched" ] && mv "$fetched" "$dir" || return 1
    rm -rf "$src/fetch-$pkg"
  fi
  echo "$dir"
}

# Runs "build_<name> SOURCE_DIR" unless the stamp of this package version and
# recipe exists in the prefix. A third argument revises one package's recipe
# alone: that package is built again in the same prefix, the others are kept.
build_dependency() {
  local name=$1 pkg=$2 revision=${3:+.$3} version stamp started
  version=$(source_version "$pkg")
  [ -n "$version" ] || { echo "no source package $pkg (deb-src line missing?)" >&2; return 1; }
  stamp="$prefix/.stamps/${pkg}_${version}_r$recipe$revision"
  [ -e "$stamp" ] && return 0
  echo "== $pkg $version for $target"
  started=$SECONDS
  local dir
  dir=$(fetch_source "$pkg" "$version") || return 1
  "build_$name" "$dir"
  mkdir -p "$prefix/.stamps" && touch "$stamp"
  echo "== $pkg built in $((SECONDS - started)) s"
}

cross_cmake() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-i686.cmake" -DVX_WIN_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@"
}

build_qtbase() {
  local work="$prefix-work/qtbase"
  rm -rf "$work"
  # Debian's source has no wintab.h (tablet events off); the windows platform
  # plug-in of 6.4 does not compile without OpenGL, so desktop OpenGL stays on;
  # it does not link with DirectWrite 3 but without Direct2D (the font
  # database it then wants is built only with both), so DirectWrite 3 is off;
  # the offscreen plug-in is built only with FreeType (Qt's own copy); the
  # JPEG image plug-in (Qt's own libjpeg) lets vxlayout write .jpg pictures.
  cross_cmake -S "$1" -B "$work" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_gif=OFF -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_xml=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
    >"$work.log"
  cmake --build "$work" -j "$jobs" >>"$work.log"
  cmake --install "$work" >>"$work.log"
  rm -rf "$work"
}

build_qtsvg() {
  local work="$prefix-work/qtsvg"
  rm -rf "$work"
  cross_cmake -S "$1" -B "$work" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF >"$work.log"
  cmake --build "$work" -j "$jobs" >>"$work.log"
  cmake --install "$work" >>"$work.log"
  rm -rf "$work"
}

# GoogleTest and GoogleMock, static: the platform-neutral unit suites built for
# the target (VX_WIN_TESTS=1).
build_gtest() {
  local work="$prefix-work/gtest"
  rm -rf "$work"
  cross_cmake -S "$1" -B "$work" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    >"$work.log"
  cmake --build "$work" -j "$jobs" >>"$work.log"
  cmake --install "$work" >>"$work.log"
  rm -rf "$work"
}

build_jpeg() {
  local work="$prefix-work/jpeg"
  rm -rf "$work"
  # TurboJPEG too: the lossless crop of a stored picture uses its transform API.
  cross_cmake -S "$1" -B "$work" -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=ON -DWITH_SIMD=OFF \
    -DWITH_JPEG8=OFF >"$work.log"
  cmake --build "$work" -j "$jobs" >>"$work.log"
  cmake --install "$work" >>"$work.log"
  rm -rf "$work"
}

build_zint() {
  local work="$prefix-work/zint"
  rm -rf "$work"
  # The library alone: no PNG output (it would need libpng), no front ends.
  cross_cmake -S "$1" -B "$work" -DZINT_PNG=OFF -DZINT_QT=OFF -DZINT_FRONTEND=OFF \
    -DZINT_STATIC=OFF -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF >"$work.log"
  cmake --build "$work" -j "$jobs" >>"$work.log"
  cmake --install "$work" >>"$work.log"
  rm -rf "$work"
}

# nlohmann-json is headers only: the build machine's copy serves every target.
install_json_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

main() {
  install_tools
  ensure_source_lines
  # One prefix per target, recipe and set of package versions: a new version
  # of any of them builds a new prefix beside the old one.
  local key
  key=r$recipe-$(for pkg in qt6-base qt6-svg libjpeg-turbo zint; do source_version "$pkg"; done |
    tr -c 'A-Za-z0-9.+\n' '_' | paste -sd- -)
  cache=$(cache_root)/$target
  prefix=$cache/$key
  src=$(cache_root)/source
  mkdir -p "$prefix-work" "$prefix" "$src"
  local started=$SECONDS
  build_dependency qtbase qt6-base jpeg
  # The archive may list qt6-svg's source without serving it.
  if fetch_source qt6-svg "$(source_version qt6-svg)" >/dev/null 2>&1; then
    build_dependency qtsvg qt6-svg
  else
    echo "== qt6-svg: no source to be had; the module is built without its icon" >&2
  fi
  build_dependency jpeg libjpeg-turbo turbojpeg
  build_dependency zint zint
  if [ "$tests" = ON ]; then build_dependency gtest googletest; fi
  install_json_headers
  echo "== dependencies ready in $((SECONDS - started)) s ($prefix)"

  started=$SECONDS
  local vxskin=${VX_HOST_VXSKIN:-}
  if [ -z "$vxskin" ]; then
    build_host_tools
    vxskin=$PWD/$build_dir/host-tools/tools/vxskin/vxskin
  fi
  cross_cmake -S . -B "$build_dir" -DVX_REAL_CAMERA=OFF -DVX_BUILD_TESTS="$tests" \
    -DVX_HOST_VXSKIN="$vxskin" "$@" >/dev/null
  cmake --build "$build_dir" -j "$jobs"
  deploy_runtime "$build_dir/bin"
  make_zip
  echo "== project built in $((SECONDS - started)) s ($build_dir/bin)"
}

# build-win32/vxPlugin_CanonEOS-win32.zip: the module folder as one folder
# vxPlugin_CanonEOS/.
make_zip() {
  local root="$build_dir/zip-root" zip_file="$PWD/$build_dir/vxPlugin_CanonEOS-win32.zip"
  rm -rf "$root" "$zip_file" && mkdir -p "$root"
  ln -s ../bin "$root/vxPlugin_CanonEOS"
  (cd "$root" && zip -qr "$zip_file" vxPlugin_CanonEOS)
  rm -rf "$root"
}

# The sample skins are drawn by the build machine's vxskin.
build_host_tools() {
  cmake -S . -B "$build_dir/host-tools" -G Ninja -DVX_BUILD_TESTS=OFF -DVX_REAL_CAMERA=OFF >/dev/null
  cmake --build "$build_dir/host-tools" -j "$jobs" --target vxskin
}

# The DLLs the module folder needs beside the plug-in: Qt (with its platform
# plug-ins, the native style and the JPEG image plug-in in the folders Qt
# looks for beside the program), libjpeg, libzint and the compiler's runtime.
deploy_runtime() {
  local bin=$1 qt_dlls=(Qt6Core Qt6Gui Qt6Widgets)
  [ -f "$prefix/bin/Qt6Svg.dll" ] && qt_dlls+=(Qt6Svg)
  for dll in "${qt_dlls[@]}"; do cp -u "$prefix/bin/$dll.dll" "$bin/"; done
  mkdir -p "$bin/platforms" "$bin/styles" "$bin/imageformats"
  cp -u "$prefix"/plugins/imageformats/qjpeg.dll "$bin/imageformats/"
  cp -u "$prefix"/plugins/platforms/qwindows.dll "$bin/platforms/"
  [ -f "$prefix/plugins/platforms/qoffscreen.dll" ] && cp -u "$prefix/plugins/platforms/qoffscreen.dll" "$bin/platforms/"
  cp -u "$prefix"/plugins/styles/*.dll "$bin/styles/" 2>/dev/null || true
  cp -u "$prefix"/bin/libjpeg-62.dll "$prefix"/bin/libturbojpeg.dll "$prefix"/bin/libzint.dll "$bin/"
  local gcc_dir
  gcc_dir=$(dirname "$("$target-g++-posix" -print-libgcc-file-name)")
  cp -u "$gcc_dir/libgcc_s_dw2-1.dll" "$gcc_dir/libstdc++-6.dll" \
    "/usr/$target/lib/libwinpthread-1.dll" "$bin/"
}

main "$@"
