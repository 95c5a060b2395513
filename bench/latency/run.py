"""The latency table of bench/latency/run.sh: argv is the number of rounds, the
folder of the built programs, tests/support, then the set-ups (window managers)."""
import collections, os, shutil, statistics, subprocess, sys, tempfile, time

rounds, folder = int(sys.argv[1]), sys.argv[2]
sys.path.insert(0, sys.argv[3])
setups = sys.argv[4:]
import x_session

FRAME_MS, CLOSE_MS = 1000 / 60, 5.0
CLOSE = "lesson closed, grade cell repainted"
KEY_FIRST, KEY_LATER = "key-at-first-paint", "key-a-second-later"
# Each of the program's showings, the plain showing of its kind shown for the
# first time (cold: its native window is made at the click) and shown again
# (warm: what a window built ahead should be held to), and the bare xcb limit.
FLOORS = [
    ("first lesson", "plain window, first", "plain window, again", "bare xcb window, again"),
    ("second lesson", "plain window, second", "plain window, again", "bare xcb window, again"),
    ("third lesson", "plain window, second", "plain window, again", "bare xcb window, again"),
    ("fourth lesson", "plain window, second", "plain window, again", "bare xcb window, again"),
    ("code table, first", "plain QDialog, first", "plain QDialog, again", None),
    ("code table, again", "plain QDialog, first", "plain QDialog, again", None),
    ("About box, first", "plain QDialog, first", "plain QDialog, again", None),
    ("About box, again", "plain QDialog, first", "plain QDialog, again", None),
]
PLAIN = ["plain window, first", "plain window, second", "plain window, again", "plain QDialog, first",
         "plain QDialog, again"]
BARE = ["bare xcb window, first", "bare xcb window, again", "bare xcb window, again"]
# (program, argument) -> the labels it shows, in order.
RUNS = {
    ("lintaro_latency", None): ["first lesson", CLOSE, "second lesson", CLOSE, "third lesson", CLOSE,
                                "fourth lesson", "code table, first", "code table, again", CLOSE,
                                "About box, first", "About box, again"],
    ("latency_floor", None): PLAIN,
    ("latency_bare_xcb", None): BARE,
    ("lintaro_latency", KEY_FIRST): [KEY_FIRST],
    ("lintaro_latency", KEY_LATER): [KEY_LATER],
}
FIELDS = ["total", "dispatch", "native", "shown", "paint", "frame", "waits", "inside"]


def stop(processes, runtime):
    for process in reversed(processes):
        x_session.stop(process)
    shutil.rmtree(runtime, ignore_errors=True)


def session(setup):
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
        x_session.start_window_manager(setup, start, env)
    except BaseException:
        stop(processes, runtime)
        raise
    return env, processes, runtime


def run(program, argument, env, slices, typed):
    argv = [os.path.join(folder, program)] + ([argument] if argument else [])
    result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=120)
    name = program + (f" {argument}" if argument else "")
    if result.returncode != 0:
        raise RuntimeError(f"{name}: status {result.returncode} {result.stderr.strip().splitlines()[-1:]}")
    showings = []
    for line in result.stdout.splitlines():
        parts = line.split("\t")
        if parts[0] == "showing":
            showings.append((parts[1], dict(zip(FIELDS, map(float, parts[2:])))))
        elif parts[0] == "slice":
            slices[parts[1]].append(float(parts[2]))
        elif parts[0] == "typed":
            typed[parts[1]].append(float(parts[2]))
    # A run whose windows closed before the end (a stray Alt+F4) ends early with status 0.
    if [label for label, _ in showings] != RUNS[(program, argument)]:
        raise RuntimeError(f"{name} ended after {len(showings)} showings")
    return showings


def measure(setup):
    samples = collections.defaultdict(list)  # label -> [fields]
    slices = collections.defaultdict(list)   # program or floor -> [longest slice, ms]
    typed = collections.defaultdict(list)    # key run -> [ms after the main window's first frame]
    failures, done = [], 0
    runs = list(RUNS)
    while done < rounds:
        # A failed round (a window manager that ended, a wait that timed out) is run again.
        if len(failures) > rounds:
            sys.exit(f"{setup}: too many failed rounds:\n  " + "\n  ".join(failures))
        try:
            env, processes, runtime = session(setup)
        except x_session.WindowManagerExited as failure:
            failures.append(str(failure))
            continue
        order = runs[done % len(runs):] + runs[:done % len(runs)]
        try:
            measured = [run(program, argument, env, slices, typed) for program, argument in order]
        except (RuntimeError, subprocess.TimeoutExpired) as failure:
            failures.append(str(failure))
            continue
        finally:
            stop(processes, runtime)
        for showings in measured:
            for label, fields in showings:
                samples[label].append(fields)
        done += 1
    return samples, slices, typed, failures


