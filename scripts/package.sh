#!/usr/bin/env bash
# Builds the Debian package of Lintaro into build/package/ (lintaro_<version>_<arch>.deb).
# Install it with: sudo apt-get install ./build/package/lintaro_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# dpkg-dev and file let CPack compute the package's dependencies from the binary.
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" dpkg-dev file
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DLINTARO_BUILD_TESTS=OFF -DLINTARO_BUILD_BENCH=OFF >/dev/null
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB)
ls -l build/package/lintaro_*.deb
