#!/usr/bin/env bash
# Builds the Debian package of the build folder BUILD into OUT and checks what it holds and the
# packages it depends on.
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
debs=("$out"/*.deb)
((${#debs[@]} == 1)) || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
failed=0
fail() { echo "$*" >&2; failed=1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#')
for path in /usr/bin/VEXLOR /usr/bin/readout /usr/bin/PLATE1 /usr/bin/PLATE2 /usr/bin/plate \
            /usr/bin/mkplate /usr/share/plates/PLATE1.EXE /usr/share/plates/PLATE2.EXE \
            /usr/share/man/man1/VEXLOR.1 /usr/share/man/man1/readout.1 \
            /usr/share/man/man1/PLATE1.1 /usr/share/man/man1/PLATE2.1 \
            /usr/share/man/man1/plate.1 /usr/share/man/man1/mkplate.1 \
            /usr/share/applications/VEXLOR.desktop /usr/share/applications/PLATE1.desktop \
            /usr/share/applications/PLATE2.desktop; do
  grep -qx "$path" <<<"$contents" || fail "missing from the package: $path"
done
# Nothing of the build or the tests goes with it.
if grep -E '/tests/|_tests$|_bench$|\.a$' <<<"$contents"; then fail "build or test files in the package"; fi

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libsdl2-2.0-0 libpng16-16 libjpeg62-turbo libimagequant0 console-data \
               console-setup-linux libc6 libstdc++6; do
  grep -qxF "$package" <<<"$names" || fail "not among the dependencies: $package ($depends)"
done

# The desktop entries start the programs from the PATH; VEXLOR in a terminal.
entries=$out/entries
mkdir -p "$entries"
dpkg-deb -x "$deb" "$entries"
for name in VEXLOR PLATE1 PLATE2; do
  entry=$entries/usr/share/applications/$name.desktop
  [[ -f $entry ]] || continue
  grep -qx "Exec=$name" "$entry" || fail "$name.desktop does not start $name"
  grep -qx "Type=Application" "$entry" || fail "$name.desktop is not an application"
  terminal=false
  [[ $name == VEXLOR ]] && terminal=true
  grep -qx "Terminal=$terminal" "$entry" || fail "$name.desktop: Terminal is not $terminal"
done
# The programs are stripped of what only a debugger needs.
file "$entries/usr/bin/VEXLOR" | grep -q ', stripped' || fail "VEXLOR is not stripped"
exit "$failed"
