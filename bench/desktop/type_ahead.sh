#!/bin/bash
# Type-ahead: a key or a click at a true 0 ms after each kind of closing, on the
# real-desktop suite's set-ups (Xvfb with each window manager, with none, and
# mutter's headless Wayland session), the program as built.
#   bench/desktop/type_ahead.sh [build-folder] [tries] [set-up ...]
#   (defaults: build/test, 20, every set-up: openbox xfwm4 kwin mutter icewm fluxbox none mutter-wayland)
# For each set-up and each of the suite's cases after a closing (a lesson by
# Alt+F4 and by its close button, the About box by Enter and by OK, the code
# table by Alt+F4; each then a key, then a click on another window), gives the
# tries with the input queued at 0 ms as the X server stamps it, and prints how
# many arrived where the learner meant them, with each try's stamped gap, and one
# table at the end. Everything runs in a private home and temporary folder.
set -euo pipefail
build=${1:-build/test}
tries=${2:-20}
program="$build/ui/lintaro"
[[ -x $program ]] || { echo "missing $program (build the program first)" >&2; exit 1; }
here=$(dirname "$0")
exec "$here/../../tests/support/in_private_home.sh" /usr/bin/python3 -B -W ignore::DeprecationWarning "$here/type_ahead.py" "$program" "$tries" "${@:3}"
