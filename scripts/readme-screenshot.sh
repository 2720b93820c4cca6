#!/bin/sh
# Takes the README's screenshot (docs/screenshot.png): the real window under a virtual X server with the
# field of docs/screenshot.scene opened from the command line, after twelve seconds of play.
# Usage: scripts/readme-screenshot.sh [build directory]   (build/ unless given)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
fail() { echo "readme-screenshot: $*" >&2; exit 1; }
# shellcheck source=/dev/null
. "$ROOT/scripts/xvfb.sh"
begin_session

{ cat "$ROOT/docs/screenshot.scene"; echo "save $WORK/field.granulix"; } | "$BUILD/granulix-sim" - >/dev/null
start_xvfb "$WORK"
start_granulix "$BUILD/granulix" "$WORK" "$WORK/field.granulix"
sleep 12 # the status bar's message has gone by then
import -window "$WID" "$WORK/shot.png"
# Opaque and without the capture's own chunks, so that the file changes only with the picture.
convert "$WORK/shot.png" -alpha off -strip "$ROOT/docs/screenshot.png"
echo "wrote docs/screenshot.png"
