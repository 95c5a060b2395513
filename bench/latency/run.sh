#!/bin/bash
# Latency of the program's windows on a real X server, against plain Qt windows
# and a bare xcb client.
#   bench/latency/run.sh [build-folder] [rounds] [set-up ...]
#   (defaults: build/test, 10, openbox xfwm4 kwin)
# Each round starts a fresh Xvfb with the set-up's window manager and runs, in
# an order that rotates from round to round: lintaro_latency (the program's
# windows), latency_floor (plain Qt windows, each shown first and again),
# latency_bare_xcb (a bare xcb window of a lesson's size), and lintaro_latency
# twice more for a key typed at the main window's first paint and a second
# later. All drive their windows with real X input (XTest) and time, inside the
# process, each showing from the input event's arrival to the window's first
# frame sent to the X server, counting the X round trips (reply waits) in
# between. Prints, per set-up, the medians with quartiles, the showings over one
# frame (16.7 ms), the ratios to the cold and warm plain windows of the same
# kind and to the bare limit, the round trips beside the warm floor's, the key
# at the first paint against the later one, the phases of each showing, and the
# longest slice of work the event loop did in the second after the main
# window's first frame. Everything runs in a private home and temporary folder.
set -euo pipefail
build=${1:-build/test}
rounds=${2:-10}
setups=("${@:3}")
[[ ${#setups[@]} -gt 0 ]] || setups=(openbox xfwm4 kwin)
folder="$build/bench/latency"
for program in lintaro_latency latency_floor latency_bare_xcb; do
    [[ -x $folder/$program ]] || { echo "missing $folder/$program (build the bench targets first)" >&2; exit 1; }
done
here=$(dirname "$0")
exec "$here/../../tests/support/in_private_home.sh" /usr/bin/python3 -B "$here/run.py" "$rounds" "$folder" \
    "$here/../../tests/support" "${setups[@]}"
