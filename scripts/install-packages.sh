#!/usr/bin/env bash
# Installs those of the Debian packages in packages.txt, and of its arguments, that are missing. Another install that
# runs meanwhile, of this script or of apt itself, is waited for.
set -euo pipefail

# Seconds to wait for another install before giving up.
readonly lock_wait=1800

missing_packages() {
    local package
    while read -r package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || echo "$package"
    done < <(grep -vE '^(#|$)' "$(dirname "$0")/packages.txt"; (($# == 0)) || printf '%s\n' "$@")
}

mapfile -t missing < <(missing_packages "$@")
((${#missing[@]})) || exit 0

# One of these scripts installs at a time; the others then find what it has installed. The lock is on the package
# database's folder, which every user can open and no package tool locks this way. apt's own locks are waited for too.
exec {lock}</var/lib/dpkg
if ! flock --nonblock "$lock"; then
    echo "Waiting for another install to end"
    flock --timeout "$lock_wait" "$lock" || { echo "The other install has not ended in $lock_wait s" >&2; exit 1; }
fi
mapfile -t missing < <(missing_packages "$@")
((${#missing[@]})) || exit 0

echo "Installing ${missing[*]}"
as_root=()
((EUID == 0)) || as_root=(sudo)
apt=(apt-get -o "DPkg::Lock::Timeout=$lock_wait")
"${as_root[@]}" "${apt[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
