# The Debian packages the build needs, sourced by run.sh, test.sh and bench/startup/compare.sh.
# g++ and cmake build; qt6-base-dev brings Qt Widgets, Qt Test and the offscreen
# platform; fonts-liberation2 gives faces metric-compatible with the ones the
# windows name; libgtest-dev and libbenchmark-dev are the test and benchmark libraries;
# desktop-file-utils, appstream, dpkg-dev, file and lintian check the install tree and the Debian package;
# the shell scripts are checked with shellcheck;
# the accessibility suite runs the program on Xvfb under openbox with a private session bus
# (dbus-x11), the accessibility bus and registry (at-spi2-core) and a Python AT-SPI client
# (python3-gi, gir1.2-atspi-2.0, python3-pyatspi); wmctrl and x11-utils reach the window manager;
# libxcb1-dev lets the program ask the X11 window manager what Qt has no call for; the real-desktop
# suite adds xfwm4, XTest input (xdotool), python3-xlib, and weston with XWayland and Qt's Wayland platform;
# qt6ct is the platform theme that gives the colour-scheme suites a desktop's dark and high-contrast schemes.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev libxcb1-dev fonts-liberation2)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file
  at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi dbus-x11 xvfb openbox wmctrl x11-utils lintian shellcheck
  xfwm4 xdotool python3-xlib weston xwayland qt6-wayland qt6ct)
# valgrind counts the start-up benchmark's instructions; python3 runs its timing.
BENCH_PACKAGES=(valgrind python3)
