#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12: makes a new root (debootstrap, minbase, with
# make, git and ca-certificates), clones the checkout's committed HEAD into it, runs `make run` until
# the program has started (offscreen, then ends it), then each stage of `make test`, and prints every
# phase's time with the packages installed and their download size.
#
# Needs root (it mounts and chroots). Takes about 25 minutes on 2 cores. FRESH_KEEP=1 keeps the root
# for a look afterwards; FRESH_MIRROR names another Debian mirror. The log is kept in
# tests/artifacts/fresh/.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

[[ $(id -u) -eq 0 ]] || { echo "error: test-fresh mounts and chroots: run it as root" >&2; exit 1; }
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
artifacts=$checkout/tests/artifacts/fresh
mkdir -p "$artifacts"
log=$artifacts/fresh.log
: >"$log"
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "note: the work tree has uncommitted changes; the fresh root gets the committed HEAD only" >&2

scripts/ensure-packages.sh debootstrap >/dev/null

root=$(mktemp -d /var/tmp/granulix-fresh.XXXXXX)
mounted=()

# Whatever happens: every process that runs inside the root is ended, then its mounts are undone
# (newest first) and, unless kept, the root removed.
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local pid tries
    for tries in 1 2 3 4 5; do
        local left=0
        for pid in /proc/[0-9]*; do
            if [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]]; then
                kill -KILL "${pid#/proc/}" 2>/dev/null || true
                left=1
            fi
        done
        [[ $left -eq 0 ]] && break
        sleep 1
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    if [[ ${FRESH_KEEP:-0} == 1 ]]; then
        echo "The fresh root is kept in $root (its mounts are undone)."
    elif ! findmnt -rno TARGET | grep -q "^$root"; then
        rm -rf --one-file-system "$root"
    else
        echo "warning: $root still has mounts; left in place" >&2
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mount_in_root() { # TYPE-OR-BIND SOURCE TARGET
    mkdir -p "$root/$3"
    if [[ $1 == bind ]]; then mount --bind "$2" "$root/$3"; else mount -t "$1" "$2" "$root/$3"; fi
    mounted+=("$root/$3")
}

started=$EPOCHREALTIME
elapsed() { awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }
# Each line of standard input into the log, behind the seconds since the script began.
stamp() { while IFS= read -r line; do printf '%s %s\n' "$(elapsed)" "$line"; done >>"$log"; }
phase() { printf '%s === %s\n' "$(elapsed)" "$1" >>"$log"; echo "== $1 ($(elapsed) s in)"; }

phase "debootstrap"
debootstrap --variant=minbase --include=make,git,ca-certificates bookworm "$root" "$mirror" 2>&1 | stamp
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A host that reaches the registries through a proxy with its own certificate authority: the root
# trusts the same authorities, and node (npm) reads them too.
extra_env=()
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates 2>&1 | stamp
    extra_env+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
fi
for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [[ -n ${!name:-} ]] && extra_env+=("$name=${!name}")
done
mount_in_root proc proc proc
mount_in_root sysfs sys sys
mount_in_root bind /dev dev
mount_in_root bind /dev/pts dev/pts
mount_in_root tmpfs shm dev/shm
git clone -q "$checkout" "$root/root/granulix"

# Runs a command inside the root with a plain environment: VAR=VALUE words first, as env takes them.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb "${extra_env[@]}" "$@"
}

# `make run`, offscreen: done once the program's process runs.
phase "make run"
program=$root/root/granulix/build/granulix
(in_root QT_QPA_PLATFORM=offscreen make -C /root/granulix run 2>&1 | stamp) &
run_pid=$!
program_pid=
while kill -0 "$run_pid" 2>/dev/null; do
    for pid in /proc/[0-9]*; do
        if [[ $(readlink "$pid/exe" 2>/dev/null) == "$program" ]]; then program_pid=${pid#/proc/}; fi
    done
    [[ -n $program_pid ]] && break
    sleep 0.2
done
[[ -n $program_pid ]] || { echo "error: make run ended without starting the program; see $log" >&2; exit 1; }
phase "program started"
sleep 2
kill -0 "$program_pid" 2>/dev/null || { echo "error: the program ended by itself; see $log" >&2; exit 1; }
kill "$program_pid"
wait "$run_pid" || true

# `make test`, stage by stage, in the order the Makefile gives.
stages=$(sed -n 's/^test: *//p' Makefile)
[[ -n $stages ]] || { echo "error: no 'test:' line in the Makefile" >&2; exit 1; }
for stage in $stages; do
    phase "make $stage"
    set +e
    in_root make -C /root/granulix "$stage" 2>&1 | stamp
    status=${PIPESTATUS[0]}
    set -e
    [[ $status -eq 0 ]] || { echo "error: make $stage failed in the fresh root; see $log" >&2; exit 1; }
done
phase "done"

scripts/fresh-summary.awk "$log" | tee "$artifacts/summary.txt"
