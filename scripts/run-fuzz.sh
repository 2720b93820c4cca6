#!/usr/bin/env bash
# Fuzzes the scene-script reader for SECONDS: new inputs gather in BUILD/fuzz-corpus (kept between
# runs), and a crash, a sanitizer report, a leak or a slow input fails the run and leaves the input in
# BUILD/fuzz-findings/. Once the fault is fixed the input belongs under tests/fuzz/regressions/, where
# a test replays it in every build.
set -euo pipefail
build=${1:?usage: run-fuzz.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run-fuzz.sh BUILD_DIR SECONDS}
cd "$(dirname "$0")/.."
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings"
log="$build/fuzz.log"
echo "Fuzzing the scene-script reader for $seconds s (log: $log)"
status=0
"$build/scene_fuzzer" -max_total_time="$seconds" -dict=tests/fuzz/scene.dict -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" \
    "$build/fuzz-corpus" tests/fuzz/corpus scenes >"$log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "scene_fuzzer failed (status $status); the input is in $build/fuzz-findings/." >&2
    echo "Replay it with: $build/scene_fuzzer $build/fuzz-findings/<file>" >&2
fi
exit "$status"
