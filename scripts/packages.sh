# The Debian packages the build needs, sourced by run.sh, test.sh and bench/startup/compare.sh.
# g++ and cmake build; qt6-base-dev brings Qt Widgets, Qt Test and the offscreen
# platform; fonts-liberation2 gives faces metric-compatible with the ones the
# windows name; libgtest-dev and libbenchmark-dev are the test and benchmark libraries;
# desktop-file-utils, appstream, dpkg-dev, file and lintian check the install tree and the Debian package;
# the shell scripts are checked with shellcheck; test.sh reads ctest's report of the tests
# that did not run, and what a run leaves in /tmp and the home folder, with python3;
# the accessibility suite runs the program on Xvfb under openbox with a private session bus
# (dbus-x11), the accessibility bus and registry (at-spi2-core) and a Python AT-SPI client
# (python3-gi, gir1.2-atspi-2.0, python3-pyatspi); wmctrl and x11-utils reach the window manager;
# libxcb1-dev lets the program ask the X11 window manager what Qt has no call for, and libxcb-xinput-dev
# lets it see the learner's pointer presses whichever window takes them; the real-desktop
# suite adds xfwm4, KWin with its Breeze decoration, mutter, icewm, fluxbox, fvwm, ctwm and twm, XTest input (xdotool),
# python3-xlib, and weston with XWayland and Qt's Wayland platform; qt6ct is the platform theme that
# gives the colour-scheme suites a desktop's dark and high-contrast schemes;
# the latency benchmark (built with the tests) sends XTest input and sees Qt's MIT-SHM image requests
# through libxcb-xtest0-dev and libxcb-shm0-dev;
# the Orca walk adds the screen reader (orca) and its speech server (speech-dispatcher), whose speech
# it writes down, the locale sources to compile a Russian locale from where the system has none
# (locales) and setxkbmap for a Russian keyboard layout (x11-xkb-utils).
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev libxcb1-dev libxcb-xinput-dev fonts-liberation2)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file python3
  at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi dbus-x11 xvfb openbox wmctrl x11-utils lintian shellcheck
  xfwm4 kwin-x11 kwin-style-breeze mutter icewm fluxbox fvwm ctwm twm xdotool python3-xlib weston xwayland qt6-wayland qt6ct
  libxcb-xtest0-dev libxcb-shm0-dev orca speech-dispatcher locales x11-xkb-utils)
# The several-monitor layouts run on Xorg with its dummy driver, their monitors set with xrandr
# (x11-xserver-utils): Xvfb takes a monitor set through RandR and lists none.
TEST_PACKAGES+=(xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils)
# valgrind counts the start-up benchmark's instructions; python3 runs its timing.
BENCH_PACKAGES=(valgrind python3)
