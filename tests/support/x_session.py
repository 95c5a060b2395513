"""What the suites that run the real program on a display of their own share:
an Xvfb server on a free display number, waiting for its window manager, and
stopping what a run started."""

import os
import select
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


def stop(process):
    """Terminates a process that still runs and waits for it; kills it after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
