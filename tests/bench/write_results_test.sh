#!/usr/bin/env bash
# bench/write_results.py on small fixed runs: medians in their units (Google Benchmark's median, not its
# mean; the median of single repetitions when it gave none), rows in the order of registration, ratios
# to memory_pass and to the reference ticks; input it cannot use is named and leaves results.md as it was.
set -uo pipefail
script=$(realpath -- "${1:?usage: write_results_test.sh path/to/bench/write_results.py}")
source "$(dirname "$0")/checks.sh"
cd "$work"

# entry NAME FAMILY KIND CPU_TIME UNIT: one result as Google Benchmark writes it; KIND is an aggregate's
# name or "iteration".
entry() {
    local type=aggregate aggregate="\"aggregate_name\": \"$3\","
    [ "$3" = iteration ] && type=iteration aggregate=
    printf '{"name": "%s_%s", "family_index": %s, "per_family_instance_index": 0, "run_name": "%s",
      "run_type": "%s", "repetitions": 5, "threads": 1, %s "iterations": 10, "real_time": 1,
      "cpu_time": %s, "time_unit": "%s"}' "$1" "$3" "$2" "$1" "$type" "$aggregate" "$4" "$5"
}
context='"context": {"date": "2026-01-02T03:04:05+00:00", "num_cpus": 2, "mhz_per_cpu": 2450,
  "caches": [{"type": "Data", "level": 1, "size": 32768, "num_sharing": 1},
             {"type": "Unified", "level": 3, "size": 33554432, "num_sharing": 2}],
  "load_avg": [1.5, 0.25, 0], "library_build_type": "release"}'
# Interleaved repetitions report in any order; the table follows family_index.
{
    echo "{$context, \"benchmarks\": ["
    entry reference_tick_busy 6 median 1.5 ms
    echo ,
    entry memory_pass 0 mean 300 us
    echo ,
    entry memory_pass 0 median 100 us
    echo ,
    entry memory_pass 0 stddev 5 us
    echo ,
    entry memory_pass 0 cv 0.05 ns
    echo ,
    entry tick_busy 2 median 600000 ns
    echo ,
    entry stamp_r1 9 iteration 25 ns
    echo ,
    entry stamp_r1 9 iteration 18 ns
    echo ,
    entry stamp_r1 9 iteration 20 ns
    echo ,
    entry tick_inferno 4 median 0.002 s
    echo ,
    entry reference_tick_inferno 7 median 4 ms
    echo "]}"
} >run.json

"$script" run.json results.md >out 2>&1
check "a run: exit status" 0 "$?"
check "a run: nothing on the console" "" "$(cat out)"
expected='# Benchmark results

Machine: 2 CPUs at 2450 MHz; caches L1 Data 32 KiB, L3 Unified 32 MiB (shared by 2); load average 1.50, 0.25, 0.00; run 2026-01-02T03:04:05+00:00

Median CPU time of 5 repetitions, the spread being their standard deviation over their mean.

| benchmark | median | spread | ratio to memory_pass |
|---|---|---|---|
| memory_pass | 100.00 µs | 5.0 % | 1.00 |
| tick_busy | 600.00 µs |  | 6.00 |
| tick_inferno | 2.000 ms |  | 20.00 |
| reference_tick_busy | 1.500 ms |  | 15.00 |
| reference_tick_inferno | 4.000 ms |  | 40.00 |
| stamp_r1 | 20.0 ns |  | 0.0002 |

Against the plain reference tick: tick_busy 0.40 of reference_tick_busy (2.50 x as fast); tick_inferno 0.50 of reference_tick_inferno (2.00 x as fast).

The ticks of the browser build beside these: [web-results.md](web-results.md) (`make bench-web`).'
check "a run: results.md" "$expected" "$(cat results.md)"
check "a run: nothing left beside it" "out results.md run.json" "$(ls -A | xargs)"

