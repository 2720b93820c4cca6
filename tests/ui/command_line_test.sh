#!/bin/sh
# The program's command line: help and version answer and end the run before any window opens, with no
# display at all; what the program does not take is refused with status 2.
# Usage: command_line_test.sh <granulix binary>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check ARGS STATUS STREAM EXPECTED-FIRST-LINE: runs the program with ARGS (split on blanks) and no
# display, and checks its status and the first line it wrote on STREAM (out or err); the other stays empty.
check() {
    args=$1 expected_status=$2 stream=$3 expected=$4
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" $args >"$work/out" 2>"$work/err"
    status=$?
    other=err
    [ "$stream" = out ] || other=out
    first=$(head -n 1 "$work/$stream")
    if [ "$status" -ne "$expected_status" ] || [ "$first" != "$expected" ] || [ -s "$work/$other" ]; then
        echo "FAIL: granulix $args: status $status (expected $expected_status), first line of std$stream" \
            "'$first' (expected '$expected'), std$other: '$(cat "$work/$other")'" >&2
        failures=$((failures + 1))
    else
        echo "ok: granulix $args"
    fi
}

check "--help" 0 out "Použití: granulix [volby] [soubor.granulix]"
check "-h" 0 out "Použití: granulix [volby] [soubor.granulix]"
check "--version" 0 out "Granulix 1.0"
check "-v" 0 out "Granulix 1.0"
# Qt's own options are let through to Qt, not refused.
check "-platform offscreen --version" 0 out "Granulix 1.0"
check "--bogus" 2 err "granulix: neznámá volba 'bogus' (viz granulix --help)"
check "a.granulix b.granulix" 2 err "granulix: otevřít jde jen jedno uložené pole, ne 2 (viz granulix --help)"


"$program" --help 2>/dev/null | grep -q -- "-v, --version" || {
    echo "FAIL: the help does not list --version" >&2
    failures=$((failures + 1))
}
[ "$failures" -eq 0 ]
