#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once plain, once with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or report fails it.
# The configurations are the presets in CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs} CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}

cmake --workflow --preset test
cmake --workflow --preset sanitize

# The RTF reader's fuzz runs: fixed numbers of inputs from a fixed seed and a fresh copy of the kept corpus.
cmake --workflow --preset fuzz