# Without memory_pass and the reference ticks there is nothing to divide by: no ratios, and it says why.
echo "{\"benchmarks\": [$(entry tick_busy 0 iteration 2 us)]}" >floorless.json
"$script" floorless.json floorless.md >out 2>&1
check "without memory_pass: exit status" 0 "$?"
check "without memory_pass: table row" "| tick_busy | 2.00 µs |  | – |" "$(grep '^| tick_busy' floorless.md)"
check "without memory_pass: said so" 1 "$(grep -c '^memory_pass did not run: no ratios to it.$' floorless.md)"
check "without the reference ticks: no line about them" 0 "$(grep -c 'reference' floorless.md)"

# Input it cannot use: status 1, a message naming the file and what is wrong, results.md untouched.
cp results.md before.md
printf '{"benchmarks": [' >cut.json
echo '[1, 2]' >list.json
echo '{"context": {}, "benchmarks": []}' >empty.json
echo "{\"benchmarks\": [$(entry tick_busy 0 median 1 fortnights)]}" >unit.json
echo "{\"benchmarks\": [$(entry tick_busy 0 median '"fast"' ns)]}" >time.json
echo '{"benchmarks": [{"name": "tick_busy", "error_occurred": true, "error_message": "out of cells"}]}' >failed.json
echo "{\"benchmarks\": [$(entry tick_busy 0 stddev 1 ns)]}" >stddev.json
printf '\xff\xfe' >binary.json
while IFS='|' read -r name input message; do
    "$script" "$input" results.md >out 2>&1
    check "$name: exit status" 1 "$?"
    check "$name: message" "write_results.py: $message" "$(cat out)"
    check "$name: results.md untouched" "" "$(cmp before.md results.md 2>&1)"
done <<'CASES'
missing file|none.json|cannot read none.json: No such file or directory
a folder|.|cannot read .: Is a directory
cut short|cut.json|cut.json is not valid JSON: Expecting value: line 1 column 17 (char 16)
not binary|binary.json|binary.json is not valid JSON: 'utf-8' codec can't decode byte 0xff in position 0: invalid start byte
not a run|list.json|list.json has no "benchmarks" list: not the JSON of a Google Benchmark run
no results|empty.json|empty.json holds no benchmark results
unknown unit|unit.json|unit.json: benchmark entry 1 (tick_busy): unknown "time_unit" "fortnights"
time not a number|time.json|time.json: benchmark entry 1 (tick_busy): "cpu_time" is "fast", not a number of at least 0
a failed benchmark|failed.json|failed.json: benchmark entry 1 (tick_busy) failed: out of cells
no time at all|stddev.json|stddev.json has no CPU time of any benchmark (only other aggregates?)
CASES

# A results.md that cannot be written is named with the reason, and nothing is left behind.
mkdir taken.md
for target in no/such/folder/results.md taken.md; do
    "$script" run.json "$target" >out 2>&1
    check "cannot write $target: exit status" 1 "$?"
    case $(cat out) in "write_results.py: cannot write $target: "*) ;; *)
        check "cannot write $target: message" "write_results.py: cannot write $target: ..." "$(cat out)" ;;
    esac
done
check "cannot write: no temporary file left" "" "$(ls -A . taken.md | grep '^\.results-')"
# A write that fails part-way (a full disk, here a file size limit smaller than the table) leaves the
# earlier results.md whole.
if prlimit --fsize=200 true >/dev/null 2>&1; then
    prlimit --fsize=200 "$script" run.json results.md >out 2>&1
    check "part-way: exit status" 1 "$?"
    check "part-way: message" "write_results.py: cannot write results.md: File too large" "$(cat out)"
    check "part-way: results.md untouched" "" "$(cmp before.md results.md 2>&1)"
    check "part-way: no temporary file left" "" "$(ls -A | grep '^\.results-')"
fi

# Usage: two arguments.
"$script" run.json >out 2>&1
check "one argument: exit status" 2 "$?"
check "one argument: usage" 1 "$(grep -c '^usage: write_results.py BENCH_JSON RESULTS_MD$' out)"

finish
