#!/usr/bin/env bash
# bench/compare.sh hands two runs to Google Benchmark's compare.py: the change of each benchmark from
# the old run to the new one, plain text into a file; bad arguments are named before compare.py starts.
set -uo pipefail
compare=$(realpath -- "${1:?usage: compare_test.sh path/to/bench/compare.sh}")
source "$(dirname "$0")/checks.sh"
cd "$work"

# run FILE CPU_TIME_OF_TICK_BUSY CPU_TIME_OF_MEMORY_PASS (ns): the JSON of a run of two benchmarks.
run() {
    local entries=() name time
    for name in tick_busy memory_pass; do
        [ $name = tick_busy ] && time=$2 || time=$3
        entries+=("{\"name\": \"$name\", \"run_name\": \"$name\", \"run_type\": \"iteration\",
            \"repetitions\": 1, \"repetition_index\": 0, \"threads\": 1, \"iterations\": 100,
            \"real_time\": $time, \"cpu_time\": $time, \"time_unit\": \"ns\"}")
    done
    local IFS=,
    echo "{\"context\": {\"date\": \"2026-01-01\", \"num_cpus\": 2}, \"benchmarks\": [${entries[*]}]}" >"$1"
}
run old.json 2000 1000
run new.json 1000 1000

# Into a file: no colour codes; tick_busy halved, memory_pass unchanged, with both times.
"$compare" old.json new.json >out 2>&1
check "two runs: exit status" 0 "$?"
check "two runs: no colour codes" 0 "$(grep -c $'\e\[' out)"
check "two runs: tick_busy halved" "tick_busy -0.5000 -0.5000 2000 1000 2000 1000" "$(grep '^tick_busy ' out | xargs)"
check "two runs: memory_pass unchanged" "memory_pass +0.0000 +0.0000 1000 1000 1000 1000" \
    "$(grep '^memory_pass ' out | xargs)"

# Bad arguments: status 2, a message naming what is wrong, no comparison.
touch plain
while IFS='|' read -r name message args; do
    output=$("$compare" $args 2>&1)
    check "$name: exit status" 2 "$?"
    case $output in *"$message"*) ;; *) check "$name: message" "*$message*" "$output" ;; esac
done <<'CASES'
one run only|usage: |old.json
an option first|usage: |--fast old.json new.json
missing old run|compare.sh: no such file: none.json|none.json new.json
missing new run|compare.sh: no such file: none.json|old.json none.json
a folder|compare.sh: not a file: .|old.json .
CASES
# A file that is neither a run nor a program is refused by compare.py itself.
output=$("$compare" old.json plain 2>&1)
check "neither JSON nor a program: exit status" 1 "$?"
check "neither JSON nor a program: message" \
    "Invalid input file: './plain' does not name a valid benchmark executable or JSON file" "$output"

finish
