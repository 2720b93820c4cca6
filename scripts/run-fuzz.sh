#!/usr/bin/env bash
# Fuzzes the scene-script reader and then the saved-field reader, sharing SECONDS between them: new
# inputs gather in BUILD/fuzz-corpus and BUILD/field-fuzz-corpus (kept between runs), and a crash, a
# sanitizer report, a leak or a slow input fails the run and leaves the input in BUILD/fuzz-findings/.
# Once the fault is fixed the input belongs under tests/fuzz/regressions/ (a script) or
# tests/fuzz/field_regressions/ (a field), where a test replays it in every build.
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
for program in scene_fuzzer field_fuzzer; do
    [ -f "$build/$program" ] && [ -x "$build/$program" ] ||
        fail "no $program program in '$build' (make build-fuzz builds one)"
done
mkdir -p "$build/fuzz-corpus" "$build/field-fuzz-corpus" "$build/fuzz-findings"
# The scripts take the larger half: they play the whole core.
scene_seconds=$(((seconds + 1) / 2))
field_seconds=$((seconds / 2 > 0 ? seconds / 2 : 1))
# What the fuzzers leave in fuzz-findings during this run, told apart from earlier findings by time: the
# mark is set a second back, as a file's time may be taken from a coarser clock than the mark's.
started="$build/fuzz-findings/.started"
touch -d "@$(($(date +%s) - 1))" "$started"
echo "Fuzzing for $seconds s in all: the scene-script reader, then the saved-field reader" \
    "(log: $build/fuzz.log, then $build/field-fuzz.log)"

# Runs one fuzzer; on failure shows its log's end and names what it left behind.
fuzz() {
    local name=$1 log=$2 status=0
    shift 2
    "$build/$name" -artifact_prefix="$build/fuzz-findings/" -timeout=10 -print_final_stats=1 "$@" \
        >"$log" 2>&1 || status=$?
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        echo "$name failed (status $status)." >&2
        found=$(find "$build/fuzz-findings" -type f ! -name .started -newer "$started" | sort)
        if [ -n "$found" ]; then
            echo "The input that failed it is in $build/fuzz-findings/:" >&2
            printf '  %s\n' "$found" >&2
            echo "Replay it with: $build/$name <file>" >&2
        else
            echo "It left no input behind; the log above says why." >&2
        fi
    fi
    return "$status"
}

status=0
fuzz scene_fuzzer "$build/fuzz.log" -max_total_time="$scene_seconds" -dict=tests/fuzz/scene.dict \
    -max_len=4096 "$build/fuzz-corpus" tests/fuzz/corpus scenes || status=$?
if [ "$status" -eq 0 ]; then
    fuzz field_fuzzer "$build/field-fuzz.log" -max_total_time="$field_seconds" -max_len=16384 \
        "$build/field-fuzz-corpus" tests/fuzz/field_corpus || status=$?
fi
rm -f "$started"
exit "$status"
