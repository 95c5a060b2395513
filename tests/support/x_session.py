"""What the suites that run the real program on a display of their own share:
one bounded wait, an Xvfb server on a free display number, the window managers
they run under and a wait for each to take over, and stopping what a run started."""

import glob
import os
import random
import select
import signal
import socket
import subprocess

import waiting


def start_x_server(start, argv_for, name, timeout=15, attempts=5):
    """Starts an X server through start(argv, pass_fds=...) and returns its display name;
    argv_for(number, fd) is its command line for a display number, told to write the number
    to fd once it listens. The number is drawn at random from a wide range, not the lowest
    free one: measured, a KWin that crashed when its server went restarted itself a second
    later on the same display name, and took over the next suite's server when that got the
    same number. A number another server holds makes the server end, and another is drawn.
    The command lines leave nothing in /tmp: no lock file (-nolock) and no socket file
    (-nolisten unix), since clients reach the server by its socket in the abstract
    namespace, which goes with it."""
    for _ in range(attempts):
        number = random.randrange(200, 30000)
        # A socket file of that number, live or left over, is where clients look first
        # (python-xlib, libxcb): one left over refused the suite's connection (measured).
        if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        read_end, write_end = os.pipe()
        try:
            server = start(argv_for(number, write_end), pass_fds=(write_end,))
        finally:
            os.close(write_end)
        try:
            told = read_display_number(read_end, timeout)
        finally:
            os.close(read_end)
        if told.endswith(b"\n"):
            return ":" + told.decode().strip()
        # The pipe closes as the server ends; the end itself can come a moment later.
        try:
            server.wait(timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError("%s gave no display number" % name) from None
    raise RuntimeError("%s found no free display number in %d attempts" % (name, attempts))


def read_display_number(read_end, timeout):
    """What an X server given -displayfd wrote: its display number and a newline, or b"" if it ended."""
    told = b""
    while not told.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], timeout)
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            break
        told += chunk
    return told


def start_xvfb(start, screen, *options, timeout=15, attempts=5):
    """Xvfb with one screen of that size; returns its display name. It never resets:
    an X server resets when its last client leaves, and one that did so between a
    probe's connection and a window manager's refused the window manager (measured:
    openbox "Failed to open the display" 3 times in 160 starts, its connection made)."""
    return start_x_server(start, lambda number, fd: [
        "Xvfb", ":%d" % number, "-displayfd", str(fd), "-screen", "0", "%dx%dx24" % screen,
        "-nolisten", "tcp", "-nolisten", "unix", "-nolock", "-noreset", *options], "Xvfb", timeout, attempts)


DUMMY_XORG_CONFIG = """Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual %d %d
  EndSubSection
EndSection
"""


