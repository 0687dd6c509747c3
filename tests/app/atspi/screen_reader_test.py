#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window as a screen reader meets it, through AT-SPI.

Starts its own virtual display (Xvfb), D-Bus session and accessibility bus, runs the
window (atspi_window) with Qt's AT-SPI bridge on, and as a pyatspi client:
  - finds the window and reads the names of LISTEN, the typing box and the memo;
  - presses OPEN, NEXT and the right answer through the action interface and hears the
    memo and the correct-answer count change their names;
  - types a wrong answer through the editable text interface and hears the verdict change.
Everything it started is stopped at the end.

Usage: screen_reader_test.py ATSPI_WINDOW QUIZ_FILE DATA_FOLDER
Exit status: 0 passed, 1 failed, 77 skipped (only when the accessibility bus cannot start).
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Bounds against hanging only; each wait ends as soon as its condition holds.
START_BOUND_S = 20
STEP_BOUND_S = 30

LISTEN_NAME = "問題の音声をもう一度 / Play the question again"
EDIT1_NAME = "答え / Your answer"
MEMO_NAME = "問題 / Question"
VERDICT_NAME = "判定 / Verdict"


class Skip(Exception):
    pass


class Failure(Exception):
    pass


class Session:
    """A display, a D-Bus session and an accessibility bus of our own."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.env = dict(os.environ)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        # Nothing of the person's own session: no settings written, no other bus reached.
        self.env.update(
            {
                "XDG_RUNTIME_DIR": runtime,
                "GSETTINGS_BACKEND": "memory",
                "NO_AT_BRIDGE": "1",
            }
        )
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY",
                     "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        return open(os.path.join(self.folder, name), "wb")

    def start_display(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise Failure("Xvfb is not installed (package xvfb)")
        read_end, write_end = os.pipe()
        self.spawn(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=self.log("xvfb.log"),
        )
        os.close(write_end)
        number = read_line(read_end, "Xvfb to name its display")
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number

    def start_session_bus(self):
        daemon = shutil.which("dbus-daemon")
        if not daemon:
            raise Skip("dbus-daemon is not installed (package dbus)")
        read_end, write_end = os.pipe()
        self.spawn(
            [
                daemon,
                "--session",
                "--nofork",
                "--nopidfile",
                "--address=unix:path=" + os.path.join(self.folder, "session-bus"),
                "--print-address=%d" % write_end,
            ],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=self.log("dbus.log"),
        )
        os.close(write_end)
        try:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "the session bus")
        except Failure as error:
            raise Skip(str(error))
        finally:
            os.close(read_end)

    def start_accessibility_bus(self):
        launcher = next(
            (
                path
                for path in (
                    "/usr/libexec/at-spi-bus-launcher",
                    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
                )
                if os.access(path, os.X_OK)
            ),
            None,
        )
        if not launcher:
            raise Skip("at-spi-bus-launcher is not installed (package at-spi2-core)")
        self.spawn(
            [launcher, "--launch-immediately"],
            stdout=subprocess.DEVNULL,
            stderr=self.log("at-spi-bus-launcher.log"),
        )
        ask = [
            "dbus-send",
            "--session",
            "--print-reply",
            "--dest=org.a11y.Bus",
            "/org/a11y/bus",
            "org.a11y.Bus.GetAddress",
        ]
        deadline = time.monotonic() + START_BOUND_S
        while True:
            answer = subprocess.run(ask, env=self.env, capture_output=True, text=True)
            if answer.returncode == 0 and "unix:" in answer.stdout:
                return
            if time.monotonic() > deadline:
                raise Skip("the accessibility bus did not answer: " + answer.stderr.strip())
            # The launcher is still starting: ask again once the bus has had a moment.
            select.select([], [], [], 0.1)

    def stop(self):
        # Whatever our processes started in their own groups (the launcher's bus, the
        # registry) goes too.
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except (ProcessLookupError, PermissionError):
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        reap_orphans()


def adopt_orphans():
    """Makes this script the parent of processes whose own parent ends first, so the
    bus and registry the launcher started are reaped here, not left as zombies."""
    PR_SET_CHILD_SUBREAPER = 36
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    except (OSError, AttributeError):
        pass


def reap_orphans():
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            # Still ending: wait for the next one to go.
            select.select([], [], [], 0.05)


def read_line(fd, what):
    ready, _, _ = select.select([fd], [], [], START_BOUND_S)
    if not ready:
        raise Failure("timed out waiting for " + what)
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 256)
        if not chunk:
            break
        data += chunk
    if not data.strip():
        raise Failure("no answer from " + what)
    return data.decode().strip()


class Client:
    """The pyatspi side: finds things, presses them, and collects name changes."""

    def __init__(self):
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi

        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        # Wakes the loop regularly so every wait can check its own bound.
        GLib.timeout_add(50, lambda: True)
        self.renamed = []  # (role name, name read when the change arrived)
        pyatspi.Registry.registerEventListener(
            self.on_renamed, "object:property-change:accessible-name"
        )

    def on_renamed(self, event):
        try:
            self.renamed.append((event.source.getRoleName(), event.source.name))
        except Exception as error:  # the object may be gone already
            self.renamed.append(("?", "unreadable: %s" % error))

    def wait_for(self, what, condition, bound=STEP_BOUND_S):
        deadline = time.monotonic() + bound
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            self.context.iteration(True)

    def application(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    def find(self, root, role, name=None, starts=None):
        def matches(accessible):
            if accessible is None or accessible.getRole() != role:
                return False
            if name is not None:
                return accessible.name == name
            return accessible.name.startswith(starts)

        return self.pyatspi.findDescendant(root, matches)

    def press(self, accessible):
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for index, name in enumerate(names):
            if name.lower() in ("press", "click"):
                action.doAction(index)
                return
        raise Failure("%r has no press action, only %r" % (accessible.name, names))

    def heard(self, role_name, name):
        return (role_name, name) in self.renamed


def run_checks(session, window_program, quiz, data):
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()

    window_env = dict(session.env)
    window_env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    session.env = window_env
    window = session.spawn(
        [window_program, quiz, data],
        cwd=data,
        stdout=session.log("window.log"),
        stderr=subprocess.STDOUT,
    )
    pyatspi = client.pyatspi

    app = client.wait_for(
        "the window's application", lambda: client.application(window.pid), START_BOUND_S
    )

    def frame_of_app():
        children = (app.getChildAtIndex(i) for i in range(app.childCount))
        frames = (c for c in children if c is not None and c.getRole() == pyatspi.ROLE_FRAME)
        return next(frames, None)

    frame = client.wait_for("the window", frame_of_app)
    print("window: %r" % frame.name)

    listen = client.find(frame, pyatspi.ROLE_PUSH_BUTTON, name=LISTEN_NAME)
    edit1 = client.find(frame, pyatspi.ROLE_TEXT, name=EDIT1_NAME) or client.find(
        frame, pyatspi.ROLE_ENTRY, name=EDIT1_NAME
    )
    memo = client.find(frame, pyatspi.ROLE_TEXT, starts=MEMO_NAME)
    for label, found in (("LISTEN", listen), ("Edit1", edit1), ("memo", memo)):
        if found is None:
            raise Failure("no %s in the window" % label)
        print("%s: %r (%s), %r" % (label, found.name, found.getRoleName(), found.description))
    if "Ctrl+L" not in listen.description:
        raise Failure("LISTEN's description does not give its key: %r" % listen.description)

    open_button = client.find(
        frame, pyatspi.ROLE_PUSH_BUTTON, name="問題ファイルを開く / Open a quiz file"
    )
    client.press(open_button)
    client.wait_for(
        "the memo to read the introduction",
        lambda: client.heard("text", MEMO_NAME + ": Listen and choose."),
    )

    next_button = client.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="次の問題 / Next question")
    client.press(next_button)
    client.wait_for(
        "the memo to read the first question",
        lambda: client.heard("text", MEMO_NAME + ": What did the man buy?"),
    )

    right = client.wait_for(
        "the answer buttons",
        lambda: client.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="a newspaper"),
    )
    pressed_at = len(client.renamed)
    client.press(right)
    client.wait_for("the correct count", lambda: client.heard("label", "正解 1 問"))
    # The verdict changed too; what it reads by the time it is asked may already be the
    # next question's waiting mark, since auto-advance goes straight on.
    client.wait_for(
        "the verdict after a button answer",
        lambda: any(
            role == "label" and name.startswith(VERDICT_NAME)
            for role, name in client.renamed[pressed_at:]
        ),
    )
    # Auto-advance went on to the typed question.
    client.wait_for(
        "the memo to read the second question",
        lambda: client.heard("text", MEMO_NAME + ": Write the missing word."),
    )

    before = len(client.renamed)
    edit1.queryEditableText().setTextContents("gree")
    client.wait_for(
        "the verdict",
        lambda: ("label", VERDICT_NAME + ": 残念 / Wrong") in client.renamed[before:],
    )
    print("heard: %r" % client.renamed)
    if window.poll() is not None:
        raise Failure("the window ended early with status %d" % window.returncode)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    window_program, quiz, data = (os.path.abspath(arg) for arg in sys.argv[1:])
    adopt_orphans()
    folder = tempfile.mkdtemp(prefix="sorvane-atspi-")
    session = Session(folder)
    status = 1
    try:
        session.start_display()
        session.start_session_bus()
        session.start_accessibility_bus()
        run_checks(session, window_program, quiz, data)
        status = 0
    except Skip as reason:
        print("SKIPPED: %s" % reason)
        status = SKIP
    except Failure as error:
        print("FAILED: %s" % error)
    finally:
        session.stop()
        if status == 1:
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if name.endswith(".log") and os.path.getsize(path):
                    print("--- %s" % name)
                    with open(path, errors="replace") as log:
                        print(log.read()[-4000:])
        shutil.rmtree(folder, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
