#!/usr/bin/env bash
# Compares two builds of granulix-bench on this machine: runs them in turn, several rounds, pinned to one
# core, and prints for each benchmark the least CPU time either build took and their ratio.
#
#   bench/compare.sh [-n ROUNDS] [-c CORE] [-f FILTER] [-t MIN_TIME] BENCH_A BENCH_B
#
# Alternating the two builds on the same core lets both see the same phases of a shared machine (its
# speed can change by a third from one minute to the next); the least time of each is the figure
# least disturbed by whatever else ran. A ratio below 1 means BENCH_B is faster.
set -euo pipefail

usage() {
    echo "usage: $0 [-n ROUNDS] [-c CORE] [-f FILTER] [-t MIN_TIME] BENCH_A BENCH_B" >&2
    echo "  -n ROUNDS    times each build runs, alternating (default 5)" >&2
    echo "  -c CORE      the core both are pinned to (default 0)" >&2
    echo "  -f FILTER    which benchmarks, a --benchmark_filter pattern (default: the ticks and memory_pass)" >&2
    echo "  -t MIN_TIME  seconds each benchmark runs for in one round (default 0.3)" >&2
}

fail() {
    echo "compare.sh: $*" >&2
    exit 2
}

case ${1:-} in
--help)
    usage
    exit 0
    ;;
--*) fail "unknown option $1 (see -h)" ;;
esac

rounds=5
core=0
filter='memory_pass|tick_'
min_time=0.3
while getopts ":n:c:f:t:h" option; do
    case $option in
    n) rounds=$OPTARG ;;
    c) core=$OPTARG ;;
    f) filter=$OPTARG ;;
    t) min_time=$OPTARG ;;
    h)
        usage
        exit 0
        ;;
    :) fail "option -$OPTARG needs a value" ;;
    *) fail "unknown option -$OPTARG (see -h)" ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -ne 2 ]; then
    usage
    exit 2
fi

[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "-n: ROUNDS must be a whole number of at least 1, not '$rounds'"
[[ $core =~ ^[0-9]+$ ]] || fail "-c: CORE must be a core number, not '$core'"
[[ $min_time =~ ^[0-9]+([.][0-9]+)?$ && $min_time =~ [1-9] ]] ||
    fail "-t: MIN_TIME must be a number of seconds above 0, not '$min_time'"
[ -n "$filter" ] || fail "-f: FILTER is empty"
builds=()
for build in "$1" "$2"; do
    [ -e "$build" ] || fail "no such file: $build"
    [ -f "$build" ] || fail "not a program but a folder or a device: $build"
    [ -x "$build" ] || fail "not executable: $build"
    # A bare name is the file checked here, in this folder, not a program of that name on PATH.
    [[ $build == */* ]] || build=./$build
    builds+=("$build")
done

pin=()
if command -v taskset >/dev/null; then
    taskset -c "$core" true 2>/dev/null || fail "-c: cannot pin to core $core on this machine"
    pin=(taskset -c "$core")
else
    echo "compare.sh: taskset not found, running unpinned (install util-linux)" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of one build; its CSV (name and CPU time in ns per line) is appended to $work/<label>.
run() {
    local label=$1 build=$2 round=$3
    local out="$work/$label-$round.csv"
    if ! "${pin[@]}" "$build" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
        --benchmark_out="$out" --benchmark_out_format=csv >"$work/$label-$round.log" 2>&1; then
        # Google Benchmark ends a run that matched nothing with an error status and this line.
        grep -q '^Failed to match any benchmarks' "$work/$label-$round.log" &&
            fail "-f: no benchmark matched '$filter'"
        echo "compare.sh: $build failed in round $round:" >&2
        tail -n 5 "$work/$label-$round.log" >&2
        exit 1
    fi
    if [ ! -e "$out" ]; then
        echo "compare.sh: $build wrote no results in round $round; is it a granulix-bench?" >&2
        exit 1
    fi
    # Google Benchmark's CSV starts with a few lines about the machine, then the header.
    awk -F, -v file="$out" '
        /^name,/ { header = 1; next }
        !header || NF == 0 { next }
        {
            name = $1; gsub(/"/, "", name)
            unit = $5; scale = unit == "ns" ? 1 : unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 0
            if (name == "" || $4 == "" || scale == 0) { printf "%s: cannot read line %d: %s\n", file, NR, $0 > "/dev/stderr"; exit 1 }
            printf "%s %.3f\n", name, $4 * scale
        }' "$out" >>"$work/$label" || exit 1
}

for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    run a "${builds[0]}" "$round"
    run b "${builds[1]}" "$round"
done

# A program that reports success with no results at all has run nothing either.
[ -s "$work/a" ] || fail "no benchmark matched '$filter'"

awk '
    FNR == 1 { build++ }
    {
        if (!(($1, build) in least) || $2 < least[$1, build]) least[$1, build] = $2
        if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 }
    }
    function show(ns) {
        return ns >= 1e6 ? sprintf("%.3f ms", ns / 1e6) : ns >= 1e3 ? sprintf("%.2f µs", ns / 1e3) : sprintf("%.2f ns", ns)
    }
    END {
        printf "| benchmark | A | B | B / A |\n|---|---|---|---|\n"
        for (i = 1; i <= count; i++) {
            name = order[i]
            hasA = ((name, 1) in least); hasB = ((name, 2) in least)
            a = hasA ? show(least[name, 1]) : "missing"
            b = hasB ? show(least[name, 2]) : "missing"
            ratio = hasA && hasB && least[name, 1] > 0 ? sprintf("%.3f", least[name, 2] / least[name, 1]) : "–"
            printf "| %s | %s | %s | %s |\n", name, a, b, ratio
        }
    }' "$work/a" "$work/b"
