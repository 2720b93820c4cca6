#!/usr/bin/env bash
# bench/cpu_use.sh's arguments: help, usage errors and a bad measuring time are answered before any X
# server or program is started; a program named without a folder is the one in the current folder.
set -uo pipefail
cpu_use=$(realpath -- "${1:?usage: cpu_use_test.sh path/to/bench/cpu_use.sh}")
source "$(dirname "$0")/checks.sh"

# A program that must never be started here: it leaves a mark if it is.
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$work/granulix"
chmod +x "$work/granulix"
touch "$work/plain"

# name | CPU_USE_SECONDS | expected status | expected words | arguments...
while IFS='|' read -r name seconds status words args; do
    read -r -a argv <<<"${args//WORK/$work}"
    output=$(CPU_USE_SECONDS=$seconds "$cpu_use" "${argv[@]}" 2>&1)
    check "$name: exit status" "$status" "$?"
    words=${words//WORK/$work}
    case $output in *"$words"*) ;; *) check "$name: message" "*$words*" "$output" ;; esac
done <<'CASES'
help|10|0|usage: | -h
long help|10|0|usage: | --help
two programs|10|2|usage: | WORK/granulix WORK/granulix
no such program|10|2|no program at WORK/none | WORK/none
a folder for the program|10|2|WORK is not a program that can be run| WORK
a file that cannot run|10|2|WORK/plain is not a program that can be run| WORK/plain
seconds not a number|ten|2|CPU_USE_SECONDS must be a whole number of seconds, not 'ten'| WORK/granulix
seconds negative|-5|2|CPU_USE_SECONDS must be a whole number| WORK/granulix
no seconds at all|0|2|CPU_USE_SECONDS must be at least 1| WORK/granulix
CASES
# A screenshot folder that cannot be one (a file stands under its name) is told before anything runs.
output=$(CPU_USE_KEEP="$work/plain" "$cpu_use" "$work/granulix" 2>&1)
check "keep over a file: exit status" 2 "$?"
check "keep over a file: message" "cpu_use: CPU_USE_KEEP: cannot keep screenshots in '$work/plain'" "$output"
check "the program was never started" "" "$(ls "$work/started" 2>/dev/null)"

# A bare name is the program in this folder, not one of that name on PATH. Both stand-ins leave a mark
# and exit, so the run ends as soon as the one started has gone. This needs the X server and the tools
# cpu_use.sh asks for; where one is missing, it says so before starting anything and the case is skipped.
mkdir "$work/here" "$work/on-path"
printf '#!/bin/sh\ntouch "%s/started-here"\n' "$work" >"$work/here/granulix"
printf '#!/bin/sh\ntouch "%s/started-on-path"\n' "$work" >"$work/on-path/granulix"
chmod +x "$work/here/granulix" "$work/on-path/granulix"
output=$(cd "$work/here" && PATH="$work/on-path:$PATH" "$cpu_use" granulix 2>&1)
status=$?
case $output in *"is not installed"*) echo "skipped the bare-name case: $output" ;; *)
    check "a bare name: exit status" 1 "$status"
    check "a bare name: the program here was started" "$work/started-here" "$(ls "$work/started-here" 2>&1)"
    check "a bare name: not the one on PATH" "" "$(ls "$work/started-on-path" 2>/dev/null)"
    ;;
esac

finish
