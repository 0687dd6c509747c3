#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a real screen reader says while the quiz is taken from the keyboard.

Starts its own virtual display, D-Bus session, accessibility bus, sound server and
speech server, runs the window (atspi_window), starts the Orca screen reader with its
debug log on once the window is active, and takes the quiz by keys sent through the X
server, as a learner would. The speech itself goes to a null sink; what Orca would say
is read from its debug log:
  - NEXT on the introduction: Orca says the first question's text;
  - a step slower by key (Ctrl+Down), the focus on a button: Orca says the new speed;
  - answering it by key: Orca says the verdict (正解 or 残念) once, not more;
  - NEXT on the last question: Orca says the final percentage.
Everything it started is stopped at the end.

Usage: orca_test.py ATSPI_WINDOW QUIZ_FILE DATA_FOLDER
Exit status: 0 passed, 1 failed, 77 skipped (only when Orca, or the bus, sound or speech
server it needs, cannot start).
"""

import codecs
import os
import pty
import re
import shutil
import subprocess
import sys
import threading
import time
import tty

from atspi_session import START_BOUND_S, Client, Failure, Skip, run

# How long Orca gets to say something once the window shows it. A bound against hanging,
# reached only when the check fails.
SPEECH_BOUND_S = 10

MEMO_NAME = "問題 / Question"
LISTEN_NAME = "問題の音声をもう一度 / Play the question again"
SLOWER = "×0.9"
FIRST_QUESTION = "What did the man buy?"
SECOND_QUESTION = "Write the missing word."
# The verdict, and not the correct-answer count ("正解 1 問") or the final score
# ("正解率 33 ％"), which share its first word.
VERDICT = re.compile(r"正解(?!\s*(?:\d+\s*問|数|率))|残念")
PERCENTAGE = re.compile(r"正解率\s*(\d+)\s*％")

ENTRY_START = re.compile(r"\n(?=\d\d:\d\d:\d\d\.\d+ - )")
SPOKEN = re.compile(r"^\S+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{.*\}\s*$", re.DOTALL)


class SpeechLog:
    """Orca's debug log, read as it is written.

    Orca buffers its debug file unless the file is a terminal, so the log is given a
    pseudo-terminal's name and a thread copies what arrives to a file."""

    def __init__(self, path):
        try:
            self.master, slave = pty.openpty()
        except OSError as error:
            raise Skip("no pseudo-terminal for Orca's debug log: %s" % error)
        tty.setraw(slave)
        self.slave = slave
        self.terminal = os.ttyname(slave)
        self.text = ""
        self.lock = threading.Lock()
        self.copy = open(path, "wb")
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        # A chunk may end inside a character: the decoder keeps the rest for the next.
        decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.copy.write(chunk)
            self.copy.flush()
            text = decoder.decode(chunk)
            with self.lock:
                self.text += text

    def contains(self, line):
        with self.lock:
            return line in self.text

    def utterances(self):
        """Everything Orca has said so far, in order."""
        with self.lock:
            entries = ENTRY_START.split(self.text)
        said = []
        for entry in entries:
            match = SPOKEN.match(entry.strip("\n"))
            if match:
                said.append(match.group(1))
        return said

    def close(self):
        os.close(self.slave)
        os.close(self.master)


