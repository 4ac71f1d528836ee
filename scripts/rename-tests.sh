#!/usr/bin/env bash
# Gives every test source the one suffix the suite uses: tests/**/Foo_test.cpp
# becomes tests/**/FooTest.cpp (git mv), and every tracked file that names an
# old file (CMake lists, READMEs, comments) is changed to the new name. Stops
# before moving anything when a new name is taken. Run it on a clean checkout
# and commit the result; the test names CTest shows do not change (they come
# from the test suites, not the file names).
#
# Usage: scripts/rename-tests.sh [--dry-run]
set -euo pipefail
cd "$(dirname "$0")/.."
dry_run=0
[ "${1:-}" = --dry-run ] && dry_run=1

mapfile -t old_paths < <(git ls-files 'tests/*_test.cpp')
if [ ${#old_paths[@]} -eq 0 ]; then
  echo "rename-tests: no *_test.cpp files left"
  exit 0
fi

new_path_of() { printf '%s\n' "${1%_test.cpp}Test.cpp"; }

for old in "${old_paths[@]}"; do
  new=$(new_path_of "$old")
  if [ -e "$new" ]; then
    echo "rename-tests: $new already exists (would be the new name of $old)" >&2
    exit 1
  fi
done

for old in "${old_paths[@]}"; do
  new=$(new_path_of "$old")
  echo "$old -> $new"
  [ $dry_run = 1 ] && continue
  git mv "$old" "$new"
  old_name=$(basename "$old")
  new_name=$(basename "$new")
  # Whole file names only: "Card_test.cpp" must not match "SdCard_test.cpp".
  { git grep -lzw -F "$old_name" -- . ":!scripts/rename-tests.sh" || true; } | while IFS= read -r -d '' file; do
    sed -i "s/\\b${old_name//./\\.}\\b/${new_name}/g" "$file"
  done
done
