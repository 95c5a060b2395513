#!/bin/bash
# Start-up on a real X server: the program against the one-line-of-text floor,
# both on xcb, alternating in the same run, on Xvfb with openbox and with no
# window manager.
#   bench/desktop/run.sh [build-folder] [runs]     (defaults: build/test, 21)
# Prints, per set-up, the median time from process start to the first paint of
# each program with its quartiles, and the ratio of each alternating pair.
set -euo pipefail
build=${1:-build/test}
runs=${2:-21}
floor="$build/bench/startup/startup_floor_text"
program="$build/bench/startup/lintaro_startup_bench"
for path in "$floor" "$program"; do
    [[ -x $path ]] || { echo "missing $path (build the bench targets first)" >&2; exit 1; }
done

/usr/bin/python3 -B - "$runs" "$floor" "$program" "$(dirname "$0")/../../tests/support" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

runs, floor, program = int(sys.argv[1]), sys.argv[2], sys.argv[3]
sys.path.insert(0, sys.argv[4])
import x_session

def start_x(setup):
    processes = []

    def start(argv, **options):
        processes.append(subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options))
    name = x_session.start_xvfb(start, (1280, 1024), "-noreset", timeout=10)
    if setup == "openbox":
        start(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=name))
        x_session.wait_for_window_manager(dict(os.environ, DISPLAY=name))
    return name, processes

def measure(path, env):
    # From just before the child starts to its first paint (the child prints CLOCK_MONOTONIC then).
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    child = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    painted = int(child.stdout.read().split()[0])
    if child.wait() != 0:
        sys.exit(f"{path} failed")
    return (painted - start) / 1e6

def quartiles(values, digits=1):
    q = statistics.quantiles(values, n=4)
    return f"median {statistics.median(values):6.{digits}f}  quartiles {q[0]:6.{digits}f} .. {q[2]:6.{digits}f}"

for setup in ("openbox", "none"):
    name, processes = start_x(setup)
    runtime = tempfile.mkdtemp(prefix="lintaro-bench-")
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        measure(floor, env), measure(program, env)  # warm the caches once
        floors, programs = [], []
        for _ in range(runs):
            floors.append(measure(floor, env))
            programs.append(measure(program, env))
    finally:
        for process in reversed(processes):
            x_session.stop(process)
    ratios = [p / f for p, f in zip(programs, floors)]
    print(f"{setup:8} text floor  ms {quartiles(floors)}")
    print(f"{setup:8} Lintaro     ms {quartiles(programs)}")
    print(f"{setup:8} ratio          {quartiles(ratios, 2)}   ({runs} alternating pairs)")
PY
