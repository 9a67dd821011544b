#!/usr/bin/env bash
# The build paths a user takes besides the presets, on a copy of the
# sources: CMake's default generator (what distributions and IDEs run)
# configures and builds what playing and installing need, and the browser
# site (a build of its own inside this one); then `cmake --install --prefix DIR` installs the programs,
# which run from there; and a build configured without the install rules
# refuses to install instead of installing nothing.
#   build_paths_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
src="$work/src"
mkdir -p "$src"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=./obj-\* --exclude=./debian/zavovu -cf - . |
  tar -C "$src" -xf -

# The default generator, from a relative build directory as the README's
# plain command has it.
cd "$work" || exit 1
cmake -S src -B b -DCMAKE_BUILD_TYPE=Release -DZAVOVU_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
grep -q 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' b/CMakeCache.txt || fail "not the default generator"
targets=(reader picshow zavovu_window datafile packaging_files)
[ -n "$(command -v emcc)" ] && targets+=(web_site)
for target in "${targets[@]}"; do
  cmake --build b -j 4 --target "$target" >"$work/build.log" 2>&1 || { fail "build $target:"; tail -n 20 "$work/build.log"; }
done

prefix="$work/prefix"
cmake --install b --prefix "$prefix" --strip >"$work/install.log" 2>&1 || { fail "install:"; cat "$work/install.log"; }
for path in bin/zavovu bin/picshow lib/zavovu/reader lib/zavovu/zavovu-window.so share/zavovu/ZAVOVU.EXE \
  share/man/man6/zavovu.6.gz share/applications/zavovu.desktop share/icons/hicolor/64x64/apps/zavovu.png; do
  [ -e "$prefix/$path" ] || fail "the install lacks $path"
done
file -L "$prefix/bin/zavovu" | grep -q ', stripped' || fail "--strip left the programs unstripped"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
version=$("$prefix/bin/zavovu" --version) || fail "zavovu --version"
[ "$version" = "zavovu (zavovu) $(sed -n 's/^project(zavovu VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
  fail "zavovu --version: $version"
quit='{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Esc}{Enter}{Enter}'
PC_DISPLAY=headless PC_KEYS="$quit" "$prefix/bin/zavovu" >/dev/null || fail "the installed magazine did not find its data and quit"

# Without the install rules: a loud refusal, not a silent success.
cd "$work" || exit 1
cmake -S src -B off -G Ninja -DZAVOVU_PACKAGING=OFF -DZAVOVU_TESTS=OFF -DZAVOVU_BENCH=OFF >/dev/null 2>&1 ||
  fail "configure without packaging"
if out=$(cmake --install off --prefix "$work/nothing" 2>&1); then
  fail "an install without its rules succeeded: $out"
fi
[[ "$out" == *ZAVOVU_PACKAGING=ON* ]] || fail "the refusal does not say what to do: $out"

[ "$failures" -eq 0 ] && echo "build paths: all worked"
exit $((failures > 0))
