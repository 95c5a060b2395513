# The Debian packages the build needs, sourced by run.sh and test.sh.
# g++ and cmake build; qt6-base-dev brings Qt Widgets, Qt Test and the offscreen
# platform; fonts-liberation2 gives faces metric-compatible with the ones the
# windows name; libgtest-dev and libbenchmark-dev are the test and benchmark libraries;
# desktop-file-utils, appstream, dpkg-dev and file check the install tree and the Debian package;
# libxcb1-dev lets the program ask the X11 window manager what Qt has no call for; the
# X server, window managers, compositor and X clients run the real-desktop tests.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev libxcb1-dev fonts-liberation2)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file
  xvfb openbox xfwm4 xdotool x11-utils weston xwayland qt6-wayland python3-xlib dbus-x11)
