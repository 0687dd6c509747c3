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

import os
import subprocess
import sys

from atspi_session import START_BOUND_S, Client, Failure, run

LISTEN_NAME = "問題の音声をもう一度 / Play the question again"
EDIT1_NAME = "答え / Your answer"
MEMO_NAME = "問題 / Question"
VERDICT_NAME = "判定 / Verdict"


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


if __name__ == "__main__":
    sys.exit(run(__doc__, 3, run_checks))
