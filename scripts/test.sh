#!/usr/bin/env bash
# Installs what is missing, checks the format, then builds and tests the given presets (default: all three).
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(release asan tsan)

scripts/install-packages.sh
scripts/format.sh --check
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    scripts/with-display.sh ctest --preset "$preset" --parallel "$(nproc)"
done
