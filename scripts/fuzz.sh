#!/usr/bin/env bash
# Runs the fuzz targets side by side under libFuzzer: scripts/fuzz.sh [seconds [targets...]]
# What they learn is kept in build/fuzz/corpus. An input that fails is left in build/fuzz; once the fault is mended,
# add it to tests/Fuzz/Seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
targets=("${@:2}")
((${#targets[@]})) || mapfile -t targets < <(ls tests/Fuzz/Seeds)

scripts/install-packages.sh clang-16 libclang-rt-16-dev llvm-16
cmake --preset fuzz --log-level=WARNING >/dev/null
cmake --build --preset fuzz -j "${QV_JOBS:-$(nproc)}"

export QV_LOG_DIR=build/fuzz/log QV_LOG_LEVEL=5
declare -A runs
for target in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$target"
    "build/fuzz/bin/Fuzz$target" -max_total_time="$seconds" -timeout=90 -artifact_prefix="build/fuzz/$target-" \
        "build/fuzz/corpus/$target" "tests/Fuzz/Seeds/$target" >"build/fuzz/$target.txt" 2>&1 &
    runs[$target]=$!
done

result=0
for target in "${targets[@]}"; do
    wait "${runs[$target]}" || result=1
    echo "$target: $(tail -n 1 "build/fuzz/$target.txt") (build/fuzz/$target.txt)"
done
exit "$result"
