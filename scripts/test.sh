#!/usr/bin/env bash
# Installs what is missing, checks the format, then builds and tests the given presets. Without any, it runs
# clang-tidy, builds the tree with Clang's thread-safety analysis, and tests all three of the others.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(release asan tsan)

scripts/install-packages.sh
scripts/format.sh --check
if (($# == 0)); then
    echo "== clang-tidy"
    scripts/tidy.sh
    echo "== analysis"
    scripts/install-packages.sh clang-16
    cmake --preset analysis
    cmake --build --preset analysis
fi
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    scripts/with-display.sh ctest --preset "$preset" --parallel "$(nproc)"
done
