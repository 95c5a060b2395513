#!/usr/bin/env bash
# Start-up of the program against three floors, offscreen, to the main window's
# first paint: the empty-window floor, the one-line-of-text floor and the
# content floor (the main window's strings in its faces, painted by one QWidget).
#   bench/startup/compare.sh [runs]        (default 21)
# Builds the four programs in build/bench, then prints
#   - instructions to the first paint, counted by callgrind (one run each;
#     the counts repeat to within a fraction of a per cent);
#   - wall time from process start to the first paint and peak RSS, from
#     alternating runs (program, text floor, content floor, empty floor, repeated), as the
#     median of each run's ratios with their spread (lowest-highest).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-21}
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINTARO_BUILD_TESTS=OFF >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --build "$build" --target lintaro_startup_bench startup_floor_text startup_floor_content \
    startup_floor >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

python3 - "$runs" "$out" "$build/bench/startup" <<'PY'
import os, re, statistics, subprocess, sys, time

runs, out, folder = int(sys.argv[1]), sys.argv[2], sys.argv[3]
names = {"lintaro_startup_bench": "program", "startup_floor_text": "text floor",
         "startup_floor_content": "content floor", "startup_floor": "empty floor"}
programs = [os.path.join(folder, name) for name in names]

def instructions(program):
    # Collection starts with the process and is toggled off at the first paint.
    path = os.path.join(out, os.path.basename(program) + ".callgrind")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + path, program],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(path) as f:
        for line in f:
            if m := re.match(r"(?:summary|totals):\s+(\d+)", line):
                return int(m.group(1))
    sys.exit(f"no totals in {path}")

def timed_run(program):
    # Time from just before the child starts to its first paint (the child prints
    # CLOCK_MONOTONIC then); its peak RSS from wait4's rusage (kilobytes).
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    painted = int(child.stdout.read().split()[0])
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed")
    return (painted - start) / 1e9, usage.ru_maxrss

def ratio_line(label, values):
    return f"{label:33} {statistics.median(values):5.2f}   (spread {min(values):.2f}-{max(values):.2f})"

counts = {p: instructions(p) for p in programs}
print("Instructions to the first paint (callgrind)")
for p in programs:
    print(f"  {names[os.path.basename(p)]:13} {counts[p] / 1e6:8.1f} M")
lintaro, text, content, empty = programs
floors = ((text, "text floor"), (content, "content floor"), (empty, "empty floor"))
for floor, label in floors:
    print(f"  program / {label:14} {counts[lintaro] / counts[floor]:.3f}")

for p in programs:  # warm the caches once
    timed_run(p)
rounds = []
for _ in range(runs):
    rounds.append({p: timed_run(p) for p in programs})

print(f"\nWall time to the first paint and peak RSS ({runs} alternating rounds)")
for p in programs:
    times = [r[p][0] for r in rounds]
    rss = [r[p][1] for r in rounds]
    print(f"  {names[os.path.basename(p)]:13} median {statistics.median(times) * 1000:6.1f} ms   "
          f"peak RSS {statistics.median(rss) / 1024:6.1f} MiB")
for floor, label in floors:
    print("  " + ratio_line(f"time, program / {label}", [r[lintaro][0] / r[floor][0] for r in rounds]))
    print("  " + ratio_line(f"memory, program / {label}", [r[lintaro][1] / r[floor][1] for r in rounds]))
PY
