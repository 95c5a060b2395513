"""Orca on a private desktop, its speech written down: speech-dispatcher with an
output module that appends every text it is asked to say to a transcript file,
Orca in a Russian locale with settings of its own, and bounded waits on what
the transcript says."""

import os
import shutil
import subprocess

import waiting

HERE = os.path.dirname(os.path.abspath(__file__))
LOCALE = "ru_RU.UTF-8"


def russian_locale(folder):
    """The environment for a Russian locale: the system's, or one compiled into
    folder when the system has none."""
    env = {"LANG": LOCALE, "LC_ALL": LOCALE, "LANGUAGE": "ru"}
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "ru_RU.utf8" in installed:
        return env
    compiled = os.path.join(folder, LOCALE)
    if not os.path.isdir(compiled):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", compiled], check=True, capture_output=True)
    env["LOCPATH"] = folder
    return env


def _tail(path, lines):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return "".join(source.readlines()[-lines:])
    except FileNotFoundError:
        return "(no file)\n"


def _status(process):
    """Whether process runs, and the processor time it has used: a program that
    spins in a loop shows it by seconds that grow."""
    status = process.poll()
    if status is not None:
        return "ended with status %d" % status
    try:
        with open("/proc/%d/stat" % process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        return "still running (state %s, %.1f s of processor time)" % (fields[0], ticks / os.sysconf("SC_CLK_TCK"))
    except (OSError, IndexError, ValueError):
        return "still running"


class SpeakerEnded(Exception):
    """A process the speech comes through ended: nothing more will be heard."""


class Transcript:
    """What the synthesizer was asked to say, as one line of words: line breaks
    and runs of blanks count as one blank. Each text the module writes ends with
    a record separator, so a text still being written is not read."""

    def __init__(self, path):
        self.path = path
        self.watched = []  # (name, process, output file) reported on a timeout

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as source:
                written = source.read()
        except FileNotFoundError:
            return ""
        return " ".join(written[:written.rfind("\x1e") + 1].replace("\x1e", " ").split())

    def __len__(self):
        return len(self.text())

    def wait_for(self, phrase, start, timeout):
        """Waits until phrase is heard at or after position start of the text;
        returns the position after it, or None after timeout seconds."""
        phrase = " ".join(phrase.split())

        def heard():
            found = self.text().find(phrase, start)
            if found >= 0:
                return found + len(phrase)
            if any(process.poll() is not None and name != "program" for name, process, _ in self.watched):
                raise SpeakerEnded()
            return None
        try:
            return waiting.wait_until(heard, phrase, timeout)
        except (waiting.TimedOut, SpeakerEnded):
            return None

    def report(self, start):
        """What was heard from start on, and how the watched processes stand."""
        heard = self.text()[start:]
        lines = ["heard since then: %r" % (heard[-1500:] if heard else "(nothing)")]
        for name, process, output in self.watched:
            lines.append("%s %s; its last output:\n%s" % (name, _status(process), _tail(output, 15)))
        return "\n".join(lines)


class ScreenReader:
    """speech-dispatcher and Orca started in session, their files in folder."""

    def __init__(self, session, folder):
        self.session = session
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        # The socket and the configuration folders go in the session's short private
        # folder, the transcript and the logs in folder, to be read after the run.
        home = os.path.join(session.folder, "reader-home")
        prefs = os.path.join(session.folder, "orca")
        for path in (home, prefs):
            os.makedirs(path)
        with open(os.path.join(home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        shutil.copy(os.path.join(HERE, "user-settings.conf"), prefs)
        self.socket = os.path.join(session.folder, "speechd.sock")
        self.transcript = Transcript(os.path.join(folder, "spoken.txt"))
        self.debug_file = os.path.join(folder, "orca-debug.txt")
        self.env = dict(russian_locale(os.path.join(os.path.dirname(folder), "locale")),
                        HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"),
                        SPEECHD_ADDRESS="unix_socket:" + self.socket,
                        SPEECH_TRANSCRIPT=self.transcript.path)
        self._prefs = prefs

    def _start(self, name, argv, **extra_env):
        output_path = os.path.join(self.folder, name + ".log")
        process = self.session.start_program(argv, dict(self.env, **extra_env), output_path=output_path)
        self.transcript.watched.append((name, process, output_path))
        return process

    def start(self, timeout):
        speechd = self._start("speech-dispatcher",
                              ["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(HERE, "speechd"),
                               "-S", self.socket])
        def listening():
            if speechd.poll() is not None:
                raise SpeakerEnded()
            return os.path.exists(self.socket)
        try:
            waiting.wait_until(listening, "speech-dispatcher's socket", timeout)
        except (waiting.TimedOut, SpeakerEnded):
            raise RuntimeError("speech-dispatcher gave no socket:\n" + self.transcript.report(0)) from None
        self.orca = self._start("orca", ["orca", "--user-prefs", self._prefs, "--debug-file", self.debug_file])

    def start_program(self, argv):
        """Starts the program on the accessibility bus in the screen reader's locale."""
        return self._start("program", argv, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")

    def debug_size(self):
        try:
            return os.path.getsize(self.debug_file)
        except FileNotFoundError:
            return 0

    def debug_since(self, offset):
        """Orca's log from byte offset on."""
        try:
            with open(self.debug_file, "rb") as log:
                log.seek(offset)
                return log.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return ""

    def meant(self, lines=12):
        """The last texts Orca meant to say, from its debug file."""
        said = [line for line in _tail(self.debug_file, 100000).splitlines() if "SPEECH OUTPUT:" in line]
        return "\n".join(said[-lines:])
