#!/usr/bin/env bash
# Runs the README's two set-up commands in a clean minimal Debian 12 root, as a
# new user would on a fresh machine: makes the root with
# `debootstrap --variant=minbase bookworm`, clones this tree's current commit
# into it and runs, as root inside it, first the main job (scripts/main-job.sh)
# and then the tests (scripts/run-tests.sh). Prints how long each step took and
# exits non-zero when a step fails. Too slow for every CI run: run it before a
# release or after changing the scripts, the dependencies or the build.
#
#     scripts/check-clean-debian.sh [ROOT]
#
# ROOT is the folder to make the root in (default: a new folder under
# /var/tmp); it must not exist yet or be empty. Needs root and debootstrap.
# The root is removed afterwards unless KEEP_ROOT=1. MIRROR sets the Debian
# mirror; BUILD_JOBS and TEST_JOBS are passed to the scripts when set.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
mirror=${MIRROR:-http://deb.debian.org/debian}

die() { echo "check-clean-debian: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || die "must run as root (debootstrap, chroot and mounts)"
command -v debootstrap >/dev/null || die "debootstrap is missing: apt-get install debootstrap"

root=${1:-$(mktemp -d /var/tmp/vx-clean-debian.XXXXXX)}
mkdir -p "$root"
root=$(cd "$root" && pwd)
[ -z "$(ls -A "$root")" ] || die "$root is not empty"
case "$root/" in "$repo"/*) die "$root lies inside the tree that is cloned into it" ;; esac

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" || true
  done
  if [ "${KEEP_ROOT:-0}" = 1 ]; then
    echo "check-clean-debian: root kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}

timings=()
step() { # step NAME COMMAND...: runs it, records how long it took
  local name=$1 start status=0
  shift
  echo "== $name"
  start=$(date +%s)
  "$@" || status=$?
  timings+=("$(printf '%-28s %5d s  %s' "$name" $(($(date +%s) - start)) \
    "$([ "$status" = 0 ] && echo ok || echo "FAILED ($status)")")")
  return "$status"
}
report() {
  echo "== times"
  printf '%s\n' "${timings[@]}"
}
trap 'report; cleanup' EXIT

bind() { # bind SOURCE: the host's SOURCE at the same place in the root
  mkdir -p "$root$1"
  mount --rbind "$1" "$root$1"
  mount --make-rslave "$root$1"
  mounted+=("$root$1")
}

in_root() { # in_root COMMAND: runs it in the root's copy of the tree, as root
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 TERM=dumb)
  [ -n "${BUILD_JOBS:-}" ] && env+=(BUILD_JOBS="$BUILD_JOBS")
  [ -n "${TEST_JOBS:-}" ] && env+=(TEST_JOBS="$TEST_JOBS")
  chroot "$root" /usr/bin/env -i "${env[@]}" /bin/bash -c "cd /root/vxplugin && $1"
}

commit=$(git -C "$repo" rev-parse HEAD)
git -C "$repo" diff --quiet HEAD || echo "check-clean-debian: uncommitted changes are not tested"

step "debootstrap minbase" debootstrap --variant=minbase bookworm "$root" "$mirror" \
  >"$root.debootstrap.log" 2>&1 || { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Packages installed in a chroot start no services there (the services would
# hold the root's mounts).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

step "clone $(git -C "$repo" rev-parse --short HEAD)" \
  git clone -q --no-hardlinks "$repo" "$root/root/vxplugin"
git -C "$root/root/vxplugin" -c advice.detachedHead=false checkout -q "$commit"

mkdir -p "$root/proc" "$root/sys"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sys "$root/sys" && mounted+=("$root/sys")
bind /dev

step "main job (scripts/main-job.sh)" in_root scripts/main-job.sh
step "tests (scripts/run-tests.sh)" in_root scripts/run-tests.sh
