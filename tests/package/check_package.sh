#!/usr/bin/env bash
# Builds the Debian packages of the build folder BUILD into OUT and checks them: lintian finds no
# error or warning, the readout tools stand on the C and C++ runtime and terminfo alone, the
# picture programs name their libraries and only recommend the console fonts, and the desktop
# entries start the programs with their icons.
#   check_package.sh BUILD OUT
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
failed=0
fail() { echo "$*" >&2; failed=1; }
deb_of() {
  local found=("$out"/"$1"_*.deb)
  [[ -f ${found[0]} ]] || { echo "no package $1 in $out: $(ls "$out")" >&2; exit 1; }
  echo "${found[0]}"
}
vexlor=$(deb_of vexlor)
plates=$(deb_of plates)

# Debian's own review of a package: no error and no warning (informational tags are allowed).
for deb in "$vexlor" "$plates"; do
  report=$(lintian --pedantic --fail-on none "$deb" 2>&1 | grep -E '^[EW]: ' || true)
  [[ -z $report ]] || fail "lintian on $(basename "$deb"):
$report"
done

names_of() { dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sed '/^$/d'; }
unexpected=$(names_of "$vexlor" Depends | grep -vxE 'libc6|libstdc\+\+6|libgcc-s1|libtinfo6' || true)
[[ -z $unexpected ]] || fail "vexlor depends on more than the C and C++ runtime and terminfo: $unexpected"
depends=$(names_of "$plates" Depends)
for package in libsdl2-2.0-0 libpng16-16 libjpeg62-turbo libimagequant0; do
  grep -qxF "$package" <<<"$depends" || fail "plates does not depend on $package ($depends)"
done
recommends=$(names_of "$plates" Recommends)
for package in console-data console-setup-linux; do
  grep -qxF "$package" <<<"$recommends" || fail "plates does not recommend $package"
  grep -qxF "$package" <<<"$depends" && fail "plates depends on $package, which it only recommends"
done

# The desktop entries start the programs from the PATH, with an icon of every size; VEXLOR in a
# terminal.
entries=$out/entries
for deb in "$vexlor" "$plates"; do dpkg-deb -x "$deb" "$entries"; done
for name in VEXLOR PLATE1 PLATE2; do
  entry=$entries/usr/share/applications/$name.desktop
  [[ -f $entry ]] || { fail "no desktop entry $name"; continue; }
  grep -qx "Exec=$name" "$entry" || fail "$name.desktop does not start $name"
  grep -qx "Icon=$name" "$entry" || fail "$name.desktop names no icon $name"
  terminal=false
  [[ $name == VEXLOR ]] && terminal=true
  grep -qx "Terminal=$terminal" "$entry" || fail "$name.desktop: Terminal is not $terminal"
  for size in 16 32 48 256; do
    [[ -s $entries/usr/share/icons/hicolor/${size}x${size}/apps/$name.png ]] ||
      fail "no ${size}x${size} icon for $name"
  done
done
exit "$failed"
