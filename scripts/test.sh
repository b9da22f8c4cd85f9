#!/usr/bin/env bash
# Builds the library and its tests with the system compiler and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEST_BUILD_DIR:-$root/build}

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_BUILD_TESTS=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