def start_speech_server(session):
    server = shutil.which("speech-dispatcher")
    if not server:
        raise Skip("speech-dispatcher is not installed (package speech-dispatcher)")
    home = os.path.join(session.folder, "speech-home")
    os.mkdir(home)
    session.spawn(
        [server, "--run-single", "--timeout", "0"],
        env=dict(session.env, HOME=home),
        stdout=session.log("speech-dispatcher.log"),
        stderr=subprocess.STDOUT,
    )
    socket = os.path.join(session.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    deadline = time.monotonic() + START_BOUND_S
    while not os.path.exists(socket):
        if time.monotonic() > deadline:
            raise Skip("the speech server did not start (see speech-dispatcher.log)")
        time.sleep(0.1)


def start_orca(session):
    orca = shutil.which("orca")
    if not orca:
        raise Skip("orca is not installed (package orca)")
    log = SpeechLog(os.path.join(session.folder, "orca-debug.out"))
    home = os.path.join(session.folder, "orca-home")
    os.mkdir(home)
    # Its settings and caches in the temporary folder, not the person's own.
    env = dict(
        session.env,
        HOME=home,
        XDG_CONFIG_HOME=os.path.join(home, "config"),
        XDG_DATA_HOME=os.path.join(home, "data"),
        XDG_CACHE_HOME=os.path.join(home, "cache"),
    )
    # Never --replace: that would end any other Orca of this user, the person's own too.
    process = session.spawn(
        [orca, "--debug-file", log.terminal],
        env=env,
        stdout=session.log("orca.log"),
        stderr=subprocess.STDOUT,
    )
    deadline = time.monotonic() + START_BOUND_S
    while not log.contains("ORCA: Starting registry"):
        if process.poll() is not None:
            with open(os.path.join(session.folder, "orca.log"), errors="replace") as out:
                said = out.read().strip()
            raise Skip("Orca ended at start with status %d: %s" % (process.returncode, said))
        if time.monotonic() > deadline:
            raise Skip("Orca did not start within %d s" % START_BOUND_S)
        time.sleep(0.1)
    return process, log


class Keyboard:
    """Keys as a learner types them: through the X server, so both the window and Orca
    see them."""

    def __init__(self):
        import gi

        gi.require_version("Atspi", "2.0")
        gi.require_version("Gdk", "3.0")
        from gi.repository import Atspi, Gdk

        self.atspi = Atspi
        found, keys = Gdk.Keymap.get_for_display(Gdk.Display.get_default()).get_entries_for_keyval(
            Gdk.KEY_Control_L
        )
        if not found or not keys:
            raise Failure("the display's keymap has no Control key")
        self.control = keys[0].keycode

    def press(self, keysym, control=False):
        synth = self.atspi.KeySynthType
        if control:
            self.atspi.generate_keyboard_event(self.control, None, synth.PRESS)
        self.atspi.generate_keyboard_event(keysym, None, synth.SYM)
        if control:
            self.atspi.generate_keyboard_event(self.control, None, synth.RELEASE)


def run_checks(session, window_program, quiz, data):
    session.start_sound_server()
    start_speech_server(session)
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()
    keys = Keyboard()
    pyatspi = client.pyatspi

    window_env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = session.spawn(
        [window_program, quiz, data],
        env=window_env,
        cwd=data,
        stdout=session.log("window.log"),
        stderr=subprocess.STDOUT,
    )
    app = client.wait_for(
        "the window's application", lambda: client.application(window.pid), START_BOUND_S
    )

    def active_frame():
        children = (app.getChildAtIndex(i) for i in range(app.childCount))
        for child in children:
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                if child.getState().contains(pyatspi.STATE_ACTIVE):
                    return child
        return None

    # Orca starts once the window is active: it then asks which window is, instead of
    # waiting for an activation it might miss while the window's bridge connects.
    frame = client.wait_for("the window to be active", active_frame)
    started = time.monotonic()
    orca, log = start_orca(session)
    print("Orca ready %.1f s after it was started" % (time.monotonic() - started))
    try:
        take_quiz(client, keys, frame, window, orca, log)
    finally:
        # Orca first: it writes to its log until it ends.
        if orca.poll() is None:
            orca.terminate()
            try:
                orca.wait(timeout=5)
            except subprocess.TimeoutExpired:
                orca.kill()
                orca.wait()
        log.close()


def take_quiz(client, keys, frame, window, orca, log):
    pyatspi = client.pyatspi

    def said_since(mark):
        return log.utterances()[mark:]

    def wait_until_said(what, mark, condition):
        """True once Orca has said something that meets `condition` since `mark`."""
        try:
            client.wait_for(
                "Orca to say " + what,
                lambda: any(condition(text) for text in said_since(mark)),
                SPEECH_BOUND_S,
            )
            return True
        except Failure:
            return False

    # Orca follows the window once it has said so; keys sent before would be lost to it.
    if not wait_until_said("the window", 0, lambda text: "Quenvale" in text):
        raise Failure("Orca never said the window's name; it said %r" % log.utterances())

    def memo():
        found = client.find(frame, pyatspi.ROLE_TEXT, starts=MEMO_NAME)
        return found.name if found is not None else ""

    def press_and_wait(keysym, what, condition):
        keys.press(keysym, control=True)
        client.wait_for(what, condition)

    RETURN, DOWN, ONE, O = 0xFF0D, 0xFF54, ord("1"), ord("o")
    failures = []

    press_and_wait(O, "the quiz to open (Ctrl+O)", lambda: "Unit 3" in frame.name)

    def press_and_hear(keysym, key_name, shown, condition, said):
        """Presses Ctrl+key, waits until the window shows `shown`, and records a failure
        unless Orca then says `said`."""
        mark = len(log.utterances())
        press_and_wait(keysym, "%s (%s)" % (shown, key_name), condition)
        if not wait_until_said(shown, mark, lambda text: said in text):
            failures.append(
                "after %s Orca did not say %r; it said %r" % (key_name, said, said_since(mark))
            )

    def listen():
        found = client.find(frame, pyatspi.ROLE_PUSH_BUTTON, starts=LISTEN_NAME)
        return found.name if found is not None else ""

    press_and_hear(RETURN, "Ctrl+Return", "the first question",
                   lambda: FIRST_QUESTION in memo(), FIRST_QUESTION)
    press_and_hear(DOWN, "Ctrl+Down", "the new speed", lambda: SLOWER in listen(), SLOWER)

    answered = len(log.utterances())
    # Auto-advance is on after OPEN: the answer goes straight on to the second question.
    press_and_wait(ONE, "the second question (Ctrl+1)", lambda: SECOND_QUESTION in memo())
    second = memo()
    press_and_wait(RETURN, "the third question (Ctrl+Return)", lambda: memo() != second)
    mark = len(log.utterances())
    press_and_wait(RETURN, "the final score (Ctrl+Return)", lambda: PERCENTAGE.search(memo()))
    score = "正解率%s％" % PERCENTAGE.search(memo()).group(1)
    if not wait_until_said("the final score", mark, lambda text: score in re.sub(r"\s+", "", text)):
        failures.append(
            "at the end Orca did not say the score %r; it said %r" % (score, said_since(mark))
        )

    # Counted over everything said from the answer to the end, so a verdict repeated
    # late is counted too.
    verdicts = [text for text in said_since(answered) if VERDICT.search(text)]
    if len(verdicts) != 1:
        failures.append(
            "after the answer by key Orca said the verdict %d times (%r), not once; "
            "everything it said from the answer on: %r"
            % (len(verdicts), verdicts, said_since(answered))
        )

    print("Orca said: %r" % log.utterances())
    if window.poll() is not None:
        failures.append("the window ended early with status %d" % window.returncode)
    if orca.poll() is not None:
        failures.append("Orca ended during the test with status %d" % orca.returncode)
    if failures:
        raise Failure("\n  ".join([""] + failures))


if __name__ == "__main__":
    sys.exit(run(__doc__, 3, run_checks))
