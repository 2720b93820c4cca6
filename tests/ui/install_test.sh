#!/bin/sh
# `cmake --install` into a fresh prefix puts the program, its menu entry, its icon and the types of saved
# fields and recordings where the freedesktop.org standards look for them, and each is well formed: the
# entry by desktop-file-validate when it is installed, the types by update-mime-database, which must map
# *.granulix and *.granulix-zaznam, and a file's magic, to theirs.
# Usage: install_test.sh <build directory>
set -eu

BUILD=${1:?usage: install_test.sh <build directory>}
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >"$PREFIX/install.log" 2>&1 || { cat "$PREFIX/install.log"; fail "cmake --install failed"; }

for file in bin/granulix share/applications/granulix.desktop share/icons/hicolor/scalable/apps/granulix.svg \
            share/mime/packages/granulix.xml; do
    [ -f "$PREFIX/$file" ] || fail "$file was not installed"
done
[ -x "$PREFIX/bin/granulix" ] || fail "the program is not executable"

DESKTOP="$PREFIX/share/applications/granulix.desktop"
grep -qx 'Exec=granulix %f' "$DESKTOP" || fail "the entry does not start granulix with the file"
grep -qx 'Icon=granulix' "$DESKTOP" || fail "the entry does not name the installed icon"
grep -qx 'MimeType=application/x-granulix;application/x-granulix-recording;' "$DESKTOP" ||
    fail "the entry does not open saved fields and recordings"
grep -qx 'Comment\[cs\]=Padající písek a živly' "$DESKTOP" || fail "the entry has no Czech comment"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$DESKTOP" || fail "desktop-file-validate refuses the entry"
else
    echo "note: desktop-file-validate is not installed; the entry was checked by its keys alone"
fi

grep -q '<svg' "$PREFIX/share/icons/hicolor/scalable/apps/granulix.svg" || fail "the icon is no SVG picture"

if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$PREFIX/share/mime" >"$PREFIX/mime.log" 2>&1 || { cat "$PREFIX/mime.log"; fail "update-mime-database refuses the type"; }
    grep -q '^50:application/x-granulix:\*\.granulix$' "$PREFIX/share/mime/globs2" ||
        fail "*.granulix is not application/x-granulix: $(cat "$PREFIX/share/mime/globs2")"
    grep -q '^50:application/x-granulix-recording:\*\.granulix-zaznam$' "$PREFIX/share/mime/globs2" ||
        fail "*.granulix-zaznam is not application/x-granulix-recording: $(cat "$PREFIX/share/mime/globs2")"
    grep -q 'application/x-granulix]' "$PREFIX/share/mime/magic" || fail "the field type has no magic"
    grep -q 'application/x-granulix-recording]' "$PREFIX/share/mime/magic" || fail "the recording type has no magic"
else
    echo "note: update-mime-database is not installed; the type was not compiled"
fi
echo "PASS"
