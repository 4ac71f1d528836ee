#!/usr/bin/env bash
# Checks C and C++ files against the repository's .clang-format. Lists every
# file whose formatting differs and exits 1 when there is one.
#
# Usage: scripts/check-format.sh [file...]
#   Without files it checks every tracked .c/.cpp/.h file. CLANG_FORMAT names
#   the formatter (default clang-format-14: other versions format differently).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found (set CLANG_FORMAT)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi

differing=()
for file in "${files[@]}"; do
  if [ ! -f "$file" ]; then
    echo "check-format: no such file: $file" >&2
    exit 2
  fi
  if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
    differing+=("$file")
  fi
done

if [ ${#differing[@]} -gt 0 ]; then
  echo "These files are not formatted as .clang-format says (fix: $clang_format -i <file>):"
  printf '  %s\n' "${differing[@]}"
  exit 1
fi
