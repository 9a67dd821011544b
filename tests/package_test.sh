#!/usr/bin/env bash
# The Debian package, end to end: cpack builds it from the build tree, its
# listing holds the install and nothing else, and unpacked into a root of
# its own the programs run headless from an unrelated directory, the
# manual pages open and the desktop entries validate.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check WHAT COMMAND...: the command must succeed.
check() { local what=$1; shift; "$@" >"$work/last.out" 2>&1 || { fail "$what: $*"; sed 's/^/  | /' "$work/last.out"; }; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zavovu_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { fail "no zavovu_*_amd64.deb"; ls -R "$work/out"; exit 1; }

# The listing: what must be there, and nothing outside /usr or of the build.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/listing"
for path in usr/bin/zavovu usr/bin/picshow usr/lib/zavovu/reader usr/lib/zavovu/picshow \
  usr/lib/zavovu/zavovu-window.so usr/lib/zavovu/zavovu-snapshot.so usr/share/zavovu/ZAVOVU.EXE usr/share/zavovu/PICSHOW.EXE \
  usr/share/man/man6/zavovu.6.gz usr/share/man/man6/picshow.6.gz \
  usr/share/applications/zavovu.desktop usr/share/applications/zavovu-picshow.desktop; do
  grep -qx "$path" "$work/listing" || fail "the package lacks $path"
done
for size in 16 32 48 64 128 256; do
  for icon in zavovu zavovu-picshow; do
    grep -qx "usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" "$work/listing" ||
      fail "the package lacks the ${size}x${size} icon $icon"
  done
done
grep -v '^usr/' "$work/listing" | grep -v '^$' && fail "paths outside /usr"

# The fields: SDL2 and the font are for the window only.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *libsdl2-2.0-0* && "$recommends" == *console-data* ]] || fail "Recommends: $recommends"
[[ "$depends" != *sdl* ]] || fail "SDL2 in Depends: $depends"

root="$work/root"
check "dpkg-deb -x" dpkg-deb -x "$deb" "$root"
grep -rl --binary-files=text "$build" "$root" && fail "the build directory $build is named in the package"

# Every library a program or a module asks for by name comes from a
# package the control file names: programs and the snapshot module from
# Depends, the window module also from Recommends.
for file in reader picshow zavovu-window.so zavovu-snapshot.so; do
  allowed="$depends"
  [ "$file" = zavovu-window.so ] && allowed="$depends, $recommends"
  names=",$(echo "$allowed" | sed 's/([^)]*)//g; s/ //g'),"
  for library in $(readelf -d "$root/usr/lib/zavovu/$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    package=$(dpkg -S "*/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
    [[ -n "$package" && "$names" == *",$package,"* ]] || fail "$file needs $library from '$package', not in: $allowed"
  done
done

# Run from a directory that has nothing to do with the package or the build.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere" || exit 1
export PATH="$root/usr/bin:$PATH" PC_DISPLAY=headless
quit='{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Esc}{Enter}{Enter}'
# name | command | exit code | text the standard output must hold
while IFS='|' read -r what command code expected; do
  out=$(eval "$command" 2>"$work/err")
  status=$?
  [ "$status" -eq "$code" ] || fail "$what: exit $status, not $code ($(cat "$work/err"))"
  [[ "$out" == *"$expected"* ]] || fail "$what: no '$expected' in: $out"
done <<'CASES'
zavovu --help|zavovu --help|0|Usage: reader
zavovu --version|zavovu --version|0|(zavovu) 
picshow --help|picshow --help|0|Usage: picshow
the magazine finds its data and quits|PC_KEYS="$quit" zavovu|0|
the magazine opens an article|PC_KEYS="{Right}{Enter}{Enter}{Esc}{Esc}$quit" zavovu|0|
the picture shows and takes a key|PC_KEYS=x PC_SNAPSHOT=picture.png picshow|0|
the manual page of the magazine|MANWIDTH=80 man -l "$root/usr/share/man/man6/zavovu.6.gz"|0|zavovu - the ZAVOVU disk magazine
the manual page of the picture|MANWIDTH=80 man -l "$root/usr/share/man/man6/picshow.6.gz"|0|picshow - the ZAVOVU self-displaying picture
CASES
[ -s picture.png ] || fail "picshow wrote no snapshot"
for entry in "$root"/usr/share/applications/*.desktop; do
  check "desktop-file-validate $(basename "$entry")" desktop-file-validate "$entry"
done

[ "$failures" -eq 0 ] && echo "package: all checks passed"
exit $((failures > 0))
