#!/usr/bin/env bash
# Builds and runs the benchmark program; extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEST_BUILD_DIR:-$root/build-bench}

"$root/scripts/deps.sh" rapidjson-dev libvalijson-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEST_BUILD_BENCH=ON \
  -DKEST_BUILD_TESTS=OFF -DKEST_BUILD_EXAMPLES=OFF
cmake --build "$build" --target kest-bench
"$build/bench/kest-bench" "$@"
