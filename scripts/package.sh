#!/usr/bin/env bash
# Builds the two Debian packages, vexlor (VEXLOR and readout) and plates (the picture programs),
# from nothing in build-deb/, with Debian's hardening flags and without the tests, benchmarks or
# page: only what `deps.sh build` installs is needed. The packages land in build-deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEB_BUILD_FLAGS=ON \
  -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DBUILD_PICTURES=ON
cmake --build build-deb -j "$(nproc)"
(cd build-deb && cpack -G DEB)
ls build-deb/*.deb
