#!/usr/bin/env bash
# The house style (.clang-format) on C++ sources.
#   scripts/format.sh FILE...           formats the files in place
#   scripts/format.sh --check [FILE...] lists the files that differ from the
#                                       style (without files: all tracked
#                                       sources, or outside a git checkout
#                                       all sources but the build folders)
#                                       and fails when there is one
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "format.sh: clang-format not found (apt-get install clang-format)" >&2
  exit 2
fi
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -eq 0 ]; then
  if [ $check -eq 0 ]; then
    echo "usage: scripts/format.sh FILE... | --check [FILE...]" >&2
    exit 2
  fi
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else
    # Not a git checkout (an unpacked archive): every source outside the
    # build folders.
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
      -print | sed 's|^\./||' | sort)
  fi
  if [ ${#files[@]} -eq 0 ]; then
    echo "format.sh: no sources found to check in $(pwd)" >&2
    exit 2
  fi
else
  files=("$@")
fi
if [ $check -eq 0 ]; then
  "$fmt" --style=file -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! "$fmt" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "$f"
    bad=1
  fi
done
exit $bad
