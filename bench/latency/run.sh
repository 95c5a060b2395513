#!/bin/bash
# Latency of the program's windows on a real X server, against plain Qt windows.
#   bench/latency/run.sh [build-folder] [rounds]     (defaults: build/test, 10)
# Each round starts a fresh Xvfb with openbox and runs lintaro_latency (the
# program's windows) and latency_floor (plain windows), in alternating order
# from round to round. Both drive their windows with real X input (XTest) and
# time, inside the process, each showing from the input event's arrival to the
# window's first frame sent to the X server, counting the X round trips (reply
# waits) in between. Prints the medians with quartiles, the showings over one
# frame (16.7 ms), the ratio to the plain window of the same kind, the phases
# of each showing, the longest slice of work the event loop did in the second
# after the main window's first frame, and how long the run took.
set -euo pipefail
build=${1:-build/test}
rounds=${2:-10}
folder="$build/bench/latency"
for program in lintaro_latency latency_floor; do
    [[ -x $folder/$program ]] || { echo "missing $folder/$program (build the bench targets first)" >&2; exit 1; }
done

/usr/bin/python3 -B - "$rounds" "$folder" "$(dirname "$0")/../../tests/support" <<'PY'
import collections, os, shutil, statistics, subprocess, sys, tempfile, time

rounds, folder = int(sys.argv[1]), sys.argv[2]
sys.path.insert(0, sys.argv[3])
import x_session

PROGRAMS = [os.path.join(folder, name) for name in ("lintaro_latency", "latency_floor")]
FRAME_MS, CLOSE_MS = 1000 / 60, 5.0
CLOSE = "lesson closed, grade cell repainted"
# Each of the program's showings and the plain showing of its kind.
FLOORS = [
    ("first lesson", "plain window, first"),
    ("second lesson", "plain window, second"),
    ("third lesson", "plain window, second"),
    ("fourth lesson", "plain window, second"),
    ("code table, first", "plain QDialog, first"),
    ("code table, again", "plain QDialog, again"),
    ("About box, first", "plain QDialog, first"),
    ("About box, again", "plain QDialog, again"),
]
PLAIN = ["plain window, first", "plain window, second", "plain window, again", "plain QDialog, first",
         "plain QDialog, again"]
SHOWN = {
    "lintaro_latency": ["first lesson", CLOSE, "second lesson", CLOSE, "third lesson", CLOSE, "fourth lesson",
                        "code table, first", "code table, again", CLOSE, "About box, first", "About box, again"],
    "latency_floor": PLAIN,
}
FIELDS = ["total", "dispatch", "native", "shown", "paint", "frame", "waits", "inside"]


def stop(processes, runtime):
    for process in reversed(processes):
        x_session.stop(process)
    shutil.rmtree(runtime, ignore_errors=True)


def session():
    processes = []
    runtime = tempfile.mkdtemp(prefix="lintaro-latency-")

    def start(argv, **options):
        processes.append(subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options))
    try:
        name = x_session.start_xvfb(start, (1280, 1024), "-noreset", timeout=10)
        # No session bus: without an address Qt autolaunches one through X11 (about
        # 3 s at start-up, and a bus daemon left per session); no showing uses it.
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={runtime}/no-bus")
        env.pop("WAYLAND_DISPLAY", None)
        start(["openbox", "--sm-disable"], env=env)
        x_session.wait_for_window_manager(env, process=processes[-1])
    except BaseException:
        stop(processes, runtime)
        raise
    return env, processes, runtime


def run(program, env):
    result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"{os.path.basename(program)}: {result.stderr.strip().splitlines()[-1:]}")
    showings = []
    for line in result.stdout.splitlines():
        parts = line.split("\t")
        if parts[0] == "showing":
            showings.append((parts[1], dict(zip(FIELDS, map(float, parts[2:])))))
        elif parts[0] == "slice":
            slices[parts[1]].append(float(parts[2]))
    # A run whose windows closed before the end (a stray Alt+F4) ends early with status 0.
    if [label for label, _ in showings] != SHOWN[os.path.basename(program)]:
        raise RuntimeError(f"{os.path.basename(program)} ended after {len(showings)} showings")
    return showings


