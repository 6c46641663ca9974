#!/usr/bin/env bash
# Checks the include lines against the layers (scripts/check_layers.py), then builds everything
# from nothing and runs every test: once plain (with the web page, built by scripts/web.sh, and
# its tests in headless Chromium), once under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the emulated PC's, the viewer's, the tools' and the presenters' suites once more under
# ThreadSanitizer (their timer, processor and presenter threads share state). Under CI, compiler
# warnings are errors. Every build is made with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
python3 scripts/check_layers.py
jobs=$(nproc)
# Every build folder is built with Ninja; one made earlier with another generator starts anew.
for dir in build build-asan build-tsan; do
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
done
common=(-G Ninja -DBUILD_TESTING=ON -DBUILD_PICTURES=ON -DWERROR="$([[ -n ${CI:-} ]] && echo ON || echo OFF)")

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON "${common[@]}" \
  -DWEB_PAGE_DIR="$PWD/build-web/page"
cmake --build build -j "$jobs"
# The page's picture programs are made by this build's mkplate.
MKPLATE=build/bin/mkplate bash scripts/web.sh build
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF "${common[@]}"
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")

threaded=(pc picture tools present)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE_THREADS=ON \
  -DBUILD_BENCHMARKS=OFF "${common[@]}"
cmake --build build-tsan -j "$jobs" --target "${threaded[@]/%/_tests}"
# The window's tests drive SDL and the X server's software renderer, libraries the sanitizer cannot
# see into (it reports their own threads' work as races), at a speed it cannot keep: they run in
# the two runs above.
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure -j "$jobs" -L "^($(IFS='|'; echo "${threaded[*]}"))\$" \
    -E '^(WindowTest|EndingTest)\.')
