#!/usr/bin/env bash
# The scene player is linked into builds that have no file system (a browser page, the fuzzer): it
# must neither include the headers that reach files nor call anything that opens, writes or removes
# one, nor need libpng. Usage: player_has_no_files.sh LIBRARY SOURCE_DIR
set -euo pipefail
library=$1
sources=$2
fault=0

# Headers first: they say what a change meant to use even before it calls it.
if grep -nE '^\s*#\s*include\s*[<"](fstream|filesystem|unistd\.h|fcntl\.h|sys/[a-z_]+\.h|png\.h|zlib\.h|Q[A-Za-z]+)[>"]' \
        "$sources"/tools/scene_player.h "$sources"/tools/scene_player.cpp \
        "$sources"/tools/message_text.h "$sources"/tools/message_text.cpp; then
    echo "error: the player includes a header of files, POSIX, libpng or Qt (above)" >&2
    fault=1
fi

# Then what the built library needs from elsewhere.
calls=$(nm -u --format=just-symbols "$library" | sort -u)
file_calls=$(grep -xE '(f?open(64)?|openat(64)?|creat|fopen(64)?|f?stat(64)?|lstat(64)?|unlink(at)?|rename(at)?|mk[a-z]*temp[a-z]*|write|read|close|fclose|fwrite|fread|png_[a-z_]+)' <<<"$calls" || true)
classes=$(nm -u -C --format=just-symbols "$library" | grep -E 'std::(__cxx11::)?basic_(i|o)?fstream|std::(__cxx11::)?basic_filebuf|std::filesystem' || true)
if [[ -n "$file_calls$classes" ]]; then
    echo "error: the player calls into files or libpng:" >&2
    printf '%s\n' $file_calls "$classes" >&2
    fault=1
fi
[[ $fault -eq 0 ]] && echo "the player reaches no file and no libpng"
exit $fault
