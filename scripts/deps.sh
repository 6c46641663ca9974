#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, when any is.
#   deps.sh        everything: the programs, the tests and the benchmarks
#   deps.sh run    only what building VEXLOR needs
#   deps.sh fuzz   everything, and clang with libFuzzer for the fuzz targets
set -euo pipefail
pkgs=(build-essential cmake ninja-build)
[[ ${1:-} == fuzz ]] && pkgs+=(clang libclang-rt-14-dev)
if [[ ${1:-} != run ]]; then
  pkgs+=(pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev libsdl2-dev libpng-dev
         libjpeg62-turbo-dev libimagequant-dev libx11-dev tmux xvfb xauth parallel
         console-data console-setup-linux file python3 python3-selenium chromium chromium-driver)
fi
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
