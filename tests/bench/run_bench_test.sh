#!/usr/bin/env bash
# scripts/run-bench.sh (what `make bench` runs): its arguments and settings are checked before anything
# is measured, and a program that is not granulix-bench is refused. Nothing here runs a benchmark.
set -uo pipefail
script=$(realpath -- "${1:?usage: run_bench_test.sh path/to/run-bench.sh}")
source "$(dirname "$0")/checks.sh"
cd "$work"

"$script" -h >out 2>&1
check "help: exit status" 0 "$?"
check "help: usage" 1 "$(grep -c '^usage: .*run-bench.sh \[BUILD_DIR\]' out)"

# A build folder whose granulix-bench only says it is one: enough to get past every check.
mkdir stand-in not-bench empty
printf '#!/bin/sh\necho memory_pass\n' >stand-in/granulix-bench
printf '#!/bin/sh\nexit 0\n' >not-bench/granulix-bench
chmod +x stand-in/granulix-bench not-bench/granulix-bench

while IFS='|' read -r name settings arguments message; do
    env $settings "$script" $arguments >out 2>&1
    check "$name: exit status" 2 "$?"
    check "$name: message" "run-bench.sh: ${message//WORK/$(pwd -P)}" "$(cat out)"
done <<'CASES'
unknown option||--fast|unknown option '--fast' (see -h)
two folders||stand-in empty|one build folder at most, got 2 arguments (see -h)
missing folder||nowhere|no build folder 'nowhere' (make build makes one)
folder without the program||empty|no granulix-bench program in 'empty'
another program||not-bench|'WORK/not-bench/granulix-bench' is not a granulix-bench that runs here
no repetitions|REPETITIONS=0|stand-in|REPETITIONS must be a whole number from 1 to 999999, not '0'
negative repetitions|REPETITIONS=-3|stand-in|REPETITIONS must be a whole number from 1 to 999999, not '-3'
repetitions not a number|REPETITIONS=7x|stand-in|REPETITIONS must be a whole number from 1 to 999999, not '7x'
no time|MIN_TIME=0|stand-in|MIN_TIME must be a number of seconds above 0, such as 0.2, not '0'
no time in decimals|MIN_TIME=0.00|stand-in|MIN_TIME must be a number of seconds above 0, such as 0.2, not '0.00'
negative time|MIN_TIME=-1|stand-in|MIN_TIME must be a number of seconds above 0, such as 0.2, not '-1'
time with a unit|MIN_TIME=2s|stand-in|MIN_TIME must be a number of seconds above 0, such as 0.2, not '2s'
CASES
finish
