#!/usr/bin/env bash
# Formats all sources. With --check it changes nothing, and fails if one is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
[[ ${1:-} != --check ]] || mode=(--dry-run --Werror)
find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print0 |
    xargs -0 -r -n 32 -P "$(nproc)" clang-format "${mode[@]}"
