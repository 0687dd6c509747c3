#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The editor as a screen reader sees it: sorvane-edit started on a quiz with one
two-choice question under its own virtual display, D-Bus session and accessibility bus,
in the C.UTF-8 locale. Every field and button must be in the accessibility tree once,
under its English name, on a widget of a role that fits what it is. Everything it started
is stopped at the end.

Usage: editor_tree_test.py SORVANE_EDIT ATSPI_SESSION_FOLDER
Exit status: 0 passed, 1 failed, 77 skipped (only when the accessibility bus cannot
start; under CI=true that fails too).
"""

import os
import subprocess
import sys

# The player's session frame: the same display, buses and skip rule.
sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else ".")

from atspi_session import START_BOUND_S, Client, Failure, run  # noqa: E402

QUIZ = b"Tree\r\nAn introduction/Its hint\r\n\r\nq1.wav\r\nListen/Say it\r\nyes/no\r\n"


def expected(pyatspi):
    """Each name with the roles that fit it and, for text, whether it is multi-line: a
    memo is read and edited line by line, a line field is not (Qt marks only the memo)."""
    text = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}
    line = (text, False)
    lines = (text | {pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_DOCUMENT_TEXT}, True)
    button = ({pyatspi.ROLE_PUSH_BUTTON}, None)
    mode = ({pyatspi.ROLE_RADIO_BUTTON}, None)
    return [
        ("Title", line),
        ("Introduction", lines),
        ("Introduction hint", line),
        ("Font size", ({pyatspi.ROLE_SPIN_BUTTON}, None)),
        ("Questions", ({pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX}, None)),
        ("Sound file", line),
        ("Play", button),
        ("Import sound", button),
        ("Record", button),
        ("Stop", button),
        ("Sound input", ({pyatspi.ROLE_LABEL}, None)),
        ("Input level", ({pyatspi.ROLE_PROGRESS_BAR}, None)),
        ("Question text", lines),
        ("Hint", line),
        ("Two choices", mode),
        ("Typed answer", mode),
        ("Answer", line),
        ("Other choice", line),
        ("Add question", button),
        ("Duplicate question", button),
        ("Delete question", button),
        ("Move up", button),
        ("Move down", button),
    ]


def run_checks(session, program, _session_folder):
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()
    pyatspi = client.pyatspi
    quiz = os.path.join(session.folder, "quiz.txt")
    with open(quiz, "wb") as out:
        out.write(QUIZ)
    env = dict(
        session.env,
        QT_QPA_PLATFORM="xcb",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        LANG="C.UTF-8",
        LC_ALL="C.UTF-8",
        LANGUAGE="",
        # No recovery offer from an earlier run: a state folder of its own.
        XDG_STATE_HOME=os.path.join(session.folder, "state"),
    )
    process = session.spawn([program, quiz], env=env, cwd=session.folder,
                            stdout=session.log("sorvane-edit.log"), stderr=subprocess.STDOUT)
    app = client.wait_for("the editor's application",
                          lambda: client.application(process.pid), START_BOUND_S)
    client.wait_for("the editor's window",
                    lambda: any(app.getChildAtIndex(i) is not None and
                                app.getChildAtIndex(i).getRole() == pyatspi.ROLE_FRAME
                                for i in range(app.childCount)))

    found = {}

    def collect(accessible, depth=0):
        if accessible is None or depth > 40:
            return
        name = accessible.name
        if name:
            found.setdefault(name, []).append(accessible)
        for index in range(accessible.childCount):
            collect(accessible.getChildAtIndex(index), depth + 1)

    collect(app)
    problems = []
    for name, (roles, multi_line) in expected(pyatspi):
        seen = found.get(name, [])
        if not seen:
            problems.append("%r is not in the tree" % name)
            continue
        if len(seen) > 1:
            problems.append("%r is on %d widgets: %s"
                            % (name, len(seen), [a.getRoleName() for a in seen]))
            continue
        widget = seen[0]
        if widget.getRole() not in roles:
            problems.append("%r is a %s, not one of %s" % (
                name, widget.getRoleName(), sorted(pyatspi.role.ROLE_NAMES[r] for r in roles)))
        elif multi_line is not None and \
                widget.getState().contains(pyatspi.STATE_MULTI_LINE) != multi_line:
            problems.append("%r is %s" % (name, "one line" if multi_line else "multi-line"))
        else:
            print("%-20s %s" % (name, widget.getRoleName()))
    process.terminate()
    process.wait(timeout=10)
    if problems:
        raise Failure("; ".join(problems))


if __name__ == "__main__":
    sys.exit(run(__doc__, 2, run_checks))
