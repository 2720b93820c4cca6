#!/usr/bin/env bash
# Runs granulix-bench with repetitions and writes the median table to bench/results.md, with a chart of
# it in bench/results.svg.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
"$build/granulix-bench" "--benchmark_repetitions=${REPETITIONS:-7}" --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
    "--benchmark_min_time=${MIN_TIME:-0.2}" --results=bench/results.md --chart=bench/results.svg
echo "Wrote bench/results.md and bench/results.svg"
