# Sourced by scripts that drive the real window: a virtual X server on a free display, the program on
# it, and both ended again. The caller provides `fail MESSAGE`, which must not return.

# begin_session makes the work folder WORK and sees that on any exit the program and the X server that
# were started are ended, their output shown (on standard error) when the exit is a failure, and WORK
# removed. A caller that defines `keep_results` has it run just before WORK goes.
begin_session() {
    WORK=$(mktemp -d)
    XVFB_PID=
    APP_PID=
    trap end_session EXIT
    trap 'exit 1' INT TERM HUP
}

end_session() {
    status=$?
    stop_started
    if [ "$status" -ne 0 ]; then
        {
            echo "--- program output"; cat "$WORK/app.log" 2>/dev/null || true
            echo "--- X server output"; tail -n 20 "$WORK/xvfb.log" 2>/dev/null || true
        } >&2
    fi
    if command -v keep_results >/dev/null 2>&1; then keep_results; fi
    rm -rf "$WORK"
    exit "$status"
}
# start_xvfb WORKDIR sets XVFB_PID and exports DISPLAY; it calls `fail` when the server does not come
# up.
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

# start_granulix APP WORKDIR [ARGUMENT...] starts the program (with the arguments) on $DISPLAY with its
# output in WORKDIR/app.log, sets APP_PID, and waits up to 20 s for its window, whose id it sets in WID.
# Calls `fail` when the window does not come, or the program exits before it does. The program is put
# on the X server whatever platform the caller's environment names: the window tests set the offscreen
# one.
start_granulix() {
    local i=0 app=$1 work=$2
    shift 2
    QT_QPA_PLATFORM=xcb "$app" "$@" >"$work/app.log" 2>&1 &
    APP_PID=$!
    WID=
    while [ -z "$WID" ]; do
        i=$((i + 1)); [ $i -le 100 ] || fail "no window named Granulix appeared within 20 s"
        kill -0 "$APP_PID" 2>/dev/null || fail "the program exited before its window appeared"
        sleep 0.2
        WID=$(xdotool search --onlyvisible --name '^Granulix$' 2>/dev/null | head -n 1) || true
    done
}

# stop_started ends the program and the X server, those of them that were started, and waits for each.
stop_started() {
    local pid
    for pid in ${APP_PID:-} ${XVFB_PID:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
