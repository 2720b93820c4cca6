#!/bin/sh
# The real program under a virtual X server, driven by real X mouse events: pick sand, paint it onto
# the surface, and see it appear and fall; then paint water with the right button held elsewhere. Also
# checks the window's size and title.
# Usage: e2e_xvfb.sh <granulix binary> <artifact directory>
set -eu

APP=${1:?usage: e2e_xvfb.sh <granulix binary> <artifact directory>}
ARTIFACTS=${2:?usage: e2e_xvfb.sh <granulix binary> <artifact directory>}
SKIP=77

for tool in Xvfb xdotool xdpyinfo import convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
mkdir -p "$ARTIFACTS"

# shellcheck source=/dev/null
. "$(dirname "$0")/../../scripts/xvfb.sh"

begin_session

fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$WORK"

start_granulix "$APP" "$WORK"

# Size and title.
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = 687 ] && [ "$HEIGHT" = 470 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 687x470"
TITLE=$(xdotool getwindowname "$WID")
[ "$TITLE" = Granulix ] || fail "window title is '$TITLE'"

# Pixels of one colour on the surface (window 0,32, 425 x 305): "count mean-y max-y" in surface rows.
pixels() {
    convert "$1" -crop 425x305+0+32 +repage txt:- |
        awk -F'[,:]' -v colour="$2" 'toupper($0) ~ colour { n++; s += $2; if ($2 > m) m = $2 }
                      END { if (n) printf "%d %d %d\n", n, s / n, m; else print "0 0 0" }'
}
sand() { pixels "$1" '#F8CD21'; }

# "Písek": panel (432,152) + button place (8,8) + half the 41-pixel button.
xdotool mousemove --window "$WID" 460 180 click 1
sleep 0.2
# Paint a short stroke with the left button held, then let go.
xdotool mousemove --window "$WID" 150 80 mousedown 1
sleep 0.2
xdotool mousemove --window "$WID" 180 82
sleep 0.2
xdotool mousemove --window "$WID" 210 84
sleep 0.2
xdotool mouseup 1
import -window "$WID" "$WORK/painted.png"
cp "$WORK/painted.png" "$ARTIFACTS/e2e_painted.png"
set -- $(sand "$WORK/painted.png")
PAINTED_COUNT=$1 PAINTED_MEAN=$2 PAINTED_MAX=$3
echo "painted: $PAINTED_COUNT sand pixels, mean row $PAINTED_MEAN, lowest row $PAINTED_MAX"
[ "$PAINTED_COUNT" -gt 0 ] || fail "no sand on the surface after painting"

# Look again every 0.2 s until the sand has fallen, for up to 5 s: a slow machine runs fewer frames.
tries=0
while :; do
    sleep 0.2
    import -window "$WID" "$WORK/fallen.png"
    set -- $(sand "$WORK/fallen.png")
    FALLEN_COUNT=$1 FALLEN_MEAN=$2 FALLEN_MAX=$3
    tries=$((tries + 1))
    if [ "$FALLEN_COUNT" -gt 0 ] && [ "$FALLEN_MEAN" -gt "$PAINTED_MEAN" ] && [ "$FALLEN_MAX" -gt "$PAINTED_MAX" ]; then
        break
    fi
    [ "$tries" -lt 25 ] || break
done
cp "$WORK/fallen.png" "$ARTIFACTS/e2e_fallen.png"
echo "later:   $FALLEN_COUNT sand pixels, mean row $FALLEN_MEAN, lowest row $FALLEN_MAX ($tries looks)"

[ "$FALLEN_COUNT" -gt 0 ] || fail "the sand vanished"
[ "$FALLEN_MEAN" -gt "$PAINTED_MEAN" ] || fail "the sand did not fall (mean row $PAINTED_MEAN -> $FALLEN_MEAN)"
[ "$FALLEN_MAX" -gt "$PAINTED_MAX" ] || fail "the lowest sand did not fall ($PAINTED_MAX -> $FALLEN_MAX)"

# Only the left button holds the mouse: with the right button held down on a panel, a left click on
# "Voda" (panel 432,216 + place 8,8 + half the button) still selects water and a left stroke paints it.
xdotool mousemove --window "$WID" 582 308 mousedown 3
sleep 0.2
xdotool mousemove --window "$WID" 460 244 click 1
sleep 0.2
xdotool mousemove --window "$WID" 300 60 mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.1
xdotool mouseup 3
import -window "$WID" "$WORK/water.png"
cp "$WORK/water.png" "$ARTIFACTS/e2e_water.png"
set -- $(pixels "$WORK/water.png" '#4358E9')
echo "water painted with the right button held on a panel: $1 pixels"
[ "$1" -gt 0 ] || fail "no water painted while the right button was held on a panel"

kill -0 "$APP_PID" 2>/dev/null || fail "the program exited"
echo "PASS"
