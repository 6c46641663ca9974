#!/usr/bin/env bash
# Builds VEXLOR (and only what it needs) and starts it in this terminal, in the current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" run
log="$here/build/run-build.log"
if [[ ! -f $here/build/CMakeCache.txt ]]; then
  # A new build folder gets the smallest configuration; an existing one keeps its own.
  mkdir -p "$here/build"
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DBUILD_BENCHMARKS=OFF -DBUILD_PICTURES=OFF >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
echo "Building VEXLOR in $here/build ..." >&2
cmake --build "$here/build" --target VEXLOR -j "$(nproc)" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
exec "$here/build/bin/VEXLOR"
