#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, when any is.
#   deps.sh        everything (also `deps.sh all`): the programs, the tests, the benchmarks and
#                  the web page with the tools its tests use
#   deps.sh run    only what building VEXLOR needs
#   deps.sh build  only what building every program and its Debian packages needs (no test,
#                  benchmark or page tools: what a packager installs)
#   deps.sh fuzz   everything, and clang with libFuzzer for the fuzz targets
#   deps.sh web    only what building the web page needs (emscripten, and a native mkplate)
set -euo pipefail
pkgs=(build-essential cmake ninja-build libncurses-dev)
# The web page: emscripten (with Debian's node and its JavaScript optimiser's acorn), the
# libraries of the native mkplate that makes its picture programs, and the console fonts.
web=(emscripten pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev libimagequant-dev zlib1g-dev
     nasm console-data console-setup-linux python3)
# Every program: the picture programs' libraries, the 8086 assembler, the icons' drawer and the
# package tools.
# (zlib: the console fonts, and the 8086 single-step tests' gzip'd files.)
programs=(pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev libimagequant-dev zlib1g-dev nasm
          python3 dpkg-dev file)
case ${1:-all} in
  run) ;;
  build) pkgs+=("${programs[@]}") ;;
  web) pkgs+=("${web[@]}") ;;
  all|fuzz)
    pkgs+=("${programs[@]}" lintian libgtest-dev libgmock-dev googletest libbenchmark-dev libx11-dev
           tmux xvfb xauth parallel console-data console-setup-linux python3-selenium chromium
           chromium-driver)
    # A PC that is not ours, for the tests that run the picture programs on DOS (label dosbox).
    pkgs+=(dosbox)
    # The web page, and ImageMagick for its tests' comparisons.
    pkgs+=("${web[@]}" imagemagick)
    # npm brings the page tests' accessibility audit (axe-core) into the build folder: Debian's,
    # unless the machine has an npm of its own (with its own node).
    command -v npm >/dev/null || pkgs+=(npm)
    [[ ${1:-} == fuzz ]] && pkgs+=(clang libclang-rt-14-dev)
    ;;
  *) echo "usage: deps.sh [all|run|build|web|fuzz]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing ${missing[*]}" >&2
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
