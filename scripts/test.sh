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

# The RTF reader's fuzz runs: fixed numbers of inputs from a fixed seed and a fresh copy of the kept corpus.
cmake -S . -B build/fuzz -DLINTARO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure -j"$jobs"