def start_x_with_monitors(start, folder, monitors, timeout=15, attempts=5):
    """An X server whose screen holds monitors (x, y, width, height; the first is the primary
    one), which Qt takes for as many screens: Xorg with the dummy driver, its configuration and
    log in folder, the monitors set through RandR. Measured: Debian 12's Xvfb accepts RandR's
    SetMonitor and lists no monitor it set, so Qt sees one screen there. Returns the display name."""
    width = max(x + w for x, y, w, h in monitors)
    height = max(y + h for x, y, w, h in monitors)
    config = os.path.join(folder, "dummy.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write(DUMMY_XORG_CONFIG % (max(width, 1024), max(height, 768)))
    os.makedirs(os.path.join(folder, "xorg.conf.d"), exist_ok=True)
    display = start_x_server(start, lambda number, fd: [
        "/usr/lib/xorg/Xorg", ":%d" % number, "-displayfd", str(fd), "-config", config,
        "-configdir", os.path.join(folder, "xorg.conf.d"), "-logfile", os.path.join(folder, "xorg-%d.log" % number),
        "-noreset", "-novtswitch", "-sharevts", "-nolisten", "tcp", "-nolisten", "unix", "-nolock"],
        "Xorg", timeout, attempts)
    set_monitors(display, monitors, (width, height))
    return display


def set_monitors(display, monitors, size):
    """The screen's size and its monitors, the first one primary and taking the dummy output."""
    env = dict(os.environ, DISPLAY=display)
    def xrandr(*arguments):
        subprocess.run(["xrandr", *arguments], env=env, check=True, capture_output=True)
    # The dummy output's own mode first made as small as any monitor: the screen cannot be
    # smaller than what an output shows.
    xrandr("--output", "DUMMY0", "--mode", "640x480", "--pos", "0x0")
    xrandr("--fb", "%dx%d" % size)
    for index, (x, y, w, h) in enumerate(monitors):
        geometry = "%d/%dx%d/%d+%d+%d" % (w, w * 254 // 960, h, h * 254 // 960, x, y)
        xrandr("--setmonitor", ("*" if index == 0 else "") + "M%d" % index, geometry, "DUMMY0" if index == 0 else "none")
    listed = subprocess.run(["xrandr", "--listmonitors"], env=env, check=True, capture_output=True, text=True).stdout
    if not listed.startswith("Monitors: %d\n" % len(monitors)):
        raise RuntimeError("the X server lists other monitors than were set: %s" % listed)


def remove_stale_x_files(number):
    """Removes the lock file and socket of X display number when no server holds them:
    the lock names no running process and no one listens on the socket (what an X
    server itself does when it starts)."""
    lock, path = "/tmp/.X%d-lock" % number, "/tmp/.X11-unix/X%d" % number
    try:
        with open(lock) as text:
            owner = int(text.read().strip() or 0)
    except (OSError, ValueError):
        owner = 0
    if owner and os.path.exists("/proc/%d" % owner):
        return
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(path)
        return  # a server listens
    except (ConnectionRefusedError, FileNotFoundError):
        pass
    except OSError:
        return
    finally:
        probe.close()
    for stale in (path, lock):
        try:
            os.unlink(stale)
        except FileNotFoundError:
            pass


def x_locks_of(group):
    """The X display numbers whose lock files in /tmp name a process of the process group,
    with that process: the displays a compositor's own X server took."""
    locks = {}
    for path in glob.glob("/tmp/.X*-lock"):
        try:
            with open(path) as text:
                owner = int(text.read().strip())
            if os.getpgid(owner) == group:
                locks[int(path[len("/tmp/.X"):-len("-lock")])] = owner
        except (OSError, ValueError):
            continue
    return locks


def remove_x_files_left(locks, timeout=5.0):
    """Once each owner of locks (from x_locks_of) has ended, removes the lock file and
    socket it left, if no other server took them meanwhile."""
    for number, owner in locks.items():
        waiting.wait_until(lambda: not os.path.exists("/proc/%d" % owner),
                           "the X server of display :%d to end" % number, timeout)
        remove_stale_x_files(number)


# The X11 window managers the suites run under, as a learner's session starts them.
# KWin, mutter and xfwm4 want a session bus of their own; KWin draws title bars only
# with a decoration installed (Breeze, from kwin-style-breeze, is its default).
# KWin's own crash handler starts it again a second after a crash, and KWin 5.27 now and
# then crashes (SIGSEGV, after BadWindow errors on the program's windows) when the program
# and its server go at the end of a test: measured, the restarted KWin took over a later
# suite's server that had the same display number, hence start_xvfb's random numbers.
# KDE_DEBUG keeps KDE's crash dialog away.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "kwin": ["env", "KDE_DEBUG=1", "dbus-run-session", "--", "kwin_x11", "--replace"],
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
    "fvwm": ["fvwm"],
    "ctwm": ["ctwm"],
    "twm": ["twm"],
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


def redirects_the_root(env):
    """Whether a client redirects the root window's substructure on env's display, as
    only a window manager does (twm, which names no check window)."""
    from Xlib import X, display
    connection = display.Display(env["DISPLAY"])
    try:
        return bool(connection.screen().root.get_attributes().all_event_masks & X.SubstructureRedirectMask)
    finally:
        connection.close()


# twm names no check window: it has taken over once it redirects the root.
NAMES_ITSELF = lambda name: name != "twm"


def wait_for_window_manager(env, timeout=10.0, process=None, names_itself=True):
    """Waits, bounded, until a window manager has named itself on the root window
    of env's display (or, for one that does not name itself, redirects the root);
    with process, fails at once if that window manager ends first, naming any other
    window manager that holds the display."""
    def named():
        if process is not None and process.poll() is not None:
            other = window_manager_name(env)
            raise WindowManagerExited("the window manager ended with status %d%s" % (
                process.returncode, "; %s already manages %s" % (other, env.get("DISPLAY")) if other else ""))
        return window_manager_name(env) is not None if names_itself else redirects_the_root(env)
    waiting.wait_until(named, "the window manager to name itself on %s" % env.get("DISPLAY"), timeout)


def start_window_manager(name, start, env, timeout=20.0):
    """Starts the window manager of WINDOW_MANAGERS[name] through start(argv) on env's
    display and waits until it has named itself; returns its process."""
    # A GTK window manager would start an accessibility bus of its own and name it on the
    # root window, where Qt looks first: the program's would then not be the suite's.
    quiet = dict(env, NO_AT_BRIDGE="1", GTK_A11Y="none")
    process = start(WINDOW_MANAGERS[name], env=quiet)
    wait_for_window_manager(env, timeout, process=process, names_itself=NAMES_ITSELF(name))
    return process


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


class Started:
    """The processes a test starts: each in a session of its own, so that
    stopping it stops what it started (a bus, a helper) and a helper that
    signals its process group reaches nothing else; its output thrown away
    unless asked for; stopped newest first."""

    def __init__(self, env=None):
        self.env = env
        self.processes = []

    def __call__(self, argv, env=None, **options):
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def adopt(self, process):
        """A process started elsewhere (a watched program), stopped with the rest."""
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes.clear()
