#!/bin/bash
# Times the program's start-up against the floors, alternating runs.
#   bench/startup/run.sh [build-folder] [runs]     (defaults: build, 21)
# Prints the median time from process start to the first paint and the median
# peak RSS of each program, and Lintaro's ratios to each floor.
set -euo pipefail
build=${1:-build}
runs=${2:-21}
programs=(startup_floor startup_floor_text lintaro_startup_bench)
paths=()
for program in "${programs[@]}"; do
    path="$build/bench/startup/$program"
    [[ -x $path ]] || { echo "missing $path (build the bench targets first)" >&2; exit 1; }
    paths+=("$path")
done
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

python3 - "$runs" "${paths[@]}" <<'PY'
import os, statistics, subprocess, sys, time

runs, programs = int(sys.argv[1]), sys.argv[2:]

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

results = {program: [] for program in programs}
for program in programs:  # warm the caches once
    measure(program)
for _ in range(runs):
    for program in programs:
        results[program].append(measure(program))

medians = {}
for program in programs:
    name = os.path.basename(program)
    times = [t for t, _ in results[program]]
    rss = [m for _, m in results[program]]
    medians[name] = (statistics.median(times), statistics.median(rss))
    print(f"{name:22} median {medians[name][0] * 1000:7.1f} ms   peak RSS {medians[name][1] / 1024:6.1f} MiB   ({runs} runs)")
lintaro = medians["lintaro_startup_bench"]
for floor in ("startup_floor", "startup_floor_text"):
    print(f"lintaro / {floor:18} time {lintaro[0] / medians[floor][0]:.2f}   peak memory {lintaro[1] / medians[floor][1]:.2f}")
PY
