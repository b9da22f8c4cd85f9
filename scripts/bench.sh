#!/usr/bin/env bash
# Builds and runs the benchmark program; extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEST_BUILD_DIR:-$root/build-bench}

"$root/scripts/deps.sh" rapidjson-dev libvalijson-dev libicu-dev nlohmann-json3-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEST_BUILD_BENCH=ON \
  -DKEST_BUILD_TESTS=OFF -DKEST_BUILD_EXAMPLES=OFF
cmake --build "$build" --target kest-bench
# Ours and each anchor interleaved over several repetitions, so that ratios compare runs
# made under the same machine load; later arguments override these.
"$build/bench/kest-bench" --benchmark_enable_random_interleaving=true --benchmark_repetitions=5 \
  "$@"
