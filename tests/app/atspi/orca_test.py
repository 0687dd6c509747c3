#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a real screen reader says while the quiz is taken from the keyboard.

Starts its own virtual display, D-Bus session, accessibility bus, sound server and
speech server, runs the window (atspi_window), starts the Orca screen reader with its
debug log on once the window is active, and takes the quiz by keys sent through the X
server, as a learner would. The speech itself goes to a null sink; what Orca would say
is read from its debug log, and when the question's sound ends from the sound server's
own events (pactl subscribe):
  - NEXT: Orca says the question's text only once its sound has ended at the server,
    and what it says before (the focus move) is printed with its times;
  - a step slower by key (Ctrl+Down), the focus on a button: Orca says the new speed;
  - every answer by key, by button or typed, with auto-advance on and off, in a first
    run and in a second round of the missed questions: Orca says the learner's verdict
    once, and never the verdict of NEXT's own emptying of the box;
  - NEXT on the last question: Orca says the final percentage;
  - RETRY MISSED's key (Ctrl+Shift+R) with nothing missed: Orca says so.
Everything it started is stopped at the end.

Usage: orca_test.py ATSPI_WINDOW QUIZ_FILE DATA_FOLDER
QUIZ_FILE is tests/app/data/spoken.txt: a choice question with a 3-second sound and a
typed one ("green").
Exit status: 0 passed, 1 failed, 77 skipped (only when Orca, or the bus, sound or speech
server it needs, cannot start; under CI=true that fails too).
"""

import bisect
import codecs
import os
import pty
import queue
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
RIGHT_CHOICE, WRONG_CHOICE = "a newspaper", "a magazine"
VERDICT_NAME = "判定 / Verdict"
NOTHING_TO_RETRY = "No missed questions to retry"
SECOND_ROUND = "Missed questions again: 2"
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
        # (length of the text after a chunk, when that chunk arrived): when each utterance
        # reached the log, on this script's clock.
        self.arrivals = []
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
                self.arrivals.append((len(self.text), time.monotonic()))

    def contains(self, line):
        with self.lock:
            return line in self.text

    def utterances(self):
        """Everything Orca has said so far, in order."""
        return [text for text, _ in self.timed_utterances()]

    def timed_utterances(self):
        """(text, when it reached the log on time.monotonic()'s clock) for everything Orca
        has said so far, in order."""
        with self.lock:
            text = self.text
            arrivals = list(self.arrivals)
        ends = [end for end, _ in arrivals]
        starts = [0] + [match.end() for match in ENTRY_START.finditer(text)]
        said = []
        for index, start in enumerate(starts):
            end = starts[index + 1] if index + 1 < len(starts) else len(text)
            match = SPOKEN.match(text[start:end].strip("\n"))
            if match:
                at = arrivals[min(bisect.bisect_left(ends, end), len(arrivals) - 1)][1]
                said.append((match.group(1), at))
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


class ServerSounds:
    """The sound server's own account of each stream (sink input): which process made it,
    and when it appeared and went, as `pactl subscribe` reports them (on time.monotonic()'s
    clock). A stream goes once its sound has drained at the server.

    One thread only reads and times the events, so no lookup delays them; another asks
    the server which process made each new stream."""

    NEW_OR_GONE = re.compile(r"Event '(new|remove)' on sink-input #(\d+)")

    def __init__(self, session):
        self.env = session.env
        self.lock = threading.Lock()
        self.streams = {}  # index: {"pid", "new", "removed"}
        self.unowned = queue.Queue()
        self.process = session.spawn(
            ["stdbuf", "-oL", "pactl", "subscribe"],
            stdout=subprocess.PIPE,
            stderr=session.log("pactl-subscribe.log"),
            text=True,
        )
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._find_owners, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            now = time.monotonic()
            match = self.NEW_OR_GONE.search(line)
            if not match:
                continue
            index = int(match.group(2))
            with self.lock:
                if match.group(1) == "new":
                    self.streams[index] = {"pid": None, "new": now, "removed": None}
                    self.unowned.put(index)
                elif index in self.streams:
                    self.streams[index]["removed"] = now

    def _find_owners(self):
        while True:
            index = self.unowned.get()
            listing = subprocess.run(
                ["pactl", "list", "sink-inputs"], env=self.env, capture_output=True, text=True
            ).stdout
            for block in listing.split("Sink Input #")[1:]:
                number, _, rest = block.partition("\n")
                found = re.search(r'application\.process\.id = "(\d+)"', rest)
                if found and number.strip().isdigit():
                    with self.lock:
                        stream = self.streams.get(int(number.strip()))
                        if stream is not None:
                            stream["pid"] = int(found.group(1))

    def first_since(self, pid, since):
        """The first stream `pid` made after `since` (as far as its maker is known yet),
        or None."""
        with self.lock:
            made = [dict(s) for s in self.streams.values() if s["pid"] == pid and s["new"] >= since]
        return min(made, key=lambda s: s["new"]) if made else None


class Keyboard:
    """Keys as a learner types them: through the X server, so both the window and Orca
    see them."""

    def __init__(self):
        import gi

        gi.require_version("Atspi", "2.0")
        gi.require_version("Gdk", "3.0")
        from gi.repository import Atspi, Gdk

        self.atspi = Atspi
        keymap = Gdk.Keymap.get_for_display(Gdk.Display.get_default())

        def keycode(keyval, name):
            found, keys = keymap.get_entries_for_keyval(keyval)
            if not found or not keys:
                raise Failure("the display's keymap has no %s key" % name)
            return keys[0].keycode

        self.control = keycode(Gdk.KEY_Control_L, "Control")
        self.shift = keycode(Gdk.KEY_Shift_L, "Shift")

    def press(self, keysym, control=False, shift=False):
        synth = self.atspi.KeySynthType
        held = [code for code, wanted in ((self.control, control), (self.shift, shift)) if wanted]
        for code in held:
            self.atspi.generate_keyboard_event(code, None, synth.PRESS)
        self.atspi.generate_keyboard_event(keysym, None, synth.SYM)
        for code in reversed(held):
            self.atspi.generate_keyboard_event(code, None, synth.RELEASE)


def run_checks(session, window_program, quiz, data):
    session.start_sound_server()
    start_speech_server(session)
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()
    keys = Keyboard()
    pyatspi = client.pyatspi

    sounds = ServerSounds(session)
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
        take_quiz(client, keys, frame, window, orca, log, sounds)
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


def take_quiz(client, keys, frame, window, orca, log, sounds):
    pyatspi = client.pyatspi
    failures = []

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

    def verdict_label():
        found = client.find(frame, pyatspi.ROLE_LABEL, starts=VERDICT_NAME)
        return found.name if found is not None else ""

    def listen():
        found = client.find(frame, pyatspi.ROLE_PUSH_BUTTON, starts=LISTEN_NAME)
        return found.name if found is not None else ""

    def press_and_wait(keysym, what, condition, shift=False):
        keys.press(keysym, control=True, shift=shift)
        client.wait_for(what, condition)

    RETURN, DOWN, ONE, TWO, O, M, R = 0xFF0D, 0xFF54, ord("1"), ord("2"), ord("o"), ord("m"), ord("r")

    def next_question(text, long_sound=True):
        """NEXT by key to the question that shows `text`. For a question whose sound lasts
        long enough to speak over (q1.wav, 3 s), Orca must say the text only after the
        sound has ended at the server; what it says meanwhile is printed, timed from the
        key. For a short one, only that the text is said."""
        mark = len(log.utterances())
        pressed = time.monotonic()
        press_and_wait(RETURN, "the question %r (Ctrl+Return)" % text, lambda: text in memo())
        if not long_sound:
            if not wait_until_said("the question %r" % text, mark, lambda said: text in said):
                failures.append("after NEXT Orca never said the question %r; it said %r"
                                % (text, said_since(mark)))
            return
        stream = client.wait_for(
            "the question's sound to reach the server",
            lambda: sounds.first_since(window.pid, pressed),
        )
        ended = client.wait_for(
            "the question's sound to end at the server",
            lambda: (sounds.first_since(window.pid, pressed) or {}).get("removed"),
        )
        if not wait_until_said("the question %r" % text, mark, lambda said: text in said):
            failures.append("after NEXT Orca never said the question %r; it said %r"
                            % (text, said_since(mark)))
            return
        timed = log.timed_utterances()[mark:]
        said_at = next(at for said, at in timed if text in said)
        before_end = [(said, at) for said, at in timed if at < ended]
        print("NEXT to %r: sound from %.2f s to %.2f s; the text said at %.2f s; before the "
              "sound's end Orca said %r"
              % (text, stream["new"] - pressed, ended - pressed, said_at - pressed,
                 ["%s (%.2f s)" % (said, at - pressed) for said, at in before_end]))
        if said_at < ended:
            failures.append("Orca said the question %r %.2f s before its sound ended"
                            % (text, ended - said_at))

    def answer_button(right):
        """Presses the key of the answer button that carries the right or the wrong
        choice: Ctrl+1 the upper, Ctrl+2 the lower; which one carries it is drawn anew."""
        wanted = client.find(frame, pyatspi.ROLE_PUSH_BUTTON,
                             name=RIGHT_CHOICE if right else WRONG_CHOICE)
        other = client.find(frame, pyatspi.ROLE_PUSH_BUTTON,
                            name=WRONG_CHOICE if right else RIGHT_CHOICE)
        if wanted is None or other is None:
            raise Failure("the answer buttons are not shown")

        def top(button):
            return button.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)[1]

        keys.press(ONE if top(wanted) < top(other) else TWO, control=True)

    def type_answer(word):
        for letter in word:
            keys.press(ord(letter), control=False)

    # Each answer's share of what Orca said runs from its first key to the next answer's
    # (or the end), so a verdict said late, or by the NEXT that follows, counts to it.
    answers = []  # (name, mark, expected verdicts: "right", "wrong" or "typed right")

    def answered(name, expected):
        answers.append((name, len(log.utterances()), expected))

    def hear_verdict(word):
        """Waits until Orca has said `word` ("正解" or "残念") since the last answer began,
        so that the next answer's share starts after it."""
        name, mark, _ = answers[-1]
        if not wait_until_said("the verdict %s" % word, mark,
                               lambda text: VERDICT.search(text) and word in text):
            failures.append("%s: Orca never said the verdict %s; it said %r"
                            % (name, word, said_since(mark)))

    press_and_wait(O, "the quiz to open (Ctrl+O)", lambda: "Unit 4" in frame.name)

    # First run, auto-advance on (OPEN switches it on).
    next_question(FIRST_QUESTION)
    mark = len(log.utterances())
    press_and_wait(DOWN, "the new speed (Ctrl+Down)", lambda: SLOWER in listen())
    if not wait_until_said("the new speed", mark, lambda text: SLOWER in text):
        failures.append("after Ctrl+Down Orca did not say %r; it said %r"
                        % (SLOWER, said_since(mark)))

    answered("wrong button, auto-advance", "wrong")
    answer_button(right=False)
    client.wait_for("the typed question after the answer", lambda: SECOND_QUESTION in memo())
    hear_verdict("残念")
    answered("typed wrong, then NEXT", "wrong")
    type_answer("blue")
    client.wait_for("the verdict of the typed text", lambda: "残念" in verdict_label())
    hear_verdict("残念")
    mark = len(log.utterances())
    press_and_wait(RETURN, "the end of the run (Ctrl+Return)", lambda: PERCENTAGE.search(memo()))

    def hear_score(mark):
        score = "正解率%s％" % PERCENTAGE.search(memo()).group(1)
        if not wait_until_said("the final score", mark,
                               lambda text: score in re.sub(r"\s+", "", text)):
            failures.append("at the end Orca did not say the score %r; it said %r"
                            % (score, said_since(mark)))

    hear_score(mark)

    # The second round of the two missed questions, auto-advance still on.
    answers.append(("(the second round starts)", len(log.utterances()), None))
    press_and_wait(R, "the second round (Ctrl+Shift+R)", lambda: SECOND_ROUND in memo(),
                   shift=True)
    next_question(FIRST_QUESTION)
    answered("right button in a second round, auto-advance", "right")
    answer_button(right=True)
    client.wait_for("the typed question after the answer", lambda: SECOND_QUESTION in memo())
    hear_verdict("正解")
    answered("typed right in a second round, auto-advance", "typed right")
    mark = len(log.utterances())
    type_answer("green")
    client.wait_for("the end of the round", lambda: PERCENTAGE.search(memo()))
    hear_score(mark)
    hear_verdict("正解")

    # Nothing missed: RETRY MISSED's key says so.
    answers.append(("(nothing to retry)", len(log.utterances()), None))
    mark = len(log.utterances())
    keys.press(R, control=True, shift=True)
    if not wait_until_said("that nothing is to retry", mark, lambda text: NOTHING_TO_RETRY in text):
        failures.append("after Ctrl+Shift+R with nothing missed Orca did not say %r; it said %r"
                        % (NOTHING_TO_RETRY, said_since(mark)))

    # Auto-advance off (Ctrl+M): the learner presses NEXT after each answer.
    keys.press(M, control=True)
    next_question(FIRST_QUESTION)
    if "正解" in verdict_label() or "残念" in verdict_label():
        raise Failure("the verdict label was not reset by NEXT: %r" % verdict_label())
    answered("right button, then NEXT", "right")
    answer_button(right=True)
    client.wait_for("the verdict of the button", lambda: "正解" in verdict_label())
    hear_verdict("正解")
    next_question(SECOND_QUESTION, long_sound=False)
    # NEXT leaves the focus on LISTEN while auto-advance is off: into the box.
    box = client.find(frame, pyatspi.ROLE_TEXT, name="答え / Your answer")
    if box is None:
        raise Failure("no typing box")
    box.queryComponent().grabFocus()
    client.wait_for("the typing box to have the focus",
                    lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    answered("typed right, then NEXT", "typed right")
    type_answer("green")
    client.wait_for("the verdict of the typed answer", lambda: "正解" in verdict_label())
    hear_verdict("正解")
    mark = len(log.utterances())
    press_and_wait(RETURN, "the end of the run (Ctrl+Return)", lambda: PERCENTAGE.search(memo()))
    hear_score(mark)
    answers.append(("(end)", len(log.utterances()), None))

    for (name, start, expected), (_, end, _) in zip(answers, answers[1:]):
        if expected is None:
            continue
        verdicts = [VERDICT.search(text).group(0) for text in log.utterances()[start:end]
                    if VERDICT.search(text)]
        if expected == "typed right":
            # The first letter makes the text wrong, the last right: "wrong" once at most,
            # then "right" once, and nothing after it.
            ok = verdicts in (["正解"], ["残念", "正解"])
        else:
            ok = verdicts == (["正解"] if expected == "right" else ["残念"])
        if not ok:
            failures.append("%s: Orca said the verdicts %r; everything it said: %r"
                            % (name, verdicts, log.utterances()[start:end]))

    print("Orca said: %r" % log.utterances())
    if window.poll() is not None:
        failures.append("the window ended early with status %d" % window.returncode)
    if orca.poll() is not None:
        failures.append("Orca ended during the test with status %d" % orca.returncode)
    if failures:
        raise Failure("\n  ".join([""] + failures))


if __name__ == "__main__":
    sys.exit(run(__doc__, 3, run_checks))
