#!/usr/bin/env bash
# Builds the suite in Release in build-bench/ and prints the performance
# table: every figure beside its reference, measured in the same run
# (instruction counts from callgrind, timings as ratios of minimums over
# several repetitions). A figure that misses its goal is shown, never fatal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# callgrind counts the instructions
if ! command -v valgrind >/dev/null 2>&1; then
  echo "installing: valgrind"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind
  else
    echo "valgrind is missing; as root run: apt-get install -y valgrind" >&2
    exit 1
  fi
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DX1007_TESTS=OFF -DX1007_BENCH=ON >/dev/null
cmake --build build-bench -j "$jobs" >/dev/null
build-bench/bin/bench_figures "$@"
build-bench/bin/dsv_figures "$@"
