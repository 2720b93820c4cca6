#!/usr/bin/env bash
# granulix-bench is a plain Google Benchmark program: it lists its benchmarks by name (the ticks', the
# undo history's and saved field's, and the game session's), and writes
# Google Benchmark's JSON to standard output or to a file.
set -uo pipefail
bench=$(realpath -- "${1:?usage: bench_program_test.sh path/to/granulix-bench}")
source "$(dirname "$0")/checks.sh"

"$bench" --benchmark_list_tests=true >"$work/list" 2>"$work/err"
check "listing: exit status" 0 "$?"
check "listing: the tick benchmarks in their order" \
    "memory_pass tick_empty tick_busy tick_settled tick_inferno tick_basin_settled reference_tick_busy reference_tick_inferno stamp_r32 stamp_r1" \
    "$(grep -Ev '^(history|field|session|timeline|recording|replay)_' "$work/list" | xargs)"
check "listing: the undo history's and saved field's benchmarks" \
    "field_open field_save history_100_strokes/iterations:3 history_redo history_undo" \
    "$(grep -E '^(history|field)_' "$work/list" | sort | xargs)"
check "listing: the game session's benchmarks" \
    "recording_minute/continuously:0/iterations:1 recording_minute/continuously:1/iterations:1 replay_speed/iterations:2 session_busy/recording:0 session_busy/recording:1 session_keyframe_rules timeline_drag/iterations:200 timeline_seek/10/iterations:200 timeline_seek/60/iterations:200" \
    "$(grep -E '^(session|timeline|recording|replay)_' "$work/list" | sort | xargs)"

# The names and CPU times of the JSON's results, one "name cpu_time time_unit" per line.
results() {
    /usr/bin/python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    assert b["cpu_time"] > 0, b
    print(b["name"], b["time_unit"])' "$1"
}

quick=(--benchmark_filter=stamp_r1 --benchmark_min_time=0.01)
"$bench" "${quick[@]}" --benchmark_format=json >"$work/out.json" 2>"$work/err"
check "JSON on standard output: exit status" 0 "$?"
check "JSON on standard output: the one result" "stamp_r1 ns" "$(results "$work/out.json" 2>&1)"

"$bench" "${quick[@]}" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/file.json" --benchmark_out_format=json >"$work/out" 2>&1
check "JSON in a file: exit status" 0 "$?"
check "JSON in a file: the aggregates of the repetitions" \
    "stamp_r1_mean ns stamp_r1_median ns stamp_r1_stddev ns stamp_r1_cv ns" "$(results "$work/file.json" 2>&1 | xargs)"

finish
