#!/usr/bin/env bash
# Installs what is missing, checks the format, then builds and tests the given presets. Without any, it tests all
# three, and runs clang-tidy first.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(release asan tsan)

scripts/install-packages.sh
scripts/format.sh --check
if (($# == 0)); then
    echo "== clang-tidy"
    scripts/tidy.sh
fi
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    scripts/with-display.sh ctest --preset "$preset" --parallel "$(nproc)"
done
