#!/usr/bin/env bash
# scripts/deps.sh as root, as a user with sudo and as a user without it, over
# stand-ins for the package tools: what it runs, what it prints, its exit
# code, and the fuzzer runtime it picks for the clang it finds.
set -uo pipefail
deps=${1:?usage: deps_test.sh path/to/deps.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A bin folder with only what the script may call: the shell's helpers and
# stand-ins that log their calls. uid is the user id "id -u" gives; clang is
# the version "clang -dumpversion" gives ("" for no clang); installed lists
# the packages dpkg-query reports; sudo says whether sudo exists.
setup() {
  local uid=$1 clang=$2 installed=$3 sudo=$4
  bin=$work/bin
  rm -rf "$bin" && mkdir -p "$bin"
  : >"$work/log"
  for tool in grep sed head; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  printf '#!/bin/sh\nfor p in %s; do [ "$p" = "$3" ] && { echo "install ok installed"; exit 0; }; done\nexit 1\n' \
    "$installed" >"$bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get DEBIAN_FRONTEND=$DEBIAN_FRONTEND $*" >>"%s"\n' "$work/log" >"$bin/apt-get"
  printf '#!/bin/sh\nprintf "clang\\n  Depends: clang-16\\n"\n' >"$bin/apt-cache"
  if [ -n "$clang" ]; then printf '#!/bin/sh\necho %s\n' "$clang" >"$bin/clang"; fi
  if [ "$sudo" = yes ]; then
    # sudo runs the command without the caller's environment.
    printf '#!/bin/sh\necho "sudo $*" >>"%s"\nexec env -u DEBIAN_FRONTEND "$@"\n' "$work/log" >"$bin/sudo"
    ln -s "$(command -v env)" "$bin/env"
  fi
  chmod +x "$bin"/*
}

run() { env -i PATH="$bin" HOME="$work" "$BASH" "$deps" >"$work/out" 2>&1; }

# The libraries and tools of the PDF printer, the print service and their tests.
pdf="libhpdf-dev qpdf poppler-utils cups-daemon cups-client cups-filters"
# Every package deps.sh names, as its list reads (the fuzzer runtime as clang
# 15's), so that adding a package to the script needs no change here.
all=$(sed -n '/^for p in /,/; do$/p' "$deps" | tr -d '\\' | tr -s ' \n' ' ' |
  sed -e 's/^for p in //' -e 's/; do.*$//' -e 's/"$(fuzzer_runtime)"/libclang-rt-15-dev/')

# Everything installed: nothing runs.
setup 1000 15.0.7 "$all" no
run || fail "all installed: exit $?"
[ -s "$work/log" ] && fail "all installed: ran $(cat "$work/log")"

# Root: apt-get itself, non-interactive, with the runtime of clang 15.
setup 0 15.0.7 "cmake ninja-build g++ clang clang-format" no
run || fail "root: exit $?"
grep -q "apt-get DEBIAN_FRONTEND=noninteractive install -y -qq libclang-rt-15-dev libgtest-dev libbenchmark-dev" \
  "$work/log" || fail "root: $(cat "$work/log")"

# A user with sudo: through sudo, DEBIAN_FRONTEND kept.
setup 1000 15.0.7 "cmake ninja-build g++ clang clang-format" yes
run || fail "sudo: exit $?"
grep -q "^sudo DEBIAN_FRONTEND=noninteractive apt-get install" "$work/log" || fail "sudo: $(cat "$work/log")"
grep -q "^apt-get DEBIAN_FRONTEND=noninteractive install -y -qq libclang-rt-15-dev" "$work/log" ||
  fail "sudo lost DEBIAN_FRONTEND: $(cat "$work/log")"

# A user without sudo: the apt-get line to run as root, a failing exit,
# nothing run.
setup 1000 15.0.7 "cmake ninja-build g++ clang clang-format libclang-rt-15-dev" no
if run; then fail "no sudo: exit 0"; fi
grep -q "apt-get install -y libgtest-dev libbenchmark-dev $pdf" "$work/out" || fail "no sudo: $(cat "$work/out")"
[ -s "$work/log" ] && fail "no sudo: ran $(cat "$work/log")"

# No clang yet: the runtime of the clang apt-get will install (16 here);
# an old clang's runtime is in its common package.
setup 0 "" "" no
run || fail "no clang: exit $?"
grep -q " clang clang-format libclang-rt-16-dev " "$work/log" || fail "no clang: $(cat "$work/log")"
setup 0 13.0.1 "" no
run || fail "clang 13: exit $?"
grep -q " libclang-common-13-dev " "$work/log" || fail "clang 13: $(cat "$work/log")"

[ "$failures" -eq 0 ] && echo "deps.sh: all cases passed"
exit "$failures"
