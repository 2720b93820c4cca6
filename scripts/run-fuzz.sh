#!/usr/bin/env bash
# Fuzzes the scene-script reader for SECONDS: new inputs gather in BUILD/fuzz-corpus (kept between
# runs), and a crash, a sanitizer report, a leak or a slow input fails the run and leaves the input in
# BUILD/fuzz-findings/. Once the fault is fixed the input belongs under tests/fuzz/regressions/, where
# a test replays it in every build.
#
#   scripts/run-fuzz.sh BUILD_DIR SECONDS
#
# BUILD_DIR is taken from the folder the script is run in (make runs it in the project's folder).
set -euo pipefail

fail() {
    echo "run-fuzz.sh: $*" >&2
    exit 2
}

[ $# -eq 2 ] || fail "usage: run-fuzz.sh BUILD_DIR SECONDS"
build=$1
seconds=$2
# libFuzzer reads only the leading digits of its time and takes 0 for no limit at all, so anything but
# a plain number of seconds would fuzz for the wrong time or for ever.
[[ $seconds =~ ^[0-9]{1,6}$ ]] && ((10#$seconds >= 1)) ||
    fail "SECONDS must be a whole number from 1 to 999999, not '$seconds'"
seconds=$((10#$seconds))
build=$(realpath -m -- "$build")
cd "$(dirname "$0")/.."
fuzzer=$build/scene_fuzzer
[ -f "$fuzzer" ] && [ -x "$fuzzer" ] || fail "no scene_fuzzer program in '$build' (make build-fuzz builds one)"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings"
log="$build/fuzz.log"
# What the fuzzer leaves in fuzz-findings during this run, told apart from earlier findings by time: the
# mark is set a second back, as a file's time may be taken from a coarser clock than the mark's.
started="$build/fuzz-findings/.started"
touch -d "@$(($(date +%s) - 1))" "$started"
echo "Fuzzing the scene-script reader for $seconds s (log: $log)"
status=0
"$fuzzer" -max_total_time="$seconds" -dict=tests/fuzz/scene.dict -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" \
    "$build/fuzz-corpus" tests/fuzz/corpus scenes >"$log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "scene_fuzzer failed (status $status)." >&2
    found=$(find "$build/fuzz-findings" -type f ! -name .started -newer "$started" | sort)
    if [ -n "$found" ]; then
        echo "The input that failed it is in $build/fuzz-findings/:" >&2
        printf '  %s\n' "$found" >&2
        echo "Replay it with: $fuzzer <file>" >&2
    else
        echo "It left no input behind; the log above says why." >&2
    fi
fi
rm -f "$started"
exit "$status"
