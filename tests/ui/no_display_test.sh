#!/bin/sh
# The program started where there is no display to show its window on: a plain message naming the
# display and exit status 1, not Qt's abort with its hint to reinstall.
# Usage: no_display_test.sh <granulix binary>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check NAME EXPECTED-MESSAGE ENV-ARGS...: runs the program under `env ENV-ARGS` and checks its end.
check() {
    name=$1 expected=$2
    shift 2
    env -u QT_QPA_PLATFORM "$@" timeout 20 "$program" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status, expected 1; stderr: $(cat "$work/err")"
    tail -n 1 "$work/err" | grep -qxF "$expected" ||
        fail "$name: last line of stderr is '$(tail -n 1 "$work/err")', expected '$expected'"
    ! grep -q "Reinstalling" "$work/err" || fail "$name: stderr still suggests reinstalling"
    echo "ok: $name"
}

check "no display set" \
    "granulix: cannot open the window: there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session" \
    -u DISPLAY -u WAYLAND_DISPLAY
# A display number no X server listens on (the X socket directory is left alone).
check "a display that does not answer" \
    "granulix: cannot open the window on DISPLAY ':97', WAYLAND_DISPLAY '': could not connect to display :97" \
    -u WAYLAND_DISPLAY DISPLAY=:97
echo PASS
