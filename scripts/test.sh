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

# The RTF reader's fuzz target still builds, and a short run from a fixed seed finds nothing.
cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$jobs"
mkdir -p build/fuzz/corpus && cp fuzz/corpus/* build/fuzz/corpus/
build/fuzz/rtf_reader_fuzz -seed=1 -dict=fuzz/rtf.dict -max_len=8192 -timeout=5 -max_total_time=20 \
    -print_final_stats=0 -artifact_prefix=build/fuzz/ build/fuzz/corpus 2>&1 | tail -n 3
