#!/usr/bin/env python3
"""What a test run leaves behind in the temporary folders and the home folder.

  leftovers.py start STATE SOURCE   lists them as they are (before the run)
  leftovers.py watch STATE PID      notes, until STATE/stop is made or process PID (the
                                    run) ends, which processes belong to this run, which
                                    paths they use and which X servers they are
  leftovers.py report STATE         names what the run left, in STATE/verdicts too

A process belongs to the run when its environment holds LINTARO_TEST_RUN with
the run's own value (test.sh exports it; every test inherits it), or that value
followed by a slash and more (a run inside the run, as this script's own test
makes). Another test run of the same user (another clone's test.sh, a ctest or
a test started by hand in another source tree) may run alongside and make
entries of its own in /tmp and the home folder, and the file system does not
say who made an entry, so an entry is told apart by the processes that used
it: an X server's lock file names its server, whose environment says whose it
is; a folder, socket or file a process of this run had open, as its working
folder, or named in its arguments or environment is this run's, and one only
another program used is not. What nobody was seen using counts as this run's
while no other test run ran alongside, and is only named otherwise: it cannot
be told from the other run's own (this run's leaks still fail every run made
alone).

Temporary folders: the entries directly in /tmp, in /tmp/.X11-unix and
/tmp/.ICE-unix (the X servers' and session managers' sockets) and directly in
$TMPDIR, that belong to this user and were made or replaced after the start.
Home folders: $HOME and, if it differs, the home of the user's passwd entry
(libraries such as Mesa write their caches there whatever HOME says); every
file made or changed after the start, SOURCE (the clone, which git checks)
left out.
"""

import json
import os
import pwd
import re
import subprocess
import sys
import time

TOKEN = "LINTARO_TEST_RUN"
SOCKET_FOLDERS = ("/tmp/.X11-unix", "/tmp/.ICE-unix")
X_LOCK = re.compile(r"^/tmp/\.X(\d+)-lock$")
X_SOCKET = re.compile(r"^/tmp/\.X11-unix/X(\d+)$")
SHOWN = 8  # entries a verdict line names before "and N more"


def temp_folders():
    folders = ["/tmp"]
    tmpdir = os.environ.get("TMPDIR", "").rstrip("/")
    if tmpdir and os.path.isdir(tmpdir) and os.path.realpath(tmpdir) != "/tmp":
        folders.append(tmpdir)
    return folders


def home_folders():
    """$HOME and the passwd entry's home, where they are folders (the root
    folder, a home some system users have, is no home to list)."""
    homes = []
    for home in (os.environ.get("HOME"), pwd.getpwuid(os.getuid()).pw_dir):
        if home and os.path.isdir(home) and os.path.realpath(home) != "/" and \
                os.path.realpath(home) not in (os.path.realpath(h) for h in homes):
            homes.append(home)
    return homes


def nanoseconds(text):
    """A time from stat(1) (seconds with nine decimals) in nanoseconds; None where unknown."""
    seconds, _, fraction = text.partition(".")
    if not seconds.lstrip("-").isdigit() or int(seconds) <= 0:
        return None
    return int(seconds) * 10**9 + int((fraction + "000000000")[:9])


