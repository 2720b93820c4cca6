#!/usr/bin/env bash
# Installs whichever of the named Debian packages are missing (through sudo when not root).
set -euo pipefail

missing=()
for pkg in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
started=$SECONDS
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "error: packages ${missing[*]} are missing and neither root nor sudo is available" >&2
        exit 1
    fi
fi
# Set on the command itself: sudo starts apt-get with a clean environment, and a package that asks a
# question would otherwise stop the install.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "Packages ready: ${#missing[@]} named, installed in $((SECONDS - started)) s"
