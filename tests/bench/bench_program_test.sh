#!/usr/bin/env bash
# granulix-bench's own files: the table in the right units whatever unit Google Benchmark reports in, the
# chart beside it, and results left alone when nothing ran or a file cannot be written.
set -uo pipefail
bench=$(realpath -- "${1:?usage: bench_program_test.sh path/to/granulix-bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

quick=(--benchmark_filter='^(memory_pass|stamp_r1)$' --benchmark_min_time=0.01)

# Whatever unit Google Benchmark reports in, the medians are written in their own units: a pass over the
# field takes tens of µs to a few ms, a one-cell stamp some ns. With repetitions, each has its spread
# beside it. The last unit is the default, and its run is the one checked further below.
for unit in s ms us ns; do
    "$bench" "${quick[@]}" --benchmark_time_unit=$unit --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_out="$work/out.json" --benchmark_out_format=json \
        --results="$work/results.md" --chart="$work/results.svg" >"$work/out" 2>&1
    check "run in $unit: exit status" 0 "$?"
    pass=$(grep '^| memory_pass |' "$work/results.md")
    echo "$pass" | grep -Eq '^\| memory_pass \| [1-9][0-9]{0,2}\.[0-9]+ (µs|ms) \|' ||
        check "run in $unit: memory_pass in µs or ms" "| memory_pass | ... µs |" "$pass"
    stamp=$(grep '^| stamp_r1 |' "$work/results.md")
    echo "$stamp" | grep -Eq '^\| stamp_r1 \| [1-9][0-9]{0,2}\.[0-9] ns \|' ||
        check "run in $unit: stamp_r1 in ns" "| stamp_r1 | ... ns |" "$stamp"
done
# The median of the repetitions, not their mean: as Google Benchmark's own median (here in ns), written
# as the table writes times.
median=$(awk '/"name": "memory_pass_median"/ { found = 1 }
    found && /"cpu_time":/ { gsub(/[",]/, "", $2); ns = $2 + 0
        if (ns >= 1e6) printf "%.3f ms", ns / 1e6; else if (ns >= 1e3) printf "%.2f µs", ns / 1e3; else printf "%.1f ns", ns
        exit }' "$work/out.json")
check "the median of the repetitions" "| memory_pass | $median |" "$(echo "$pass" | cut -d'|' -f1-3)|"
echo "$pass" | grep -Eq '^\| memory_pass \| [^|]+ \| [0-9]+\.[0-9] % \|' || check "memory_pass spread" "| memory_pass | ... | N.N % |" "$pass"
grep -Eq '^Machine: .+; [1-9][0-9]* logical CPUs?(;|$)' "$work/results.md" ||
    check "machine named and described" "Machine: ...; N logical CPUs..." "$(head -n 3 "$work/results.md")"
check "table links the chart beside it" 1 "$(grep -c '](<results.svg>)' "$work/results.md")"
check "chart has the bars" 2 "$(grep -c '<rect id="bar-' "$work/results.svg")"
check "summary of a run without tracked benchmarks" 1 "$(grep -c "^No tracked benchmark ran.$" "$work/results.md")"

# Nothing ran: the earlier results stay, and the run fails.
cp "$work/results.md" "$work/before.md"
"$bench" --benchmark_filter=nothing_by_this_name --results="$work/results.md" >"$work/out" 2>&1
check "nothing ran: exit status" 1 "$?"
check "nothing ran: results kept" "" "$(cmp "$work/before.md" "$work/results.md" 2>&1)"
grep -q "no benchmark ran" "$work/out" || check "nothing ran: message" "no benchmark ran" "$(cat "$work/out")"

# A listing of the benchmarks runs none of them: it shows the names and no table.
"$bench" --benchmark_list_tests=true >"$work/out" 2>&1
check "listing: exit status" 0 "$?"
check "listing: names" 1 "$(grep -cx 'tick_inferno' "$work/out")"
check "listing: no table or summary" 0 "$(grep -c -e '| benchmark |' -e 'benchmark ran' "$work/out")"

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

# A chart that cannot be written, or cannot be drawn without memory_pass, fails the run; the table is
# written all the same.
for chart in "$work/no/such/folder/results.svg" "$work/taken.md"; do
    rm -f "$work/table.md"
    "$bench" "${quick[@]}" --results="$work/table.md" --chart="$chart" >"$work/out" 2>&1
    check "unwritable chart $chart: exit status" 1 "$?"
    grep -q "cannot write $chart: " "$work/out" || check "unwritable chart $chart: message" "cannot write $chart: ..." "$(tail -n 3 "$work/out")"
    check "unwritable chart $chart: table written" 1 "$(grep -c '^| memory_pass |' "$work/table.md")"
done
rm -f "$work/table.md"
"$bench" --benchmark_filter='^stamp_r1$' --benchmark_min_time=0.01 --results="$work/table.md" \
    --chart="$work/floorless.svg" >"$work/out" 2>&1
check "chart without memory_pass: exit status" 1 "$?"
grep -q "memory_pass did not run" "$work/out" || check "chart without memory_pass: message" "memory_pass did not run" "$(tail -n 3 "$work/out")"
check "chart without memory_pass: no chart" "" "$(ls "$work/floorless.svg" 2>/dev/null)"
check "chart without memory_pass: table written" 1 "$(grep -c '^| stamp_r1 |' "$work/table.md")"

# A table that cannot be written leaves the earlier pair as it was: no new chart beside an old table.
"$bench" "${quick[@]}" --results="$work/pair.md" --chart="$work/pair.svg" >"$work/out" 2>&1
check "pair: exit status" 0 "$?"
cp "$work/pair.svg" "$work/pair-before.svg"
"$bench" "${quick[@]}" --results="$work/taken.md" --chart="$work/pair.svg" >"$work/out" 2>&1
check "table over a folder: exit status" 1 "$?"
check "table over a folder: chart kept" "" "$(cmp "$work/pair-before.svg" "$work/pair.svg" 2>&1)"
# A write that fails part-way (here past a file size limit between the sizes of the table and the chart) leaves the earlier
# chart whole and nothing of its own behind; the table is written without the link.
if prlimit --fsize=1000 true >/dev/null 2>&1; then
    cp "$work/pair.md" "$work/pair-before.md"
    # Through a pipe, which the limit does not cover, so that the whole output is seen.
    prlimit --fsize=1000 "$bench" "${quick[@]}" --results="$work/pair.md" --chart="$work/pair.svg" 2>&1 | cat >"$work/out"
    check "full disk: exit status" 1 "${PIPESTATUS[0]}"
    grep -q "cannot write $work/pair.svg: File too large" "$work/out" ||
        check "full disk: message" "cannot write ...: File too large" "$(tail -n 3 "$work/out")"
    check "full disk: chart kept whole" "" "$(cmp "$work/pair-before.svg" "$work/pair.svg" 2>&1)"
    check "full disk: table without the link" 0 "$(grep -c 'pair.svg' "$work/pair.md")"
    check "full disk: nothing left over" "" "$(ls -A "$work" | grep '^\.granulix-bench-')"
fi

# Bad options are named, and nothing runs.
for bad in --results= --chart= --benchmark_format=json --benchmark_repetitions=0 --benchmark_repetitions=-3 \
    "--benchmark_filter=(" --benchmark_filter=nothing_by_this_name; do
    "$bench" --benchmark_min_time=0.01 "$bad" >"$work/out" 2>&1
    check "bad option $bad: exit status" 1 "$?"
    check "bad option $bad: nothing measured" 0 "$(grep -c '^| benchmark |' "$work/out")"
done
"$bench" --help >"$work/out" 2>&1
check "help: exit status" 0 "$?"
check "help names the options of its own" 2 "$(grep -c -e '--results=FILE' -e '--chart=FILE' "$work/out")"
# Into a pipe or a file, the console report has no colour codes unless asked for.
"$bench" "${quick[@]}" >"$work/out" 2>&1
check "no colour codes into a file" 0 "$(grep -c $'\e\[' "$work/out")"
"$bench" "${quick[@]}" --benchmark_color=true >"$work/out" 2>&1
check "colour codes when asked for" 1 "$(grep -c -m1 $'\e\[' "$work/out")"

# A single run of each has no spread to show. Its rows keep the order the benchmarks are registered in,
# however the runs were interleaved.
"$bench" "${quick[@]}" --benchmark_filter='^(memory_pass|stamp_r32|stamp_r1)$' --benchmark_enable_random_interleaving=true \
    --results="$work/single.md" >"$work/out" 2>&1
check "single run: exit status" 0 "$?"
grep -Eq '^\| memory_pass \| [^|]+ \|  \| 1\.00 \|' "$work/single.md" ||
    check "single run: no spread" "| memory_pass | ... |  | 1.00 |" "$(grep '^| memory_pass' "$work/single.md")"
check "single run: rows in the order of registration" "memory_pass stamp_r32 stamp_r1" \
    "$(grep -E '^\| [a-z]' "$work/single.md" | cut -d' ' -f2 | grep -v '^benchmark$' | xargs)"

finish