def quartiles(values):
    if len(values) < 2:
        return f"{values[0]:5.1f}"
    q = statistics.quantiles(values, n=4, method="inclusive")
    return f"{statistics.median(values):5.1f} ({q[0]:4.1f}-{q[2]:4.1f})"


def p90(values):
    return statistics.quantiles(values, n=10, method="inclusive")[-1] if len(values) > 1 else values[0]


def over(values, limit):
    return f"{sum(v > limit for v in values)} of {len(values)}"


def report(setup, samples, slices, typed, failures, elapsed):
    def column(label, field="total"):
        return [s[field] for s in samples[label]]

    def ratio(label, floor):
        return f"{statistics.median(column(label)) / statistics.median(column(floor)):6.2f}" if floor else " " * 6

    def trips(label):
        return f"{statistics.median(column(label, 'waits')):3.0f}" if label else "   "

    print(f"\n== {setup}: {rounds} rounds in fresh sessions, the runs in rotating order ({elapsed:.0f} s)")
    header = (f"{'showing':26} {'median (quartiles) ms':22} {'max':>5} {'> 16.7':>8}  {'/cold':>6} {'/warm':>6}"
              f" {'/bare':>6}  {'trips':>5} {'warm':>4}  {'in waits ms':>11}")
    print(header)
    print("-" * len(header))

    def row(label, cold=None, warm=None, bare=None):
        totals = column(label)
        print(f"{label:26} {quartiles(totals):22} {max(totals):5.1f} {over(totals, FRAME_MS):>8}  {ratio(label, cold)}"
              f" {ratio(label, warm)} {ratio(label, bare)}  {trips(label):>5} {trips(warm):>4}"
              f"  {statistics.median(column(label, 'inside')):11.2f}")

    for label, cold, warm, bare in FLOORS:
        row(label, cold, warm, bare)
    for label in PLAIN:
        row(label, bare=BARE[-1] if label.startswith("plain window") else None)
    for label in dict.fromkeys(BARE):
        row(label)
    report_details(slices, typed, column)
    if failures:
        print(f"{len(failures)} failed rounds were run again: {failures}")


def report_details(slices, typed, column):
    closes = column(CLOSE)
    print(f"{CLOSE} (four a round): median {quartiles(closes)} ms, max {max(closes):.1f},"
          f" over {CLOSE_MS:.0f} ms: {over(closes, CLOSE_MS)}; round trips {statistics.median(column(CLOSE, 'waits')):.0f}")
    first, later = column(KEY_FIRST), column(KEY_LATER)
    print(f"Space on the main window's first button to the first lesson's first frame: typed at the first paint"
          f" (median {statistics.median(typed[KEY_FIRST]):.1f} ms after the main window's first frame)"
          f" {quartiles(first)} ms, p90 {p90(first):.1f}, round trips {statistics.median(column(KEY_FIRST, 'waits')):.0f};"
          f" a second later {quartiles(later)} ms, p90 {p90(later):.1f},"
          f" round trips {statistics.median(column(KEY_LATER, 'waits')):.0f}; ratio of medians"
          f" {statistics.median(first) / statistics.median(later):.2f}")
    print("Phases, medians in ms from the arrival: taken by the GUI thread, native window created (- when it")
    print("existed), Show event (bare: map sent), first Paint event (bare: Expose), frame sent.")
    print(f"{'showing':36} {'taken':>6} {'native':>7} {'shown':>6} {'paint':>6} {'frame':>6}")
    for label in [label for label, *_ in FLOORS] + [CLOSE] + PLAIN + [KEY_FIRST, KEY_LATER]:
        cells = []
        for field in ("dispatch", "native", "shown", "paint", "frame"):
            values = [v for v in column(label, field) if v >= 0]
            cells.append(f"{statistics.median(values):6.1f}" if values else "     -")
        print(f"{label:36} " + " ".join(cells))
    print("Longest slice of work on the GUI thread (between two polls of its event loop) in the first second after"
          " the main window's first frame, before any input: " + ", ".join(
              f"{name} median {statistics.median(values):.2f} ms, max {max(values):.2f}" for name, values in slices.items()))


print(f"Showing latency on Xvfb 1280x1024 under {', '.join(setups)}: from the input event's arrival in the process")
print("to the window's first frame sent to the X server. Round trips ('trips'; 'warm': the warm floor's): libxcb")
print("reply waits (xcb_wait_for_reply, _reply64, xcb_request_check) on the program's connection from the input")
print("event's dispatch to the frame, with the time spent inside them. Ratios are of medians: /cold over the plain")
print("showing of its kind shown for the first time (lessons: the first plain window for the first lesson, the")
print("second for later ones), /warm over the same plain window or QDialog shown again, /bare over a bare xcb")
print("client mapping a window of a lesson's size, made ahead, shown again.")
for setup in setups:
    started = time.monotonic()
    measured = measure(setup)
    report(setup, *measured, time.monotonic() - started)
    sys.stdout.flush()
