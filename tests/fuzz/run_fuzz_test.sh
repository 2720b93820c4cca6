#!/usr/bin/env bash
# scripts/run-fuzz.sh (what `make fuzz` and `make test-fuzz` run), against stand-in fuzzers: its
# arguments are checked before anything runs, and a failed run names the input it left behind, or says
# that it left none.
set -uo pipefail
script=$(realpath -- "${1:?usage: run_fuzz_test.sh path/to/run-fuzz.sh}")
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../bench/checks.sh"
cd "$work"

# Build folders holding stand-in fuzzers: one where neither finds anything, one where the scene fuzzer
# fails without leaving an input (as a fuzzer that cannot start would), one where it leaves an input and
# fails, one where the field fuzzer does, and one with no field fuzzer at all.
mkdir quiet broken finds fieldfinds empty nofield
printf '#!/bin/sh\nexit 0\n' >quiet/scene_fuzzer
printf '#!/bin/sh\necho "cannot start" >&2\nexit 127\n' >broken/scene_fuzzer
cat >finds/scene_fuzzer <<'STANDIN'
#!/bin/sh
for argument; do
    case $argument in -artifact_prefix=*) prefix=${argument#-artifact_prefix=} ;; esac
done
printf 'bad' >"${prefix}crash-0123"
exit 1
STANDIN
cp finds/scene_fuzzer fieldfinds/field_fuzzer
for folder in quiet broken finds nofield fieldfinds; do
    [ -e $folder/scene_fuzzer ] || cp quiet/scene_fuzzer $folder/scene_fuzzer
done
for folder in quiet broken finds; do
    cp quiet/scene_fuzzer $folder/field_fuzzer
done
chmod +x */scene_fuzzer */field_fuzzer
# An input an earlier run found: not this run's finding.
mkdir broken/fuzz-findings
touch -d '2026-01-01' broken/fuzz-findings/crash-earlier

while IFS='|' read -r name arguments message; do
    "$script" ${arguments//WORK/$work} >out 2>&1
    check "$name: exit status" 2 "$?"
    check "$name: message" "run-fuzz.sh: ${message//WORK/$work}" "$(cat out)"
done <<'CASES'
no arguments||usage: run-fuzz.sh BUILD_DIR SECONDS
no time|WORK/quiet|usage: run-fuzz.sh BUILD_DIR SECONDS
no limit|WORK/quiet 0|SECONDS must be a whole number from 1 to 999999, not '0'
not a number|WORK/quiet abc|SECONDS must be a whole number from 1 to 999999, not 'abc'
a unit|WORK/quiet 5m|SECONDS must be a whole number from 1 to 999999, not '5m'
negative|WORK/quiet -3|SECONDS must be a whole number from 1 to 999999, not '-3'
no fuzzer|WORK/empty 5|no scene_fuzzer program in 'WORK/empty' (make build-fuzz builds one)
no field fuzzer|WORK/nofield 5|no field_fuzzer program in 'WORK/nofield' (make build-fuzz builds one)
CASES

"$script" "$work/quiet" 007 >out 2>&1
check "quiet run: exit status" 0 "$?"
check "quiet run: time in decimal" 1 "$(grep -c 'for 7 s' out)"
check "quiet run: no failure told" 0 "$(grep -c 'failed' out)"

# A build folder named from here is the one here, not one in the project's folder.
(cd "$work" && "$script" quiet 5 >out 2>&1)
check "folder named from here: exit status" 0 "$?"
check "folder named from here: its log" 1 "$(grep -c "log: $work/quiet/fuzz.log" out)"

"$script" "$work/broken" 5 >out 2>&1
check "fuzzer that cannot start: exit status" 127 "$?"
check "fuzzer that cannot start: its output shown" 1 "$(grep -c 'cannot start' out)"
check "fuzzer that cannot start: no input claimed" 0 "$(grep -c 'crash-earlier' out)"
check "fuzzer that cannot start: says none was left" 1 "$(grep -c 'It left no input behind' out)"

"$script" "$work/finds" 5 >out 2>&1
check "finding: exit status" 1 "$?"
check "finding: names the input" 1 "$(grep -cx "  $work/finds/fuzz-findings/crash-0123" out)"
check "finding: no mark left behind" 0 "$(find "$work" -name .started | wc -l)"
check "finding: the field fuzzer does not run after" 0 "$(grep -c 'field_fuzzer' out)"

"$script" "$work/fieldfinds" 5 >out 2>&1
check "field finding: exit status" 1 "$?"
check "field finding: names the fuzzer" 1 "$(grep -c '^field_fuzzer failed (status 1).' out)"
check "field finding: names the input" 1 "$(grep -cx "  $work/fieldfinds/fuzz-findings/crash-0123" out)"
finish