def temp_entries():
    """{path: [inode, birth, change, is_folder]} of this user's entries in the
    temporary folders, the times in nanoseconds (birth None where the file
    system keeps none). stat(1) tells the birth time, which Python does not."""
    paths = []
    for folder in temp_folders() + [f for f in SOCKET_FOLDERS if os.path.isdir(f)]:
        try:
            paths += [os.path.join(folder, name) for name in os.listdir(folder)]
        except OSError:
            continue
    listing = "".join(
        subprocess.run(["stat", "--printf", r"%u\t%i\t%.9W\t%.9Z\t%F\t%n\0", "--"] + paths[i:i + 500],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        for i in range(0, len(paths), 500))
    entries = {}
    for record in filter(None, listing.split("\0")):
        uid, inode, birth, change, kind, path = record.split("\t", 5)
        if int(uid) == os.getuid():
            entries[path] = [int(inode), nanoseconds(birth), nanoseconds(change), kind == "directory"]
    return entries


def made_since(entry, before, started):
    """Whether the temporary entry [inode, birth, change, is_folder] was made
    (or, where no birth time is kept, a file changed) since the start."""
    if before is None or before[0] != entry[0]:
        return True
    if entry[1] is not None:
        return entry[1] >= started
    return not entry[3] and entry[2] != before[2]


def home_entries(homes, source):
    """{path: [mtime, ctime, is_folder]} of everything under the home folders but SOURCE."""
    entries = {}
    for home in homes:
        device = os.lstat(home).st_dev
        for folder, dirs, files in os.walk(home, onerror=lambda error: None):
            keep = []
            for name in dirs:
                path = os.path.join(folder, name)
                if os.path.realpath(path) == source:
                    continue
                try:
                    st = os.lstat(path)
                except OSError:
                    continue
                entries[path] = [st.st_mtime_ns, st.st_ctime_ns, True]
                if not os.path.islink(path) and st.st_dev == device:
                    keep.append(name)
            dirs[:] = keep
            for name in files:
                path = os.path.join(folder, name)
                try:
                    st = os.lstat(path)
                except OSError:
                    continue
                entries[path] = [st.st_mtime_ns, st.st_ctime_ns, False]
    return entries


def save(path, value):
    with open(path + ".new", "w") as out:
        json.dump(value, out)
    os.replace(path + ".new", path)


def load(path):
    with open(path) as f:
        return json.load(f)


def start(state, source):
    source = os.path.realpath(source)
    with open(os.path.join(state, "source"), "w") as out:
        out.write(source)
    homes = home_folders()
    save(os.path.join(state, "before.json"), {
        "started": time.time_ns(), "source": source, "homes": homes,
        "temp": temp_entries(), "home": home_entries(homes, source)})


def read(path, binary=False):
    try:
        with open(path, "rb") as f:
            data = f.read()
        return data if binary else data.decode(errors="replace")
    except OSError:
        return None


def named_paths(words, roots):
    """The paths under roots that a process's arguments or environment name."""
    found = set()
    for word in words:
        for part in re.split(r"[\s:;,=]+", word):
            if any(part.startswith(root + "/") for root in roots):
                found.add(os.path.normpath(part))
    return found


def used_paths(pid, roots, deep):
    """The paths under roots that process pid uses: its working folder, its
    arguments and environment and, when deep, its open and mapped files."""
    found = set()
    environ = read("/proc/%s/environ" % pid, binary=True) or b""
    cmdline = read("/proc/%s/cmdline" % pid, binary=True) or b""
    words = [w.decode(errors="replace") for w in environ.split(b"\0") + cmdline.split(b"\0") if w]
    found |= named_paths(words, roots)
    links = ["/proc/%s/cwd" % pid]
    if deep:
        try:
            links += ["/proc/%s/fd/%s" % (pid, fd) for fd in os.listdir("/proc/%s/fd" % pid)]
        except OSError:
            pass
        for line in (read("/proc/%s/maps" % pid) or "").splitlines():
            parts = line.split(None, 5)
            if len(parts) == 6:
                found |= named_paths([parts[5]], roots)
    for link in links:
        try:
            target = os.readlink(link)
        except OSError:
            continue
        if any(target == root or target.startswith(root + "/") for root in roots):
            found.add(target)
    return found


def nothing_seen():
    """What the watcher saves: the processes by pid (name), those of other test
    runs among the others, the paths used (by which process first), and each
    display's lock holders."""
    return {"ours": {}, "others": {}, "other_runs": {}, "used": {}, "used_by_others": {}, "x_locks": {}}


def source_tree(folder, known={}):
    """The source tree of this project that folder lies in (a clone, or an
    unpacked tarball: it holds scripts/test.sh and CMakePresets.json), or None."""
    if folder not in known:
        parent = os.path.dirname(folder)
        if all(os.path.isfile(os.path.join(folder, *name)) for name in (("scripts", "test.sh"), ("CMakePresets.json",))):
            known[folder] = folder
        else:
            known[folder] = source_tree(parent) if parent != folder else None
    return known[folder]


def process(pid, token, source):
    """(name, 'ours', 'other run' or 'other') of a process of this user, or
    None. Another run's is a ctest, one with another run's LINTARO_TEST_RUN,
    or one working in another source tree of this project (a test started by
    hand there)."""
    environ = read("/proc/%s/environ" % pid, binary=True)
    if environ is None:
        return None  # gone, or another user's
    comm = (read("/proc/%s/comm" % pid) or "?").strip()
    runs = [v.split(b"=", 1)[1].decode(errors="replace") for v in environ.split(b"\0")
            if v.startswith(TOKEN.encode() + b"=")]
    if token and len(runs) == 1 and (runs[0] == token or runs[0].startswith(token + "/")):
        return comm, "ours"
    try:
        tree = source_tree(os.readlink("/proc/%s/cwd" % pid))
    except OSError:
        tree = None
    return comm, "other run" if runs or comm == "ctest" or tree not in (None, source) else "other"


def watch(state, run):
    """Samples the processes once a second, and the X servers' lock files ten
    times a second (a server that fails to start lives a moment), until
    STATE/stop is made or process run ends, saving what it saw each second."""
    token = os.environ.get(TOKEN)
    with open(os.path.join(state, "source")) as f:
        source = f.read()
    roots = temp_folders() + home_folders()
    seen = nothing_seen()
    me = str(os.getpid())
    stop = os.path.join(state, "stop")

    def note(pid, comm, whose):
        seen["ours" if whose == "ours" else "others"][pid] = comm
        if whose == "other run":
            seen["other_runs"][pid] = comm

    while True:
        for pid in os.listdir("/proc"):
            found = pid.isdigit() and pid != me and process(pid, token, source)
            if found:
                note(pid, *found)
                used = seen["used" if found[1] == "ours" else "used_by_others"]
                for path in used_paths(pid, roots, deep=found[1] == "ours"):
                    used.setdefault(path, "%s %s" % (found[0], pid))
        try:
            save(os.path.join(state, "watched.json"), seen)
        except OSError:
            return  # the run removed its state: nobody will read it
        for _ in range(10):
            if os.path.exists(stop) or not os.path.exists("/proc/%s" % run):
                return
            for name in os.listdir("/tmp"):
                match = X_LOCK.match("/tmp/" + name)
                pid = match and (read("/tmp/" + name) or "").strip()
                if not pid or pid in seen["x_locks"].get(match.group(1), []):
                    continue
                seen["x_locks"].setdefault(match.group(1), []).append(pid)
                found = pid not in seen["ours"] and pid not in seen["others"] and process(pid, token, source)
                if found:
                    note(pid, *found)
            time.sleep(0.1)


def user(used, entry):
    """The process that used entry or a path in it, of the paths used; None if none."""
    return next((used[p] for p in sorted(used) if p == entry or p.startswith(entry + "/")), None)


def whose(entry, seen):
    """'ours', 'others' or None, with the reason."""
    display = X_LOCK.match(entry) or X_SOCKET.match(entry)
    if display:
        servers = seen["x_locks"].get(display.group(1), [])
        lock = read("/tmp/.X%s-lock" % display.group(1))
        if lock and lock.strip() and lock.strip() not in servers:
            servers = servers + [lock.strip()]
        for pid in reversed(servers):
            if pid in seen["ours"]:
                return "ours", "X server %s %s, of this run" % (seen["ours"][pid], pid)
            if pid in seen["others"]:
                return "others", "X server %s %s, not of this run" % (seen["others"][pid], pid)
    for used, owner, by in ((seen["used"], "ours", "of this run"), (seen["used_by_others"], "others", "not of this run")):
        process = user(used, entry)
        if process:
            return owner, "used by %s, %s" % (process, by)
    return None, "no process was seen using it"


def collapse(paths):
    """The paths less those inside another of them."""
    kept = []
    for path in sorted(paths):
        if not kept or not path.startswith(kept[-1] + "/"):
            kept.append(path)
    return kept


def listed(paths):
    shown = ", ".join(paths[:SHOWN])
    return shown + (" and %d more" % (len(paths) - SHOWN) if len(paths) > SHOWN else "")


def report(state):
    before = load(os.path.join(state, "before.json"))
    try:
        seen = load(os.path.join(state, "watched.json"))
    except (OSError, ValueError):
        print("The watcher saved nothing: no entry can be told to be this run's or another's.")
        seen = nothing_seen()
    started = before["started"]
    other_runs = sorted(seen["other_runs"].items(), key=lambda item: (item[1] != "ctest", int(item[0])))
    alongside = ", ".join("%s %s" % (comm, pid) for pid, comm in other_runs[:3])
    if len(other_runs) > 3:
        alongside += " and %d more of their processes" % (len(other_runs) - 3)

    temp_new = []
    for path, entry in sorted(temp_entries().items()):
        if made_since(entry, before["temp"].get(path), started):
            temp_new.append(path)
    home_now = home_entries(before["homes"], before["source"])
    home_new = collapse(p for p, v in home_now.items() if p not in before["home"])
    home_changed = [p for p, (mtime, ctime, folder) in home_now.items()
                    if p in before["home"] and not folder and [mtime, ctime] != before["home"][p][:2]]
    verdicts = []
    for name, entries in (("clean temp folders", temp_new), ("clean home", sorted(home_new + home_changed))):
        counted, not_counted = [], []
        for entry in entries:
            owner, why = whose(entry, seen)
            new = "" if name == "clean temp folders" else (" (new)" if entry in home_new else " (changed)")
            line = "%s%s: %s" % (entry, new, why)
            if owner == "ours" or (owner is None and not alongside):
                counted.append((entry, line))
            else:
                not_counted.append((entry, line))
        if counted:
            print("\n=== %s: the run left:" % name)
            print("\n".join(line for _, line in counted))
            verdicts.append((name, "failed (left: %s)" % listed([e for e, _ in counted])))
        else:
            verdicts.append((name, "passed"))
        if not_counted:
            print("\n=== %s: not counted, as another program's%s:" % (
                name, " or from while another test run ran alongside (%s)" % alongside if alongside else ""))
            print("\n".join(line for _, line in not_counted))
    with open(os.path.join(state, "verdicts"), "w") as out:
        for name, verdict in verdicts:
            out.write("%s\t%s\n" % (name, verdict))


def main(argv):
    if len(argv) == 4 and argv[1] == "start":
        start(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "watch":
        watch(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "report":
        report(argv[2])
    else:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
