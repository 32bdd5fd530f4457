#!/usr/bin/env bash
# Runs a command under an Xvfb of its own, which ends with it.
set -euo pipefail

exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 "${SCREEN_SIZE:-1920x1080}x24" -nolisten tcp -noreset -maxclients 1024 2>/dev/null)
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
read -r -u "$ready" number || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=":$number" "$@"
