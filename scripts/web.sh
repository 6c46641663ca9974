#!/usr/bin/env bash
# Builds the picture programs' web page into build-web/page/ (index.html, page.js, page.css,
# plates.js, plates.wasm: a static page, no server code) and serves it on 127.0.0.1.
#   web.sh         build, then serve the page (the address is printed; Ctrl+C ends it)
#   web.sh build   only build
# PORT picks the port (8000 by default); MKPLATE names a native mkplate to use instead of
# building one in build-web/host/.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
bash scripts/deps.sh web
# em++ 3.1.6 finds its JavaScript optimiser's modules (acorn) only in Debian's node folder.
export NODE_PATH=/usr/share/nodejs
log=$here/build-web/build.log
mkdir -p build-web
run_logged() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }
: >"$log"
# Both build folders are built with Ninja; one made earlier with another generator starts anew.
for dir in build-web build-web/host; do
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
done
echo "Building the web page in $here/build-web ..." >&2
if [[ -z ${MKPLATE:-} ]]; then
  # The picture programs are made by mkplate, a native program: only it is built here.
  [[ -f build-web/host/CMakeCache.txt ]] ||
    run_logged cmake -S . -B build-web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DBUILD_BENCHMARKS=OFF -DBUILD_PICTURES=ON
  run_logged cmake --build build-web/host --target mkplate -j "$(nproc)"
  MKPLATE=$here/build-web/host/bin/mkplate
fi
run_logged emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DMKPLATE="$(realpath "$MKPLATE")" \
  -DWERROR="$([[ -n ${CI:-} ]] && echo ON || echo OFF)"
run_logged cmake --build build-web -j "$(nproc)"
echo "The page is in $here/build-web/page/" >&2
[[ ${1:-} == build ]] && exit 0

port=${PORT:-8000}
echo "Serving the page at http://127.0.0.1:$port/ (Ctrl+C ends it)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$here/build-web/page" "$port"
