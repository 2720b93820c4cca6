# Sourced by scripts that drive the real window: starts a virtual X server on a free display.
# start_xvfb WORKDIR sets XVFB_PID and exports DISPLAY; it calls the caller's `fail` when the server
# does not come up. The caller ends the server by its PID.
start_xvfb() {
    local work=$1 i=0
    # The server picks a free display itself and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    XVFB_PID=$!
    while [ ! -s "$work/display" ]; do
        i=$((i + 1)); [ $i -le 100 ] || fail "the X server did not start"
        kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server exited"
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    xdpyinfo >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}
