#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once plain, once with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DLINTARO_SANITIZE=ON -DLINTARO_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# The RTF reader's fuzz target still builds, and a short run from a fixed seed finds nothing.
cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$jobs"
mkdir -p build/fuzz/corpus && cp fuzz/corpus/* build/fuzz/corpus/
build/fuzz/rtf_reader_fuzz -seed=1 -dict=fuzz/rtf.dict -max_len=8192 -timeout=5 -max_total_time=20 \
    -print_final_stats=0 -artifact_prefix=build/fuzz/ build/fuzz/corpus 2>&1 | tail -n 3
