"""What the suites that run the real program on a display of their own share:
one bounded wait, an Xvfb server on a free display number, the window managers
they run under and a wait for each to take over, and stopping what a run started."""

import os
import select
import signal
import subprocess

import waiting


def start_xvfb(start, screen, *options, timeout=15):
    """Starts Xvfb through start(argv, pass_fds=...) and returns its display name.
    Xvfb picks a free number itself and writes it to a pipe, so runs side by
    side never share a display."""
    read_end, write_end = os.pipe()
    try:
        start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen, "-nolisten", "tcp",
               *options], pass_fds=(write_end,))
    finally:
        os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], timeout)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise RuntimeError("Xvfb gave no display number")
            number += chunk
    finally:
        os.close(read_end)
    return ":" + number.decode().strip()


# The X11 window managers the suites run under, as a learner's session starts them.
# KWin, mutter and xfwm4 want a session bus of their own; KWin draws title bars only
# with a decoration installed (Breeze, from kwin-style-breeze, is its default).
# KWin's crash handler starts it again when it ends badly, as it now and then does when
# its server goes: measured, a KWin so restarted with --replace took over a later
# suite's server of the same display number (an xfwm4 run met KWin's frames). With
# KDE_DEBUG set it installs no crash handler. On two loaded cores KWin now and then
# started its compositor again in the middle of a run (its overlay window made anew and
# its effects loaded again, seen in the root window's events after the compositor had
# first come up), and the keys given meanwhile were lost; so KWin runs without
# compositing (KWIN_COMPOSE=N), as its users can switch it.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "kwin": ["env", "KDE_DEBUG=1", "KWIN_COMPOSE=N", "dbus-run-session", "--", "kwin_x11", "--replace"],
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
}


class WindowManagerExited(RuntimeError):
    """The window manager ended before it named itself."""


def window_manager_name(env):
    """The name the running window manager gives itself on env's display, or None."""
    check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
    if "window id" not in check.stdout:
        return None
    window = check.stdout.split()[-1]
    name = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], env=env, capture_output=True, text=True)
    return name.stdout.partition("=")[2].strip().strip('"') or "(unnamed)"


def wait_for_window_manager(env, timeout=10.0, process=None):
    """Waits, bounded, until a window manager has named itself on the root window
    of env's display; with process, fails at once if that window manager ends first,
    naming any other window manager that holds the display."""
    def named():
        if process is not None and process.poll() is not None:
            other = window_manager_name(env)
            raise WindowManagerExited("the window manager ended with status %d%s" % (
                process.returncode, "; %s already manages %s" % (other, env.get("DISPLAY")) if other else ""))
        return window_manager_name(env) is not None
    waiting.wait_until(named, "the window manager to name itself on %s" % env.get("DISPLAY"), timeout)


# Under heavy load openbox now and then ends at once with status 1 and no
# message, on a display that is otherwise fine; a second start takes.
def start_window_manager(name, start, env, attempts=3, timeout=20.0):
    """Starts the window manager of WINDOW_MANAGERS[name] through start(argv) on env's
    display and waits until it has named itself; returns its process."""
    # A GTK window manager would start an accessibility bus of its own and name it on the
    # root window, where Qt looks first: the program's would then not be the suite's.
    quiet = dict(env, NO_AT_BRIDGE="1", GTK_A11Y="none")
    for attempt in range(attempts):
        process = start(WINDOW_MANAGERS[name], env=quiet)
        try:
            wait_for_window_manager(env, timeout, process=process)
            return process
        except WindowManagerExited:
            if attempt == attempts - 1:
                raise


def stop(process):
    """Terminates a process that still runs and waits for it; kills it after 5 s.
    A process started in a session of its own is stopped with what it started."""
    if process.poll() is not None:
        return
    try:
        group = os.getpgid(process.pid)
    except ProcessLookupError:
        group = None
    own_group = group == process.pid
    def send(sig):
        try:
            os.killpg(group, sig) if own_group else process.send_signal(sig)
        except ProcessLookupError:
            pass
    send(signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        send(signal.SIGKILL)
        process.wait()
