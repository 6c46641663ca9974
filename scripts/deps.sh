#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, when any is.
#   deps.sh        everything: the programs, the tests and the benchmarks
#   deps.sh run    only what building VEXLOR needs
#   deps.sh fuzz   everything, and clang with libFuzzer for the fuzz targets
#   deps.sh web    only what building the web page needs (emscripten, and a native mkplate)
set -euo pipefail
pkgs=(build-essential cmake ninja-build)
# The web page: emscripten (with Debian's node and its JavaScript optimiser's acorn), the
# libraries of the native mkplate that makes its picture programs, and the console fonts.
web=(emscripten pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev libimagequant-dev
     console-data console-setup-linux python3)
case ${1:-} in
  run) ;;
  web) pkgs+=("${web[@]}") ;;
  *)
    pkgs+=(pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev libsdl2-dev libpng-dev
           libjpeg62-turbo-dev libimagequant-dev libx11-dev tmux xvfb xauth parallel
           console-data console-setup-linux file python3 python3-selenium chromium chromium-driver)
    # The web page, and ImageMagick for its tests' comparisons.
    pkgs+=("${web[@]}" imagemagick)
    # npm brings the page tests' accessibility audit (axe-core) into the build folder: Debian's,
    # unless the machine has an npm of its own (with its own node).
    command -v npm >/dev/null || pkgs+=(npm)
    [[ ${1:-} == fuzz ]] && pkgs+=(clang libclang-rt-14-dev)
    ;;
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
