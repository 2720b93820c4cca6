#!/usr/bin/env bash
# Compares two runs of granulix-bench with Google Benchmark's own tool (compare.py, from Debian's
# libbenchmark-tools with python3-scipy): the change of each benchmark's time from OLD to NEW and,
# with repetitions, a U test of whether the difference is more than noise.
#
#   bench/compare.sh OLD NEW [BENCHMARK_OPTIONS...]
#
# OLD and NEW are each the JSON of a run (--benchmark_out=FILE --benchmark_out_format=json) or a
# granulix-bench program, which is then run with the options given, e.g. --benchmark_repetitions=9
# --benchmark_filter=tick_. Pin it to one core (`taskset -c 0 bench/compare.sh ...`) to run both alike.
set -euo pipefail

compare=/usr/share/benchmark/compare.py
# Debian's interpreter, which has scipy; another python3 first on PATH may not.
python=/usr/bin/python3

fail() {
    echo "compare.sh: $*" >&2
    exit 2
}

if [ $# -lt 2 ] || [[ $1 == -* ]]; then
    echo "usage: $0 OLD NEW [BENCHMARK_OPTIONS...]   (OLD, NEW: a JSON of a run or a granulix-bench)" >&2
    [[ ${1:-} == -h || ${1:-} == --help ]] && exit 0
    exit 2
fi
[ -f "$compare" ] && "$python" -c 'import scipy' 2>/dev/null ||
    fail "needs $compare and scipy: apt-get install libbenchmark-tools python3-scipy"
old=$1 new=$2
shift 2
for run in "$old" "$new"; do
    [ -e "$run" ] || fail "no such file: $run"
    [ -f "$run" ] || fail "not a file: $run"
done
# A bare name is the file in this folder, not a program of that name on PATH.
[[ $old == */* ]] || old=./$old
[[ $new == */* ]] || new=./$new
color=()
[ -t 1 ] || color=(--no-color)
exec "$python" "$compare" "${color[@]}" benchmarks "$old" "$new" "$@"
