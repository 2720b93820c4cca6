#!/usr/bin/env bash
# Runs granulix-bench with repetitions (what `make bench` does), keeps Google Benchmark's JSON of the run
# in BUILD_DIR/bench.json and writes its summary to bench/results.md.
#
#   scripts/run-bench.sh [BUILD_DIR]
#
# BUILD_DIR is the build folder holding granulix-bench (build unless given), taken from the folder the
# script is run in. REPETITIONS (7 unless set) and MIN_TIME (the seconds each repetition runs for at
# least, 0.2 unless set) in the environment change how long it measures.
set -euo pipefail

usage() {
    echo "usage: $0 [BUILD_DIR]   (REPETITIONS=N and MIN_TIME=SECONDS may be set)" >&2
}

fail() {
    echo "run-bench.sh: $*" >&2
    exit 2
}

case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*) fail "unknown option '$1' (see -h)" ;;
esac
[ $# -le 1 ] || fail "one build folder at most, got $# arguments (see -h)"
build=${1:-build}
repetitions=${REPETITIONS:-7}
min_time=${MIN_TIME:-0.2}
[[ $repetitions =~ ^[0-9]{1,6}$ ]] && ((10#$repetitions >= 1)) ||
    fail "REPETITIONS must be a whole number from 1 to 999999, not '$repetitions'"
[[ $min_time =~ ^[0-9]{0,6}(\.[0-9]*)?$ && $min_time =~ [1-9] ]] ||
    fail "MIN_TIME must be a number of seconds above 0, such as 0.2, not '$min_time'"
[ -d "$build" ] || fail "no build folder '$build' (make build makes one)"
bench=$(realpath -- "$build")/granulix-bench
[ -f "$bench" ] && [ -x "$bench" ] || fail "no granulix-bench program in '$build'"
"$bench" --benchmark_list_tests=true 2>/dev/null | grep -qx memory_pass ||
    fail "'$bench' is not a granulix-bench that runs here"

json=$(realpath -- "$build")/bench.json

cd "$(dirname "$0")/.."
# The JSON takes the place of the last one only once the run is complete.
"$bench" "--benchmark_repetitions=$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true "--benchmark_min_time=$min_time" \
    "--benchmark_out=$json.part" --benchmark_out_format=json
mv -- "$json.part" "$json"
/usr/bin/python3 bench/write_results.py "$json" bench/results.md
echo "Wrote $json and bench/results.md"
