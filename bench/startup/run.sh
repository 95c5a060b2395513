#!/bin/bash
# Times the program's start-up against the floor, alternating runs.
#   bench/startup/run.sh [build-folder] [runs]     (defaults: build, 21)
# Prints the median time from process start to the first paint and the median peak RSS
# of each, and Lintaro's ratios to the floor.
set -euo pipefail
build=${1:-build}
runs=${2:-21}
floor="$build/bench/startup/startup_floor"
lintaro="$build/bench/startup/lintaro_startup_bench"
for program in "$floor" "$lintaro"; do
    [[ -x $program ]] || { echo "missing $program (build the bench targets first)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

python3 - "$floor" "$lintaro" "$runs" <<'PY'
import os, resource, statistics, subprocess, sys, time

floor, lintaro, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def measure(program):
    # Time from just before the child starts to its first paint (the child prints
    # CLOCK_MONOTONIC then); its peak RSS from wait4's rusage (kilobytes).
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    painted = int(child.stdout.read().split()[0])
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed")
    return (painted - start) / 1e9, usage.ru_maxrss

results = {floor: [], lintaro: []}
for program in (floor, lintaro):  # warm the caches once
    measure(program)
for _ in range(runs):
    for program in (floor, lintaro):
        results[program].append(measure(program))

medians = {}
for name, program in (("floor", floor), ("lintaro", lintaro)):
    times = [t for t, _ in results[program]]
    rss = [m for _, m in results[program]]
    medians[name] = (statistics.median(times), statistics.median(rss))
    print(f"{name:8} median {medians[name][0] * 1000:7.1f} ms   peak RSS {medians[name][1] / 1024:6.1f} MiB   ({runs} runs)")
print(f"ratio    time {medians['lintaro'][0] / medians['floor'][0]:.2f}   peak memory {medians['lintaro'][1] / medians['floor'][1]:.2f}")
PY
