#!/usr/bin/env bash
# docs/making-an-issue.md, step by step, on a copy of the sources: an
# article replaced, a page drawn in the art format, a page as an ANSI editor
# saves it (with its SAUCE record), a menu title changed, the ranges listed,
# the picture replaced from a PNG, then rebuilt and played headless; every
# file the guide names exists after its commands, and the tests of the
# shipped content pass on the issue of one's own.
#   making_an_issue_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
src="$work/src" build="$work/src/build" tools="$work/src/build/tools"
mkdir -p "$src"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git --exclude=./obj-\* --exclude=./tests/web/node_modules \
  -cf - . | tar -C "$src" -xf -

# configure SETTINGS...: as the guide reconfigures, in the clone.
configure() {
  (cd "$src" && cmake -B build "$@") >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
}
# Two jobs: the rest of the suite runs beside this build.
build() {
  cmake --build "$build" -j 2 --target "$@" >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; return 1; }
}

# The guide's first build, as ./play does it; then every file the guide
# names is there (and every tool it names).
(cd "$src" && cmake --preset play && cmake --build --preset play -j 2) >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; exit 1; }
build make_icon || exit 1
named=$(grep -o 'build/[A-Za-z0-9_./-]*[A-Za-z0-9]' "$src/docs/making-an-issue.md" | sort -u)
[ -n "$named" ] || fail "the guide names no file of the build"
for path in $named build/tools/art2ansi build/tools/build_datafile build/tools/picture_builder; do
  [[ "$path" == build/pages/* ]] && continue  # <same stem> of the page, checked below
  [ -e "$src/$path" ] || fail "the guide names $path, which its build did not make"
done
ls "$build"/pages/*.ans >/dev/null 2>&1 || fail "no page drawn into build/pages/"

# 1. An article replaced: our own text in item 1.1, with a box and an accent.
cat >"$src/content/articles/1.1-the-serious-message.txt" <<'TEXT'
╔══════════════════════════════╗
║  OUR OWN SERIOUS MESSAGE     ║
╚══════════════════════════════╝

Café sandwiches are serious business.
TEXT

# 2. A page drawn in the art format, replacing item 5.3.
cat >"$src/content/pages/5.3-nullspire.art" <<'ART'
# Our own page.
[palette]
Y = 1E
[chars]

  OUR OWN ART PAGE
[colors]

  YYYYYYYYYYYYYYYY
ART

# 3. A page from an ANSI editor for item 5.2: CR LF and a SAUCE record, as
# art2ansi --standard writes one to share, and the item's .art taken away.
cat >"$work/board.art" <<'ART'
[palette]
R = 4F
[chars]
 AN EDITOR'S PAGE

 on two rows
[colors]
 RRRRRRRRRRRRRRRR

 RRRRRRRRRRR
ART
"$tools/art2ansi" "$work/board.art" "$work/shared.ans" --standard 5.2 || fail "art2ansi --standard"
shared=$(od -An -c "$work/shared.ans" | tr -d ' \n')
[[ "$shared" == *'\r\n'* ]] || fail "art2ansi --standard: no CR LF line ends"
tail -c 128 "$work/shared.ans" | grep -aq '^SAUCE00Cindervault *sQuALoRiX' ||
  fail "art2ansi --standard: no SAUCE record with the title and group: $(tail -c 128 "$work/shared.ans")"
rm "$src/content/pages/5.2-cindervault.art"
cp "$work/shared.ans" "$src/content/pages/5.2-editors-board.ans"

# 4. A menu title changed in the table of contents.
sed -i 's/"The Serious Message"/"Our Own Message"/' "$src/reader/table_of_contents.h"
grep -q '"Our Own Message"' "$src/reader/table_of_contents.h" || fail "the title did not change"

# 6. The picture replaced from a PNG: a 320x200 corner of the title board,
# as the reader draws it.
(cd "$build/bin" && PC_DISPLAY=headless PC_KEYS= PC_SNAPSHOT="$work/board.png" ./reader >/dev/null)
"$tools/make_icon" "$work/board.png" 0 0 320 200 320x200 "$work/picture.png" || fail "make_icon"
configure -DZAVOVU_PICTURE="$work/picture.png" -DZAVOVU_TESTS=ON -DZAVOVU_BENCH=OFF

# 7. Rebuild: the builder says what it did with the editor's record.
build reader picshow datafile build_datafile || exit 1
grep -q 'warning: ".*5.2-editors-board.ans": dropped its SAUCE record ("Cindervault" of "sQuALoRiX")' "$work/build.log" ||
  fail "no word of the dropped SAUCE record: $(grep -i sauce "$work/build.log")"
grep -Eq 'picture\.png": [0-9]+ colours in, [0-9]+ out; entries 0-15 the text colours' "$work/build.log" ||
  fail "no word of the picture's colours: $(grep -i colours "$work/build.log")"

# 5. How full each range is, with the new title and our short article.
list=$(cmake --build "$build" --target ranges 2>&1)
grep -Eq ' 1\.1 +text .*Our Own Message$' <<<"$list" || fail "--list lacks the new title: $list"
grep -Eq ' 5\.2 +ANSI .*Cindervault$' <<<"$list" || fail "--list lacks the editor's page: $list"

# The picture program carries the PNG.
"$tools/picture_builder" build "$work/picture.png" "$work/direct.exe" || fail "picture_builder build"
cmp -s "$work/direct.exe" "$build/bin/PICSHOW.EXE" || fail "PICSHOW.EXE is not made from the PNG"

# Play, headless: each item shows what we put there.
screen_text() {  # the characters of a .txt snapshot, one line per row
  while IFS= read -r row; do
    local line=""
    for ((i = 0; i < ${#row}; i += 4)); do
      local code=${row:i:2}
      [ "$code" = 00 ] && code=20  # a blank, as the screen shows it
      line+="\\x$code"
    done
    printf '%b\n' "$line"
  done <"$1" | iconv -f CP437 -t UTF-8
}
left8='{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}'
# item | keys | text the screen must show
while IFS='|' read -r what keys expected; do
  rm -f "$work/shot.txt"
  (cd "$work" && PC_DISPLAY=headless PC_KEYS="$keys" PC_SNAPSHOT="$work/shot.txt" "$build/bin/reader" >/dev/null)
  [ -s "$work/shot.txt" ] || { fail "$what: no snapshot"; continue; }
  shown=$(screen_text "$work/shot.txt")
  [[ "$shown" == *"$expected"* ]] || fail "$what: no '$expected' on the screen:"$'\n'"$shown"
done <<CASES
the menu title|$left8{Left}{Left}{Enter}|Our Own Message
the article's title over it|$left8{Left}{Left}{Enter}{Enter}|Our Own Message
the article|$left8{Left}{Left}{Enter}{Enter}|Café sandwiches are serious business.
the art page|$left8{Enter}{Down}{Down}{Enter}|OUR OWN ART PAGE
the editor's page|$left8{Enter}{Down}{Enter}|AN EDITOR'S PAGE
CASES
(cd "$work" && PC_DISPLAY=headless PC_KEYS=x "$build/bin/picshow" >/dev/null) || fail "picshow did not show the picture"

# The tests that check the shipped content pass on the issue of one's own:
# they read the table of contents, not the titles of ours.
build content_tests game_tests articles_tests articles_datafile_tests reading_modes_tests || exit 1
for suite in content_tests game_tests articles_tests articles_datafile_tests reading_modes_tests; do
  (cd "$build/tests" && "./$suite" --gtest_brief=1) >"$work/suite.log" 2>&1 ||
    { fail "$suite on the issue of one's own:"; grep -E 'FAILED|Failure|error' "$work/suite.log" | head -n 20; }
done

[ "$failures" -eq 0 ] && echo "making an issue: every step worked"
exit $((failures > 0))
