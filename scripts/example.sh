#!/usr/bin/env bash
# Builds the library and the example host, then runs the host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEST_BUILD_DIR:-$root/build}

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_BUILD_EXAMPLES=ON
cmake --build "$build" --target kest-example-host
"$build/examples/kest-example-host"
