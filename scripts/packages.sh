# The Debian packages the build needs, sourced by run.sh, test.sh and bench/startup/compare.sh.
# g++ and cmake build; qt6-base-dev brings Qt Widgets, Qt Test and the offscreen
# platform; fonts-liberation2 gives faces metric-compatible with the ones the
# windows name; libgtest-dev and libbenchmark-dev are the test and benchmark libraries;
# desktop-file-utils, appstream, dpkg-dev and file check the install tree and the Debian package.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev fonts-liberation2)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file)
# valgrind counts the start-up benchmark's instructions; python3 runs its timing.
BENCH_PACKAGES=(valgrind python3)
