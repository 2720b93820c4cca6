#!/bin/sh
# The player's kit in the real program under a virtual X server, driven by real X key and mouse events:
# Space pauses, a stroke painted over sand and undone with Ctrl+Z leaves the surface with its pixels as
# before, F12 writes a PNG of the surface into the pictures folder (made on the way), a saved field
# named on the command line opens at start, and a damaged one is said so before the field starts empty.
# Usage: e2e_kit_xvfb.sh <granulix binary> <granulix-sim binary> <artifact directory>
set -eu

APP=${1:?usage: e2e_kit_xvfb.sh <granulix binary> <granulix-sim binary> <artifact directory>}
SIM=${2:?usage: e2e_kit_xvfb.sh <granulix binary> <granulix-sim binary> <artifact directory>}
ARTIFACTS=${3:?usage: e2e_kit_xvfb.sh <granulix binary> <granulix-sim binary> <artifact directory>}
SKIP=77

for tool in Xvfb xdotool xdpyinfo import convert compare identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
[ -x "$APP" ] || { echo "FAIL: no program at $APP"; exit 1; }
[ -x "$SIM" ] || { echo "FAIL: no scene runner at $SIM"; exit 1; }
mkdir -p "$ARTIFACTS"

# shellcheck source=/dev/null
. "$(dirname "$0")/../../scripts/xvfb.sh"

begin_session

fail() { echo "FAIL: $*"; exit 1; }

# A home of its own, whose pictures folder does not exist yet.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/Obrázky"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
PICTURES="$HOME/Obrázky"

start_xvfb "$WORK"

# The surface (window 0,32, 425 x 305) of a screenshot of the window.
surface() { convert "$1" -crop 425x305+0+32 +repage "$2"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
keys() { xdotool windowfocus --sync "$WID" key --clearmodifiers "$@"; sleep 0.3; }
stop_app() { kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; APP_PID=; }
# paint BUTTON_X BUTTON_Y X0 Y0 X1 Y1: a click on the palette button, then a left stroke from (X0, Y0) to
# (X1, Y1), all in the window's coordinates.
paint() {
    xdotool mousemove --window "$WID" "$1" "$2" click 1
    xdotool mousemove --window "$WID" "$3" "$4" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$WID" "$5" "$6"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}

start_granulix "$APP" "$WORK"

keys space 5
# "Písek": panel (432,152) + button place (8,8) + half the 41-pixel button; a stroke of sand.
paint 460 180 100 150 300 160
import -window "$WID" "$WORK/before.png"
surface "$WORK/before.png" "$WORK/before_surface.png"

# "Zeď" (panel 432,40 + place 8,8 + half the button), and a stroke across the sand.
paint 460 68 200 60 210 250
import -window "$WID" "$WORK/painted.png"
surface "$WORK/painted.png" "$WORK/painted_surface.png"
CHANGED=$(differing "$WORK/before_surface.png" "$WORK/painted_surface.png")
echo "the wall stroke changed $CHANGED pixels"
[ "$CHANGED" -gt 100 ] || fail "the stroke painted nothing ($CHANGED pixels)"

keys ctrl+z
import -window "$WID" "$WORK/undone.png"
cp "$WORK/undone.png" "$ARTIFACTS/e2e_kit_undone.png"
surface "$WORK/undone.png" "$WORK/undone_surface.png"
LEFT=$(differing "$WORK/before_surface.png" "$WORK/undone_surface.png")
echo "after Ctrl+Z, $LEFT pixels differ from before the stroke"
[ "$LEFT" = 0 ] || fail "Ctrl+Z left $LEFT pixels of the surface changed"

[ ! -e "$PICTURES" ] || fail "the pictures folder existed before the first screenshot"
keys F12
SHOT=$(ls "$PICTURES"/granulix-*.png 2>/dev/null | head -n 1) || true
[ -n "$SHOT" ] || fail "F12 wrote no granulix-*.png into $PICTURES"
case "$(basename "$SHOT")" in
granulix-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
*) fail "the screenshot's name is $(basename "$SHOT")" ;;
esac
[ "$(identify -format '%wx%h' "$SHOT")" = 425x305 ] || fail "the screenshot is $(identify -format '%wx%h' "$SHOT")"
SHOWN=$(differing "$WORK/undone_surface.png" "$SHOT")
echo "screenshot $(basename "$SHOT"): $SHOWN pixels differ from the surface on screen"
[ "$SHOWN" = 0 ] || fail "the screenshot differs from the surface in $SHOWN pixels"
stop_app

# A saved field named on the command line opens at start: a floor of wall, saved by the scene runner.
printf 'rect 100 250 300 255 1\nsave %s\n' "$WORK/floor.granulix" | "$SIM" - >/dev/null
start_granulix "$APP" "$WORK" "$WORK/floor.granulix"
sleep 0.5
import -window "$WID" "$WORK/opened.png"
cp "$WORK/opened.png" "$ARTIFACTS/e2e_kit_opened.png"
# Surface pixel (200, 252) lies in the floor, (200, 100) above it; the window's surface starts at row 32.
FLOOR=$(convert "$WORK/opened.png" -format '%[hex:p{200,284}]' info:)
ABOVE=$(convert "$WORK/opened.png" -format '%[hex:p{200,132}]' info:)
echo "opened at start: floor $FLOOR, above it $ABOVE"
[ "$ABOVE" = 000000 ] || fail "the field above the floor is not empty ($ABOVE)"
[ "$FLOOR" != 000000 ] || fail "the saved floor did not open at start"
stop_app

# A damaged file: a message, and once it is read, the empty field.
head -c 30 "$WORK/floor.granulix" >"$WORK/damaged.granulix"
start_granulix "$APP" "$WORK" "$WORK/damaged.granulix"
i=0
MESSAGE=
while [ -z "$MESSAGE" ]; do
    i=$((i + 1)); [ $i -le 50 ] || fail "no message about the damaged file within 10 s"
    sleep 0.2
    MESSAGE=$(xdotool search --onlyvisible --name 'Pole nelze otevřít' 2>/dev/null | head -n 1) || true
done
echo "the damaged file is said so: $(xdotool getwindowname "$MESSAGE")"
xdotool windowfocus --sync "$MESSAGE" key Return
sleep 0.5
xdotool search --onlyvisible --name 'Pole nelze otevřít' >/dev/null 2>&1 && fail "the message did not close"
kill -0 "$APP_PID" 2>/dev/null || fail "the program exited after the message"
import -window "$WID" "$WORK/empty.png"
convert "$WORK/empty.png" -crop 425x305+0+32 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: >"$WORK/empty.txt"
[ "$(cat "$WORK/empty.txt")" = 0 ] || fail "the field after the damaged file is not empty"
echo "PASS"
