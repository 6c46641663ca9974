#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, when any is.
#   deps.sh        everything: the programs, the tests and the benchmarks
#   deps.sh run    only what building VEXLOR needs
#   deps.sh fuzz   everything, and clang with libFuzzer for the fuzz targets
#   deps.sh web    only what building the web page needs (emscripten, and a native mkplate)
set -euo pipefail
pkgs=(build-essential cmake ninja-build)
# The picture programs' viewer is 8086 code, assembled at build time.
pkgs+=(nasm)
# The web page: emscripten (with Debian's node and its JavaScript optimiser's acorn), the
# libraries of the native mkplate that makes its picture programs, and the console fonts.
web=(emscripten pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev libimagequant-dev
     console-data console-setup-linux python3)
case ${1:-} in
  run) ;;
  web) pkgs+=("${web[@]}") ;;
  *)
    pkgs+=(nasm pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev libsdl2-dev libpng-dev
           libjpeg62-turbo-dev libimagequant-dev libx11-dev tmux xvfb xauth parallel
           console-data console-setup-linux file python3 python3-selenium chromium chromium-driver)
    # A PC that is not ours, for the tests that run the picture programs on DOS (label dosbox).
    pkgs+=(dosbox)
    # zlib: the 8086 single-step tests' gzip'd files (and the emulated PC's picture output).
    pkgs+=(zlib1g-dev)
    # The web page, and ImageMagick for its tests' comparisons.
    pkgs+=("${web[@]}" imagemagick)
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
