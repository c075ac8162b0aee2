#!/usr/bin/env bash
# Builds the suite (release build in build/) and starts the launcher xshell.
# Arguments are passed to xshell (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DX1007_TESTS=OFF >/dev/null
cmake --build build
exec build/bin/xshell "$@"
