#!/usr/bin/env bash
# Installs what is missing, checks the format, then builds and tests the given presets. Without any, it runs
# clang-tidy, builds the tree with Clang's thread-safety analysis, and tests all three of the others. $QV_JOBS bounds
# the builds, clang-tidy, the formatter and the tests that run at once, as for the other scripts; it is every core
# unless it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QV_JOBS:-$(nproc)}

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
    cmake --build --preset analysis -j "$jobs"
fi
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    scripts/with-display.sh ctest --preset "$preset" --parallel "$jobs"
done
