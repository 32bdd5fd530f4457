#!/usr/bin/env bash
# Formats all sources. With --check it changes nothing, and fails if one is not formatted. $QV_JOBS bounds how many
# files are formatted at once: every core unless it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QV_JOBS:-$(nproc)}

mode=(-i)
[[ ${1:-} != --check ]] || mode=(--dry-run --Werror)
find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print0 |
    xargs -0 -r -n 32 -P "$jobs" clang-format "${mode[@]}"
