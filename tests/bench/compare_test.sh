#!/usr/bin/env bash
# bench/compare.sh against stand-in benchmark programs that write fixed CSV results: the least time of
# each build over the rounds, the ratio, a benchmark only one build has, and every kind of bad input.
set -uo pipefail
compare=$(realpath -- "${1:?usage: compare_test.sh path/to/bench/compare.sh}")
work=$(mktemp -d)
# The builds are pinned to a core this process may run on: the first of its allowed set, not always 0.
core=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# A stand-in for granulix-bench: writes the CSV body given in $2 (lines separated by ';') to the file
# named by --benchmark_out, after the preamble Google Benchmark puts there. Each run takes the next body
# of the list in $1.bodies, so successive rounds can report different times.
fake() {
    local path=$1
    shift
    printf '%s\n' "$@" >"$path.bodies"
    echo 0 >"$path.count"
    cat >"$path" <<FAKE
#!/usr/bin/env bash
out=
for arg in "\$@"; do case \$arg in --benchmark_out=*) out=\${arg#--benchmark_out=} ;; esac; done
count=\$(cat "$path.count"); echo \$((count + 1)) >"$path.count"
body=\$(sed -n "\$((count + 1))p" "$path.bodies")
[ "\$body" = FAIL ] && { echo "benchmark crashed" >&2; exit 3; }
# What granulix-bench does when its filter matches nothing: an empty file, this line and status 1.
[ "\$body" = NOMATCH ] && { : >"\$out"; echo "Failed to match any benchmarks against regex: x" >&2; exit 1; }
{ echo 2026-01-01T00:00:00+00:00; echo "Running fake"
  echo "name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message"
  echo "\$body" | tr ';' '\n'; } >"\$out"
FAKE
    chmod +x "$path"
}

header='| benchmark | A | B | B / A |'
rule='|---|---|---|---|'

# The least CPU time of each build's rounds is compared, whatever round it came from (the wall-clock
# times beside them are not); units are converted.
fake "$work/a" '"memory_pass",10,50,100,ns,,,,,;"tick_busy",10,2,2,us,,,,,;"tick_only_a",1,5,5,ms,,,,,' \
    '"memory_pass",10,120,120,ns,,,,,;"tick_busy",10,3,3,us,,,,,;"tick_only_a",1,4,4,ms,,,,,'
fake "$work/b" '"memory_pass",10,0.11,0.11,us,,,,,;"tick_busy",10,0.5,4,us,,,,,' \
    '"memory_pass",10,100,100,ns,,,,,;"tick_busy",10,0.001,0.001,ms,,,,,'
actual=$("$compare" -n 2 -c "$core" "$work/a" "$work/b" 2>/dev/null)
expected=$(printf '%s\n' "$header" "$rule" '| memory_pass | 100.00 ns | 100.00 ns | 1.000 |' \
    '| tick_busy | 2.00 µs | 1.00 µs | 0.500 |' '| tick_only_a | 4.000 ms | missing | – |')
check "least times, ratios and a benchmark only A has" "$expected" "$actual"

# Builds named without a folder are the files in the folder it runs in, not programs found on PATH.
fake "$work/here" '"tick_busy",1,1,1,ns,,,,,' '"tick_busy",1,1,1,ns,,,,,'
actual=$(cd "$work" && "$compare" -n 1 -c "$core" here here 2>&1 | tail -n 1)
check "builds named without a folder" '| tick_busy | 1.00 ns | 1.00 ns | 1.000 |' "$actual"

# Bad input: a clear message naming what is wrong, exit status 2, no table.
fake "$work/ok" '"tick_busy",1,1,1,ns,,,,,' '"tick_busy",1,1,1,ns,,,,,'
touch "$work/plain"
bad_input() { # name, expected message fragment, arguments...
    local name=$1 fragment=$2
    shift 2
    local output status
    output=$("$compare" "$@" 2>&1)
    status=$?
    check "$name: exit status" 2 "$status"
    case $output in *"$fragment"*) ;; *) check "$name: message" "*$fragment*" "$output" ;; esac
    case $output in *"| benchmark |"*) check "$name: no table" "" "$output" ;; esac
}
bad_input "one build only" "usage:" "$work/ok"
bad_input "missing build" "no such file: $work/none" "$work/ok" "$work/none"
bad_input "not executable" "not executable: $work/plain" "$work/plain" "$work/ok"
bad_input "zero rounds" "-n: ROUNDS must be a whole number" -n 0 "$work/ok" "$work/ok"
bad_input "rounds not a number" "-n: ROUNDS must be a whole number of at least 1, not '2x'" -n 2x "$work/ok" "$work/ok"
bad_input "core not a number" "-c: CORE must be a core number, not 'first'" -c first "$work/ok" "$work/ok"
bad_input "core not on the machine" "-c: cannot pin to core 4096" -c 4096 "$work/ok" "$work/ok"
bad_input "min time not a number" "-t: MIN_TIME must be a number of seconds" -t fast "$work/ok" "$work/ok"
bad_input "no min time" "-t: MIN_TIME must be a number of seconds above 0, not '0.0'" -t 0.0 "$work/ok" "$work/ok"
bad_input "a folder for a build" "not a program but a folder or a device: $work" "$work" "$work/ok"
bad_input "long option" "unknown option --fast" --fast "$work/ok" "$work/ok"
bad_input "unknown option" "unknown option -x" -x "$work/ok" "$work/ok"
bad_input "option without value" "option -n needs a value" -n

fake "$work/unmatched" NOMATCH
bad_input "nothing matched" "-f: no benchmark matched 'tick_'" -n 1 -c "$core" -f tick_ "$work/unmatched" "$work/ok"
fake "$work/empty" ''
bad_input "success with no results" "no benchmark matched 'tick_'" -n 1 -c "$core" -f tick_ "$work/empty" "$work/empty"

# A build that fails is named with its round and its last words, and the comparison stops (status 1).
fake "$work/crashing" '"tick_busy",1,1,1,ns,,,,,' FAIL
output=$("$compare" -n 2 -c "$core" "$work/ok" "$work/crashing" 2>&1)
check "failing build: exit status" 1 "$?"
case $output in *"$work/crashing failed in round 2:"*"benchmark crashed"*) ;; *)
    check "failing build: message" "*failed in round 2*benchmark crashed*" "$output" ;;
esac

# A program that writes no results at all is not taken for one that matched nothing.
printf '#!/bin/sh\nexit 0\n' >"$work/silent"
chmod +x "$work/silent"
output=$("$compare" -n 1 -c "$core" "$work/ok" "$work/silent" 2>&1)
check "silent program: exit status" 1 "$?"
case $output in *"$work/silent wrote no results in round 1; is it a granulix-bench?"*) ;; *)
    check "silent program: message" "*wrote no results*" "$output" ;;
esac

# A result line it cannot read (an unknown time unit) is reported with its file and line.
fake "$work/odd" '"tick_busy",1,1,1,fortnights,,,,,'
output=$("$compare" -n 1 -c "$core" "$work/odd" "$work/ok" 2>&1)
check "unreadable result: exit status" 1 "$?"
case $output in *"cannot read line 4:"*fortnights*) ;; *)
    check "unreadable result: message" "*cannot read line 4*fortnights*" "$output" ;;
esac

finish
