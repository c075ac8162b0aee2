#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-test/ and runs every test; then builds the fuzz targets with clang in
# build-fuzz/ and runs each briefly. Before the tests it also builds the
# release configuration of scripts/run.sh in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DX1007_SANITIZE=ON -DX1007_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
# The release build that ./scripts/run.sh makes (its programs linked
# statically): built, so that a library the static link cannot take in is
# found here and not by the first appraiser.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DX1007_TESTS=OFF >/dev/null
cmake --build build -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$jobs"
if ls tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DX1007_SANITIZE=ON -DX1007_FUZZ=ON -DX1007_TESTS=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
  ctest --test-dir build-fuzz --output-on-failure -R '_short$|_regressions$' -j "$jobs"
fi