started = time.monotonic()
samples = collections.defaultdict(list)   # label -> [fields]
slices = collections.defaultdict(list)    # program or floor -> [longest slice, ms]
failures = []
done = 0
while done < rounds:
    # A failed round (a window manager that ended, a wait that timed out) is run again.
    if len(failures) > rounds:
        sys.exit("too many failed rounds:\n  " + "\n  ".join(failures))
    try:
        env, processes, runtime = session()
    except x_session.WindowManagerExited as failure:
        failures.append(str(failure))
        continue
    try:
        order = PROGRAMS if done % 2 == 0 else PROGRAMS[::-1]
        measured = [run(program, env) for program in order]
    except (RuntimeError, subprocess.TimeoutExpired) as failure:
        failures.append(str(failure))
        continue
    finally:
        stop(processes, runtime)
    for showings in measured:
        for label, fields in showings:
            samples[label].append(fields)
    done += 1
elapsed = time.monotonic() - started


def column(label, field="total"):
    return [s[field] for s in samples[label]]


def quartiles(values):
    if len(values) < 2:
        return f"{values[0]:5.1f}"
    q = statistics.quantiles(values, n=4, method="inclusive")
    return f"{statistics.median(values):5.1f} ({q[0]:4.1f}-{q[2]:4.1f})"


def over(values, limit):
    return f"{sum(v > limit for v in values)} of {len(values)}"


print(f"Showing latency, Xvfb 1280x1024 with openbox, {rounds} rounds in fresh sessions, program and plain windows")
print("alternating; from the input event's arrival in the process to the window's first frame sent to the X server.")
print("Round trips: libxcb reply waits (xcb_wait_for_reply, _reply64, xcb_request_check) on Qt's connection from")
print("the input event's dispatch to the frame, with the time spent inside them.\n")
header = (f"{'showing':36} {'median (quartiles) ms':22} {'max':>6} {'> 16.7 ms':>10}   {'/ floor':>7}"
          f"  {'round trips':>13} {'in waits ms':>11}")
print(header)
print("-" * len(header))


def row(label, floor=None, limit=FRAME_MS):
    totals = column(label)
    ratio = f"{statistics.median(totals) / statistics.median(column(floor)):7.2f}" if floor else " " * 7
    waits = column(label, "waits")
    print(f"{label:36} {quartiles(totals):22} {max(totals):6.1f} {over(totals, limit):>10}   {ratio}"
          f"  {statistics.median(waits):5.0f} ({min(waits):.0f}-{max(waits):.0f})"
          f" {statistics.median(column(label, 'inside')):11.1f}")


for label, floor in FLOORS:
    row(label, floor)
for label in PLAIN:
    row(label)
print()
closes = column(CLOSE)
print(f"{CLOSE} (all four closes of each round): median {quartiles(closes)} ms, max {max(closes):.1f},"
      f" over {CLOSE_MS:.0f} ms: {over(closes, CLOSE_MS)}; round trips {statistics.median(column(CLOSE, 'waits')):.0f}")
print("Ratio: the showing's median over the median of its plain window (lessons: the first plain window for the")
print("first lesson, the second for later ones; code table and About box: the plain QDialog, first or again).")

print("\nPhases, medians in ms from the arrival: taken by the GUI thread, native window created (- when it")
print("existed), Show event, first Paint event, frame sent.")
print(f"{'showing':36} {'taken':>6} {'native':>7} {'shown':>6} {'paint':>6} {'frame':>6}")
for label in [label for label, _ in FLOORS] + [CLOSE] + PLAIN:
    cells = []
    for field in ("dispatch", "native", "shown", "paint", "frame"):
        values = [v for v in column(label, field) if v >= 0]
        cells.append(f"{statistics.median(values):6.1f}" if values else "     -")
    print(f"{label:36} " + " ".join(cells))
print("\nLongest slice of work on the GUI thread (between two polls of its event loop) in the first second after")
print("the main window's first frame, before any input: " + ", ".join(
    f"{name} median {statistics.median(values):.2f} ms, max {max(values):.2f}" for name, values in slices.items()))
print("(The program builds its other windows' controls in these slices, after the main window's first paint.)")
print(f"\n{rounds} rounds in {elapsed:.0f} s" + (f"; {len(failures)} failed and were run again: {failures}" if failures else ""))
PY
