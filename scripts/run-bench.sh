#!/usr/bin/env bash
# Runs granulix-bench with repetitions and writes the median table to bench/results.md.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
"$build/granulix-bench" --benchmark_repetitions=${REPETITIONS:-7} --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=${MIN_TIME:-0.2} --results=bench/results.md
echo "Wrote bench/results.md"
