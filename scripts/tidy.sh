#!/usr/bin/env bash
# Runs clang-tidy over the given sources, or over all but the tests. It prints nothing when all is well. $QV_JOBS
# bounds how many run at once: every core unless it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QV_JOBS:-$(nproc)}

sources=("$@")
((${#sources[@]})) || mapfile -t sources < <(git ls-files '*.cpp' ':!tests')

scripts/install-packages.sh clang-tidy-16
cmake --preset release --log-level=WARNING >/dev/null
printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy-16 -p build/release --quiet --extra-arg=-Wno-unknown-warning-option 2>&1 |
    sed '/^[0-9]* warnings\? generated\.$/d'
