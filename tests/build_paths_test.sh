#!/usr/bin/env bash
# The build paths a user takes, on copies of the sources: ./play's build
# (preset play) and then `cmake --install build --prefix DIR`, which
# installs the programs, stripped, and they run from there; CMake's default
# generator (what distributions and IDEs run) from a relative build folder,
# which builds the programs, the browser site (a build of its own inside
# this one) and tests that ctest then runs; and a build configured without
# the install rules, which refuses to install instead of installing
# nothing.
#   build_paths_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# copy DIR: the sources, without builds of the tree.
copy() {
  mkdir -p "$1"
  tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=./obj-\* --exclude=./debian/zavovu \
    --exclude=./tests/web/node_modules -cf - . |
    tar -C "$1" -xf -
}
# run LOG COMMAND...: the command must succeed; its output is shown if not.
run() {
  local log=$1; shift
  "$@" >"$work/$log" 2>&1 || { fail "$*:"; tail -n 20 "$work/$log"; return 1; }
}

# ./play's build, four jobs beside the rest of the suite, then the install.
copy "$work/play"
cd "$work/play" || exit 1
run play-configure.log cmake --preset play && run play-build.log cmake --build --preset play -j 4
prefix="$work/prefix"
run install.log cmake --install "$work/play/build" --prefix "$prefix" --strip
for path in bin/zavovu bin/picshow lib/zavovu/reader lib/zavovu/picshow lib/zavovu/zavovu-window.so \
  share/zavovu/ZAVOVU.EXE share/zavovu/PICSHOW.EXE share/man/man6/zavovu.6.gz share/man/man6/picshow.6.gz \
  share/applications/zavovu.desktop share/icons/hicolor/64x64/apps/zavovu.png; do
  [ -e "$prefix/$path" ] || fail "the install lacks $path"
done
for program in reader picshow; do
  file "$prefix/lib/zavovu/$program" | grep -q ', stripped' || fail "--strip left $program unstripped"
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
version=$("$prefix/bin/zavovu" --version) || fail "zavovu --version"
[ "$version" = "zavovu (zavovu) $(sed -n 's/^project(zavovu VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] ||
  fail "zavovu --version: $version"
quit='{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Esc}{Enter}{Enter}'
PC_DISPLAY=headless PC_KEYS="$quit" "$prefix/bin/zavovu" >/dev/null || fail "the installed magazine did not find its data and quit"
PC_DISPLAY=headless PC_KEYS=x "$prefix/bin/picshow" >/dev/null || fail "the installed picture did not show"

# The default generator, from a relative build folder as the README's plain
# command has it: the programs, the site, and a test program ctest runs.
copy "$work/plain/src"
cd "$work/plain" || exit 1
run configure.log cmake -S src -B b -DZAVOVU_BENCH=OFF
grep -q 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' b/CMakeCache.txt || fail "not the default generator"
targets=(reader picshow zavovu_window datafile packaging_files command_line_tests)
[ -n "$(command -v emcc)" ] && targets+=(web_site)
for target in "${targets[@]}"; do
  run "build-$target.log" cmake --build b -j 4 --target "$target"
done
run ctest.log ctest --test-dir b -R '^CommandLine\.' --output-on-failure
grep -q '100% tests passed' "$work/ctest.log" || fail "ctest in the plain build ran no test: $(tail -n 3 "$work/ctest.log")"

# Without the install rules: a loud refusal, not a silent success.
run off-configure.log cmake -S src -B off -G Ninja -DZAVOVU_PACKAGING=OFF -DZAVOVU_TESTS=OFF -DZAVOVU_BENCH=OFF
if out=$(cmake --install off --prefix "$work/nothing" 2>&1); then
  fail "an install without its rules succeeded: $out"
fi
[[ "$out" == *ZAVOVU_PACKAGING=ON* ]] || fail "the refusal does not say what to do: $out"

[ "$failures" -eq 0 ] && echo "build paths: all worked"
exit $((failures > 0))
