#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Keys reach the window straight after the open dialog has closed.

Starts its own virtual display, with openbox or with no window manager at all, a D-Bus
session and an accessibility bus, runs the window (atspi_window) with the real file
dialog, and several times over: opens the dialog by key (Ctrl+O), names the quiz in it
and accepts it by key (Return), waits until the main window is the active one again,
and at once presses NEXT's key (Ctrl+Return) through the X server: the window must show
the first question. Without a window manager nothing but the window itself can make it
active again. Everything it started is stopped at the end.

Usage: open_dialog_keys_test.py ATSPI_WINDOW QUIZ_FILE DATA_FOLDER openbox|none
Exit status: 0 passed, 1 failed, 77 skipped (only when openbox or the accessibility bus
cannot start; under CI=true that fails too).
"""

import os
import subprocess
import sys
import time

from atspi_session import START_BOUND_S, Client, Failure, run
from orca_test import Keyboard

ROUNDS = 5
MEMO_NAME = "問題 / Question"
INTRODUCTION = "Listen and choose."
FIRST_QUESTION = "What did the man buy?"
DIALOG_NAME = "問題ファイルを開く / Open a quiz file"
# How long a key may take to show its effect; reached only when it was lost.
KEY_BOUND_S = 5


def run_checks(session, window_program, quiz, data, manager):
    # The last argument is a word, not a path (run() makes every argument absolute).
    manager = os.path.basename(manager)
    if manager == "openbox":
        session.start_window_manager()
    elif manager != "none":
        raise Failure("unknown window manager %r: openbox or none" % manager)
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()
    keys = Keyboard()
    pyatspi = client.pyatspi

    window_env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = session.spawn(
        [window_program, "--open-dialog", data],
        env=window_env,
        cwd=data,
        stdout=session.log("window.log"),
        stderr=subprocess.STDOUT,
    )
    app = client.wait_for(
        "the window's application", lambda: client.application(window.pid), START_BOUND_S
    )

    def top_levels():
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def active(accessible):
        return accessible.getState().contains(pyatspi.STATE_ACTIVE)

    def main_window():
        for child in top_levels():
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                return child
        return None

    def open_dialog():
        for child in top_levels():
            if child is not None and child.getRole() == pyatspi.ROLE_DIALOG and active(child):
                return child
        return None

    frame = client.wait_for("the window", main_window, START_BOUND_S)
    client.wait_for("the window to be active", lambda: active(frame))

    def memo():
        found = client.find(frame, pyatspi.ROLE_TEXT, starts=MEMO_NAME)
        return found.name if found is not None else ""

    RETURN, O = 0xFF0D, ord("o")
    lost = []
    for round_number in range(1, ROUNDS + 1):
        keys.press(O, control=True)
        dialog = client.wait_for("the open dialog (Ctrl+O)", open_dialog)
        name_box = client.wait_for(
            "the dialog's file name box",
            lambda: pyatspi.findDescendant(
                dialog,
                lambda a: a is not None
                and a.getRole() == pyatspi.ROLE_TEXT
                and a.getState().contains(pyatspi.STATE_FOCUSED),
            ),
        )
        name_box.queryEditableText().setTextContents(quiz)
        keys.press(RETURN)
        client.wait_for("the quiz's introduction (Return)", lambda: INTRODUCTION in memo())
        # As soon as the main window is active again, a learner's next key must count.
        client.wait_for("the main window to be active after the dialog", lambda: active(frame))
        pressed = time.monotonic()
        keys.press(RETURN, control=True)
        try:
            client.wait_for("NEXT's key to show the first question",
                            lambda: FIRST_QUESTION in memo(), KEY_BOUND_S)
            print("round %d: NEXT's key took effect after %.2f s"
                  % (round_number, time.monotonic() - pressed))
        except Failure:
            lost.append(round_number)
            print("round %d: NEXT's key was lost; the memo reads %r" % (round_number, memo()))

    if window.poll() is not None:
        raise Failure("the window ended early with status %d" % window.returncode)
    if lost:
        raise Failure("Ctrl+Return pressed once the main window was active again after the "
                      "open dialog did nothing in rounds %r of %d" % (lost, ROUNDS))


if __name__ == "__main__":
    sys.exit(run(__doc__, 4, run_checks))
