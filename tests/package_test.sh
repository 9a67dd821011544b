#!/usr/bin/env bash
# The Debian package, end to end, as a maintainer builds it: two copies of
# the sources in different directories, built at different times with a
# different time zone, umask and locale by dpkg-buildpackage, must give
# byte-identical packages; lintian --pedantic must find nothing that is not
# overridden in them or in the source package; the listing holds the game layout and nothing else; and
# unpacked into a root of its own, the programs run from /usr/games from
# an unrelated directory, the manual pages open and the desktop entries
# validate.
#   package_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool (scripts/install-packages installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check WHAT COMMAND...: the command must succeed.
check() { local what=$1; shift; "$@" >"$work/last.out" 2>&1 || { fail "$what: $*"; sed 's/^/  | /' "$work/last.out"; }; }

# copy DIR: the sources as a clone has them, without builds of the tree.
copy() {
  mkdir -p "$1"
  tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=./obj-\* --exclude=./debian/zavovu \
    --exclude=./debian/.debhelper --exclude=./debian/tmp --exclude='./debian/*.substvars' \
    --exclude=./debian/files --exclude=./debian/debhelper-build-stamp --exclude='./debian/*.log' \
    --exclude=./tests/web/node_modules -cf - . |
    tar -C "$1" -xf -
}
# build DIR ENV...: dpkg-buildpackage in DIR with those settings.
build() {
  local dir=$1; shift
  (cd "$dir" && env "$@" DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; exit 1; }
}
copy "$work/one/zavovu"
build "$work/one/zavovu" TZ=UTC LC_ALL=C.UTF-8
copy "$work/second/place/sources"
(umask 0002 && build "$work/second/place/sources" TZ=Pacific/Kiritimati LC_ALL=C)

deb=$(ls "$work"/one/zavovu_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { fail "no zavovu_*_amd64.deb"; ls "$work/one"; exit 1; }
for first in "$work"/one/*.deb; do
  second="$work/second/place/$(basename "$first")"
  if ! cmp -s "$first" "$second"; then
    fail "$(basename "$first") differs between the two builds"
    for side in first second; do
      mkdir -p "$work/unpacked-$side"
      dpkg-deb -R "${!side}" "$work/unpacked-$side"
    done
    diff -r "$work/unpacked-first" "$work/unpacked-second" | head -n 20
  fi
  echo "$(sha256sum "$first" | cut -d' ' -f1)  $(basename "$first")"
done

# Lintian: nothing at all, pedantic, informational and experimental tags
# included, but what debian/zavovu.lintian-overrides and
# debian/source/lintian-overrides override, each with why; the source
# package too.
copy "$work/source/zavovu"
(cd "$work/source/zavovu" && dpkg-buildpackage -us -uc -S -d) >"$work/source.log" 2>&1 ||
  { fail "the source package:"; tail -n 20 "$work/source.log"; }
lintian --pedantic -I -E "$work"/one/*.changes "$work"/source/*_source.changes 2>&1 |
  grep -v 'running with root privileges' >"$work/lintian"
[ -s "$work/lintian" ] && { fail "lintian:"; sed 's/^/  | /' "$work/lintian"; }

# The listing: the game layout, and nothing outside /usr.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/listing"
for path in usr/games/zavovu usr/games/picshow usr/lib/games/zavovu/reader usr/lib/games/zavovu/picshow \
  usr/lib/games/zavovu/zavovu-window.so usr/lib/games/zavovu/zavovu-snapshot.so usr/share/games/zavovu/ZAVOVU.EXE usr/share/games/zavovu/PICSHOW.EXE \
  usr/share/man/man6/zavovu.6.gz usr/share/man/man6/picshow.6.gz usr/share/doc/zavovu/copyright \
  usr/share/doc/zavovu/changelog.gz usr/share/applications/zavovu.desktop \
  usr/share/applications/zavovu-picshow.desktop; do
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
grep -rl --binary-files=text -e "$work/one" -e "$work/second" "$root" && fail "a build directory is named in the package"
grep -q 'GPL-2' "$root/usr/share/doc/zavovu/copyright" || fail "the copyright file does not name the font's licence"
for file in reader picshow zavovu-window.so zavovu-snapshot.so; do
  file "$root/usr/lib/games/zavovu/$file" | grep -q ', stripped' || fail "$file is not stripped"
  readelf -d "$root/usr/lib/games/zavovu/$file" | grep -q 'BIND_NOW' || fail "$file is not bound now"
done

# Run from a directory that has nothing to do with the package or the build.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere" || exit 1
export PATH="$root/usr/games:$PATH" PC_DISPLAY=headless
quit='{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Esc}{Enter}{Enter}'
# name | command | exit code | text the standard output must hold
while IFS='|' read -r what command code expected; do
  out=$(eval "$command" 2>"$work/err")
  status=$?
  [ "$status" -eq "$code" ] || fail "$what: exit $status, not $code ($(cat "$work/err"))"
  [[ "$out" == *"$expected"* ]] || fail "$what: no '$expected' in: $out"
done <<'CASES'
zavovu --help|zavovu --help|0|Usage: zavovu [
zavovu --version|zavovu --version|0|zavovu (zavovu) 
picshow --help|picshow -h|0|Usage: picshow [
an unknown option names zavovu|zavovu --bogus 2>&1|64|Try 'zavovu --help'
the magazine finds its data and quits|PC_KEYS="$quit" zavovu|0|
the magazine opens an article|PC_KEYS="{Right}{Enter}{Enter}{Esc}{Esc}$quit" zavovu|0|
the picture shows and takes a key|PC_KEYS=x PC_SNAPSHOT=picture.png picshow|0|
the manual page of the magazine|MANWIDTH=80 man -l "$root/usr/share/man/man6/zavovu.6.gz"|0|zavovu - the ZAVOVU disk magazine
the manual page of the picture|MANWIDTH=80 man -l "$root/usr/share/man/man6/picshow.6.gz"|0|picshow - the ZAVOVU self-displaying picture
CASES
[ -s picture.png ] || fail "picshow wrote no snapshot"
for entry in "$root"/usr/share/applications/*.desktop; do
  check "desktop-file-validate $(basename "$entry")" desktop-file-validate "$entry"
  grep -qx 'Exec=[a-z]* --window' "$entry" || fail "$(basename "$entry"): $(grep '^Exec=' "$entry")"
done

[ "$failures" -eq 0 ] && echo "package: all checks passed"
exit $((failures > 0))
