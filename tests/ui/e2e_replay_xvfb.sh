#!/bin/sh
# A game played in the real program under a virtual X server, with real X key and mouse events: strokes
# with all three buttons, picks, the pause, steps and an undo. Its recording, saved with Ctrl+Shift+S
# through the file dialog, replays in granulix-sim to the very picture the window shows, and opened in
# the window again (played as fast as it goes) ends on that picture too. The recording and the runner's
# frame hashes at a set of its ticks are left in OUT_DIR, for the browser build's runner to replay.
# Usage: e2e_replay_xvfb.sh <granulix binary> <granulix-sim binary> <OUT_DIR>
set -eu

APP=${1:?usage: e2e_replay_xvfb.sh <granulix binary> <granulix-sim binary> <OUT_DIR>}
SIM=${2:?usage: e2e_replay_xvfb.sh <granulix binary> <granulix-sim binary> <OUT_DIR>}
OUT=${3:?usage: e2e_replay_xvfb.sh <granulix binary> <granulix-sim binary> <OUT_DIR>}
SKIP=77

for tool in Xvfb xdotool xdpyinfo import convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
[ -x "$SIM" ] || { echo "FAIL: no scene runner at $SIM"; exit 1; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

# shellcheck source=/dev/null
. "$(dirname "$0")/../../scripts/xvfb.sh"

begin_session
fail() { echo "FAIL: $*"; exit 1; }
export HOME="$WORK/home"
mkdir -p "$HOME"
start_xvfb "$WORK"

surface() { convert "$1" -crop 425x305+0+32 +repage "$2"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
keys() { xdotool windowfocus --sync "$WID" key --clearmodifiers "$@"; sleep 0.3; }
click() { xdotool mousemove --window "$WID" "$1" "$2" click 1; sleep 0.2; }
# stroke BUTTON X0 Y0 X1 Y1: a stroke with mouse button BUTTON (1 left, 2 middle, 3 right) in the window's
# coordinates.
stroke() {
    xdotool mousemove --window "$WID" "$2" "$3" mousedown "$1"
    sleep 0.2
    xdotool mousemove --window "$WID" "$(( ($2 + $4) / 2 ))" "$(( ($3 + $5) / 2 ))"
    sleep 0.1
    xdotool mousemove --window "$WID" "$4" "$5"
    sleep 0.2
    xdotool mouseup "$1"
    sleep 0.3
}
# wait_for_window TITLE: the id of a visible window so named, within 10 s.
wait_for_window() {
    local i=0 id=
    while [ -z "$id" ]; do
        i=$((i + 1)); [ $i -le 50 ] || fail "no window named '$1' within 10 s"
        sleep 0.2
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    done
    echo "$id"
}

start_granulix "$APP" "$WORK"
# The palette's buttons: panel + place + half the 41-pixel button.
click 460 180        # "Písek"
stroke 1 60 100 200 110
click 460 246        # "Voda"
stroke 3 250 60 380 70  # clouds that rain water
click 508 68         # "Kytka"
stroke 2 100 250 150 260
keys space            # pause
keys period period period
click 460 68         # "Zeď"
stroke 1 200 200 300 200
keys ctrl+z           # the wall stroke goes
keys period
keys space            # on again
sleep 1.5
keys space            # and paused for good: the surface stays as it is
sleep 0.5
import -window "$WID" "$WORK/window.png"
surface "$WORK/window.png" "$WORK/window_surface.png"

RECORDING="$WORK/hra.granulix-zaznam"
keys ctrl+shift+s
DIALOG=$(wait_for_window 'Uložit záznam hry')
xdotool windowfocus --sync "$DIALOG" type --delay 20 "$RECORDING"
xdotool windowfocus --sync "$DIALOG" key Return
i=0
while [ ! -s "$RECORDING" ]; do
    i=$((i + 1)); [ $i -le 50 ] || fail "the recording was not saved within 10 s"
    sleep 0.2
done
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=
cp "$RECORDING" "$OUT/window.granulix-zaznam"
echo "the window's recording: $(wc -c <"$RECORDING") bytes"

# The runner replays it whole to the window's picture.
printf 'replay %s\nframe %s\n' "$RECORDING" "$WORK/replayed.png" | "$SIM" - >/dev/null
REPLAYED=$(differing "$WORK/window_surface.png" "$WORK/replayed.png")
echo "granulix-sim's replay differs from the window in $REPLAYED pixels"
[ "$REPLAYED" = 0 ] || fail "the runner's replay differs from the window in $REPLAYED pixels"

# Frame hashes along the way, for the browser build's runner to match.
{
    echo "replay window.granulix-zaznam 1"
    echo "framehash"
    for n in 5 10 20 40 80; do
        echo "tick $n"
        echo "framehash"
        echo "dump"
    done
} >"$OUT/window_replay.scene"
(cd "$OUT" && "$SIM" window_replay.scene >window_replay.out)
[ "$(grep -c '^framehash' "$OUT/window_replay.out")" = 6 ] || fail "the runner gave no frame hashes"

# Opened in the window, played as fast as it goes: it ends on the same picture, the game the player's.
start_granulix "$APP" "$WORK" "$RECORDING"
sleep 0.5
# The recording's panel (432,344), its controls (8,56), the fastest button (4 + 5 x 28 - 14).
click 598 420
sleep 3
import -window "$WID" "$WORK/again.png"
cp "$WORK/again.png" "$OUT/e2e_replay_window.png"
surface "$WORK/again.png" "$WORK/again_surface.png"
AGAIN=$(differing "$WORK/window_surface.png" "$WORK/again_surface.png")
echo "the window's own replay differs from the game in $AGAIN pixels"
[ "$AGAIN" = 0 ] || fail "the window's replay differs from the game in $AGAIN pixels"
echo "PASS"
