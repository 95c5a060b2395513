#!/usr/bin/env bash
# Builds Lintaro and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLINTARO_BUILD_TESTS=OFF -DLINTARO_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target lintaro -j"$(nproc)"
exec build/release/ui/lintaro
