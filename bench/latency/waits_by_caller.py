"""Which calls wait on the X server in each measured showing: reads the standard
error of a latency program run with LATENCY_TRACE_WAITS=1 and prints, for the
showings numbered on the command line (0 is the first; all without numbers),
each reply wait as its innermost callers, demangled.
    LATENCY_TRACE_WAITS=1 build/test/bench/latency/lintaro_latency 2>trace
    python3 bench/latency/waits_by_caller.py trace 0 4"""
import re, subprocess, sys

OWN_FRAMES = ("latency::", "TimedWait", "xcb_wait_for_reply", "xcb_request_check")


def showings(text):
    """The reply waits of each showing, as lists of stack lines."""
    result = []
    for section in text.split("-- tracing on\n")[1:]:
        waits = section.split("-- tracing off")[0].split("reply wait:\n")[1:]
        result.append([wait.strip().splitlines() for wait in waits])
    return result


def callers(frames):
    """The function names of frames (backtrace_symbols lines), demangled, without the meter's own."""
    names = []
    for frame in frames:
        symbol = re.search(r"\((.*?)\+0x", frame)
        names.append(symbol.group(1) if symbol and symbol.group(1) else frame.rsplit("/", 1)[-1].split("(")[0])
    demangled = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return [re.sub(r"\(.*", "", name) for name in demangled.splitlines() if not name.startswith(OWN_FRAMES)]


def main():
    with open(sys.argv[1]) as trace:
        measured = showings(trace.read())
    wanted = [int(number) for number in sys.argv[2:]] or range(len(measured))
    for number in wanted:
        print(f"showing {number}: {len(measured[number])} reply waits")
        for frames in measured[number]:
            print("  " + " < ".join(callers(frames)[:5]))


if __name__ == "__main__":
    main()
