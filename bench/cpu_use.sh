#!/bin/bash
# How much of one core the desktop program uses while it just runs: under a virtual X server, first
# with an empty field, then with a busy field painted by real X mouse events (a full mix of sand,
# water, oil, propane and acid, with clouds along the top raining sand, water and oil into it). Each
# figure is utime + stime from /proc over a stretch with no button held, divided by the wall time.
#
# Usage: cpu_use.sh [granulix binary]          (default: build/granulix)
# Environment: CPU_USE_SECONDS  length of each measurement (default 10)
#              CPU_USE_KEEP     a directory to keep the screenshots in (default: none kept)
# Exits 0 after printing the figures (or the usage, for -h or --help); 1 when it could not measure (the
# server or the window did not come up, the program died), 2 when a tool is missing or the arguments
# are wrong.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
APP=${1:-$ROOT/build/granulix}
SPAN=${CPU_USE_SECONDS:-10}
KEEP=${CPU_USE_KEEP:-}

USAGE="usage: $0 [granulix binary]"
case ${1:-} in -h | --help) echo "$USAGE"; exit 0 ;; esac
[ $# -le 1 ] || { echo "$USAGE" >&2; exit 2; }
for tool in Xvfb xdotool xdpyinfo import compare convert getconf awk; do
    command -v "$tool" >/dev/null 2>&1 || { echo "cpu_use: $tool is not installed (make deps)" >&2; exit 2; }
done
[ -e "$APP" ] || { echo "cpu_use: no program at $APP (build it first, or pass its path)" >&2; exit 2; }
[ -f "$APP" ] && [ -x "$APP" ] || { echo "cpu_use: $APP is not a program that can be run" >&2; exit 2; }
# A bare name is the file checked here, in this folder, not a program of that name on PATH.
[[ $APP == */* ]] || APP=./$APP
# The folder for the screenshots is made before anything is measured, so a path that cannot be one
# is told at once rather than after the run.
if [ -n "$KEEP" ]; then
    mkdir -p -- "$KEEP" 2>/dev/null && [ -d "$KEEP" ] && [ -w "$KEEP" ] ||
        { echo "cpu_use: CPU_USE_KEEP: cannot keep screenshots in '$KEEP'" >&2; exit 2; }
fi
case $SPAN in '' | *[!0-9]*) echo "cpu_use: CPU_USE_SECONDS must be a whole number of seconds, not '$SPAN'" >&2; exit 2 ;; esac
[ "$SPAN" -ge 1 ] || { echo "cpu_use: CPU_USE_SECONDS must be at least 1" >&2; exit 2; }

# shellcheck source=/dev/null
. "$(dirname "$0")/../scripts/xvfb.sh"

keep_results() {
    if [ -n "$KEEP" ]; then cp "$WORK"/*.png "$KEEP"/ 2>/dev/null || true; fi
}
begin_session

fail() { echo "cpu_use: $*" >&2; exit 1; }
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the program exited"; }

start_xvfb "$WORK"

start_granulix "$APP" "$WORK"

TICKS_PER_SECOND=$(getconf CLK_TCK)

# utime + stime of a whole process (all its threads), in clock ticks. The name in field 2 may hold
# blanks, so the fields are counted from the closing parenthesis: utime and stime are fields 14 and 15.
cpu_ticks() {
    local stat
    local -a fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    read -r -a fields <<<"${stat##*) }" # fields[0] is field 3
    echo $((fields[11] + fields[12]))
}

now_ns() { date +%s%N; }

# measure LABEL: prints "LABEL: P % of one core" for the program over SPAN seconds, and the X server's
# share and the load average beside it.
measure() {
    local app0 app1 x0 x1 t0 t1 load0 load1
    alive
    load0=$(cut -d' ' -f1-3 /proc/loadavg)
    t0=$(now_ns); app0=$(cpu_ticks "$APP_PID") || fail "cannot read /proc/$APP_PID/stat"
    x0=$(cpu_ticks "$XVFB_PID") || fail "cannot read /proc/$XVFB_PID/stat"
    sleep "$SPAN"
    t1=$(now_ns); app1=$(cpu_ticks "$APP_PID") || fail "the program exited while measured"
    x1=$(cpu_ticks "$XVFB_PID") || fail "the X server exited while measured"
    load1=$(cut -d' ' -f1-3 /proc/loadavg)
    awk -v label="$1" -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$TICKS_PER_SECOND" \
        -v l0="$load0" -v l1="$load1" 'BEGIN {
            s = ns / 1e9
            printf "%-12s %5.1f %% of one core   (X server %.1f %%; %.1f s; load average %s -> %s)\n",
                   label ":", 100 * a / hz / s, 100 * x / hz / s, s, l0, l1
        }'
}

# The surface cut out of a screenshot, and what share of it is not empty (black).
surface() { convert "$1" -crop 425x305+0+32 +repage "$2"; }
occupied() {
    convert "$1" -fill white +opaque black -format '%[fx:100*mean]' info: | awk '{ printf "%.0f %%", $1 }'
}
# field NAME: two shots half a second apart; prints how full the field is and how much of it changed
# (steady rain looks much the same from shot to shot, so a small change does not mean a still field).
field() {
    local n status=0
    import -window "$WID" "$WORK/$1-a.png"
    sleep 0.5
    import -window "$WID" "$WORK/$1-b.png"
    surface "$WORK/$1-a.png" "$WORK/$1-a-surface.png"
    surface "$WORK/$1-b.png" "$WORK/$1-b-surface.png"
    # compare says 1 when the shots differ, as they should; 2 when it could not compare them.
    n=$(compare -metric AE "$WORK/$1-a-surface.png" "$WORK/$1-b-surface.png" null: 2>&1 >/dev/null) || status=$?
    [ "$status" -le 1 ] || fail "cannot compare the screenshots of the $1 field: $n"
    printf '%s of the surface filled, %s of its pixels changed in half a second' \
        "$(occupied "$WORK/$1-b-surface.png")" "$(awk -v n="${n%% *}" 'BEGIN { printf "%.0f %%", 100 * n / (425 * 305) }')"
}

# Window coordinates "x,y" of the controls (the window has no frame: the client area is the window).
# Surface: (0,32), 425 x 305. Palette buttons are 41 x 41 at their panel's place + (8,8) etc.; their
# centres are clicked.
SAND=460,180      # Panel3 (432,152) + (8,8)
WATER=460,244     # Panel1 (432,216) + (8,8)
OIL=508,244       # Panel1 + (56,8)
ACID=604,244      # Panel1 + (152,8)
PROPANE=460,308   # Panel2 (432,280) + (8,8)
BRUSH_8=120,13    # ToolButton7, 108..133
BRUSH_32=195,13   # ToolButton10, 183..208
PARK=600,420      # over the window's background, away from the surface

click() { xdotool mousemove --window "$WID" "${1%,*}" "${1#*,}" click 1 sleep 0.05; }
park() { xdotool mousemove --window "$WID" "${PARK%,*}" "${PARK#*,}"; }

# paint MATERIAL BUTTON Y X0 X1 STEP: pick MATERIAL on the palette, then hold BUTTON and drag along
# surface row Y from X0 to X1, STEP pixels at a time; the brush timer stamps at the cursor all the
# while. One xdotool run per stroke: a process per move would paint more slowly than the field drains.
paint() {
    local material=$1 button=$2 y=$(($3 + 32)) x=$4 x1=$5 step=$6
    local -a steps=(mousemove --window "$WID" "${material%,*}" "${material#*,}" click 1 sleep 0.05
        mousemove --window "$WID" "$x" "$y" mousedown "$button")
    while [ "$x" -lt "$x1" ]; do
        x=$((x + step))
        [ "$x" -le "$x1" ] || x=$x1
        steps+=(sleep 0.02 mousemove --window "$WID" "$x" "$y")
    done
    xdotool "${steps[@]}" sleep 0.02 mouseup "$button"
}

# Let the start-up settle (fonts, icons, first frames) before anything is counted.
park
sleep 2
echo "granulix at $APP, display $DISPLAY, $(nproc) cores, $SPAN s per measurement"
import -window "$WID" "$WORK/empty.png"
measure "empty field"

# Clouds along the top rows, raining sand, water and oil for as long as there is room below them:
# whatever reaches the bottom leaves the field, so the rain keeps it in motion. The clouds are puffs
# with gaps between them, through which the rising propane escapes: a closed cloud bank would gather
# it underneath and stop the rain.
click "$BRUSH_8"
paint "$SAND" 3 6 8 128 24
paint "$WATER" 3 6 152 272 24
paint "$OIL" 3 6 296 416 24
# Under them a full field: five bands of strokes, each band five materials side by side, shifted band
# by band so that every material meets every other one.
MATERIALS=("$SAND" "$WATER" "$OIL" "$PROPANE" "$ACID")
click "$BRUSH_32"
band=0
for y in 48 104 160 216 272; do
    seg=0
    for x0 in 4 89 174 259 344; do
        alive
        paint "${MATERIALS[$(((band + seg) % 5))]}" 1 "$y" "$x0" $((x0 + 76)) 16
        seg=$((seg + 1))
    done
    band=$((band + 1))
done
park
alive

BEFORE=$(field busy-start)
measure "busy field"
AFTER=$(field busy-end)
echo "busy field at the start: $BEFORE"
echo "busy field at the end:   $AFTER"
alive
