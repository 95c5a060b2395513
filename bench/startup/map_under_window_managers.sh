#!/bin/bash
# Start-up to the main window's map on a real X server, under window managers
# that answer the frame-extents request (openbox) and that never answer it (fluxbox).
#   bench/startup/map_under_window_managers.sh [build-folder] [rounds] [program...]
#   (defaults: build/test, 10, the program and the content floor)
# Each round starts a fresh Xvfb with each window manager and runs every program
# once, in alternating order from round to round. The time is from just before
# the process starts to the X server's MapNotify of the window manager's frame
# around the program's first window, read on a connection of the bench's own. Prints the median with the spread per window
# manager and program, and each program's median over the last program's (the floor's).
set -euo pipefail
build=${1:-build/test}
rounds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=("$build/ui/lintaro" "$build/bench/startup/startup_floor_content")
for program in "${programs[@]}"; do
    [[ -x $program ]] || { echo "missing $program (build it first)" >&2; exit 1; }
done

/usr/bin/python3 -B - "$rounds" "$(dirname "$0")/../../tests/support" "${programs[@]}" <<'PY'
import os, select, shutil, statistics, subprocess, sys, tempfile, time

rounds, support, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
sys.path.insert(0, support)
import x_session
from Xlib import X, display

WINDOW_MANAGERS = ["openbox", "fluxbox"]
ID_MASK = 0x1FFFFF  # the part of a resource id that a client chooses, on Xvfb


def session(window_manager):
    processes = []
    runtime = tempfile.mkdtemp(prefix="lintaro-map-")

    def start(argv, **options):
        process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True, **options)
        processes.append(process)
        return process
    name = x_session.start_xvfb(start, (1280, 1024), "-noreset", timeout=10)
    # No session bus: without an address Qt autolaunches one through X11 (about 3 s).
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, HOME=runtime,
               DBUS_SESSION_BUS_ADDRESS=f"unix:path={runtime}/no-bus")
    env.pop("WAYLAND_DISPLAY", None)
    x_session.start_window_manager(window_manager, start, env)
    return env, processes, runtime


def time_to_map(program, env):
    x = display.Display(env["DISPLAY"])
    root = x.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    # Window ids carry their client's base: a window reparented out of the root whose
    # base no window there had is the program's, in a frame of the window manager's
    # own (fluxbox maps windows of its own after naming itself).
    present = {child.id & ~ID_MASK for child in root.query_tree().children}
    frames = set()
    x.sync()
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = started + 20
        while time.monotonic() < deadline:
            while x.pending_events():
                event = x.next_event()
                if event.type == X.ReparentNotify and event.window.id & ~ID_MASK not in present:
                    frames.add(event.parent.id)
                elif event.type == X.MapNotify and event.window.id in frames:
                    return (time.monotonic() - started) * 1000
            select.select([x.fileno()], [], [], 0.05)
        raise RuntimeError(f"{program}: no window mapped in 20 s")
    finally:
        x_session.stop(process)
        x.close()


samples = {(wm, program): [] for wm in WINDOW_MANAGERS for program in programs}
for done in range(rounds):
    for wm in WINDOW_MANAGERS:
        env, processes, runtime = session(wm)
        try:
            for program in (programs if done % 2 == 0 else programs[::-1]):
                samples[wm, program].append(time_to_map(program, env))
        finally:
            for process in reversed(processes):
                x_session.stop(process)
            shutil.rmtree(runtime, ignore_errors=True)

print(f"Start-up to the main window's map, Xvfb 1280x1024, {rounds} rounds in fresh sessions (ms)")
for wm in WINDOW_MANAGERS:
    floor = statistics.median(samples[wm, programs[-1]])
    for program in programs:
        values = samples[wm, program]
        median = statistics.median(values)
        print(f"  {wm:8} {os.path.basename(program):24} {median:6.1f}  (spread {min(values):5.1f}-{max(values):5.1f})"
              f"  {median / floor:4.2f} of {os.path.basename(programs[-1])}")
PY
