#!/usr/bin/env bash
# granulix-bench's own files: the table in the right units whatever unit Google Benchmark reports in, the
# chart beside it, and results left alone when nothing ran or a file cannot be written.
set -uo pipefail
bench=$(realpath -- "${1:?usage: bench_program_test.sh path/to/granulix-bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

quick=(--benchmark_filter='^(memory_pass|stamp_r1)$' --benchmark_min_time=0.01)

# Reported in seconds, the medians are still written in their own units: a pass over the field takes
# tens of µs to a few ms, a one-cell stamp some ns. With repetitions, each has its spread beside it.
"$bench" "${quick[@]}" --benchmark_time_unit=s --benchmark_repetitions=2 --benchmark_report_aggregates_only=true \
    --results="$work/results.md" --chart="$work/results.svg" >"$work/out" 2>&1
check "run: exit status" 0 "$?"
pass=$(grep '^| memory_pass |' "$work/results.md")
case $pass in *" µs |"* | *" ms |"*) ;; *) check "memory_pass in µs or ms" "| memory_pass | ... µs |" "$pass" ;; esac
stamp=$(grep '^| stamp_r1 |' "$work/results.md")
echo "$stamp" | grep -Eq '^\| stamp_r1 \| [1-9][0-9.]* ns \|' || check "stamp_r1 in ns" "| stamp_r1 | ... ns |" "$stamp"
echo "$pass" | grep -Eq '^\| memory_pass \| [^|]+ \| [0-9]+\.[0-9] % \|' || check "memory_pass spread" "| memory_pass | ... | N.N % |" "$pass"
grep -Eq '^Machine: .+' "$work/results.md" || check "machine named" "Machine: ..." "$(head -n 3 "$work/results.md")"
check "table links the chart beside it" 1 "$(grep -c '](<results.svg>)' "$work/results.md")"
check "chart has the bars" 2 "$(grep -c '<rect id="bar-' "$work/results.svg")"
check "summary of a run without tracked benchmarks" 1 "$(grep -c "^No tracked benchmark ran.$" "$work/results.md")"

# Nothing ran: the earlier results stay, and the run fails.
cp "$work/results.md" "$work/before.md"
"$bench" --benchmark_filter=nothing_by_this_name --results="$work/results.md" >"$work/out" 2>&1
check "nothing ran: exit status" 1 "$?"
check "nothing ran: results kept" "" "$(cmp "$work/before.md" "$work/results.md" 2>&1)"
grep -q "no benchmark ran" "$work/out" || check "nothing ran: message" "no benchmark ran" "$(cat "$work/out")"

# A file that cannot be written is named, and the run fails.
"$bench" "${quick[@]}" --results="$work/no/such/folder/results.md" >"$work/out" 2>&1
check "unwritable: exit status" 1 "$?"
grep -q "cannot write $work/no/such/folder/results.md: No such file or directory" "$work/out" ||
    check "unwritable: message with its reason" "cannot write ...: No such file or directory" "$(tail -n 3 "$work/out")"
mkdir "$work/taken.md"
"$bench" "${quick[@]}" --results="$work/taken.md" >"$work/out" 2>&1
check "results over a folder: exit status" 1 "$?"
grep -q "cannot write $work/taken.md: Is a directory" "$work/out" ||
    check "results over a folder: message" "cannot write ...: Is a directory" "$(tail -n 3 "$work/out")"

# A single run of each has no spread to show.
"$bench" "${quick[@]}" --results="$work/single.md" >"$work/out" 2>&1
check "single run: exit status" 0 "$?"
grep -Eq '^\| memory_pass \| [^|]+ \|  \| 1\.00 \|' "$work/single.md" ||
    check "single run: no spread" "| memory_pass | ... |  | 1.00 |" "$(grep '^| memory_pass' "$work/single.md")"

finish
