#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program itself started with a quiz file, as the desktop entry starts it.

Starts its own virtual display, D-Bus session and accessibility bus, and runs the
program (sorvane) from the folder above the quiz's with a relative name
("data/quiz.txt"): the window must show the quiz's title, which OPEN would not reach if
the name were read after moving into the quiz's folder. Then with a name that does not
exist: a box titled "Sorvane" must name the file. Everything it started is stopped at
the end.

Usage: command_line_open_test.py SORVANE QUIZ_FILE
Exit status: 0 passed, 1 failed, 77 skipped (only when the accessibility bus cannot
start; under CI=true that fails too).
"""

import os
import subprocess
import sys

from atspi_session import START_BOUND_S, Client, Failure, run


def run_checks(session, program, quiz):
    os.environ.clear()
    os.environ.update(session.env)
    client = Client()
    pyatspi = client.pyatspi
    env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    folder, name = os.path.split(quiz)
    above, data = os.path.split(folder)
    relative = os.path.join(data, name)

    def started(arguments, log):
        process = session.spawn([program] + arguments, env=env, cwd=above,
                                stdout=session.log(log), stderr=subprocess.STDOUT)
        app = client.wait_for("the program's application",
                              lambda: client.application(process.pid), START_BOUND_S)
        return process, app

    def frames(app, role):
        children = (app.getChildAtIndex(i) for i in range(app.childCount))
        return [c for c in children if c is not None and c.getRole() == role]

    process, app = started([relative], "sorvane-quiz.log")
    title = client.wait_for(
        "the quiz's title in the window (%s)" % relative,
        lambda: next((f.name for f in frames(app, pyatspi.ROLE_FRAME) if "Unit 3" in f.name),
                     None),
    )
    print("sorvane %s: window %r" % (relative, title))
    process.terminate()
    process.wait(timeout=10)

    missing = os.path.join(data, "no-such-quiz.txt")
    process, app = started([missing], "sorvane-missing.log")

    def box_text():
        for box in frames(app, pyatspi.ROLE_DIALOG) + frames(app, pyatspi.ROLE_ALERT):
            if box.name == "Sorvane":
                label = pyatspi.findDescendant(
                    box, lambda a: a is not None and "no-such-quiz.txt" in (a.name or ""))
                if label is not None:
                    return label.name
        return None

    said = client.wait_for("a box naming the missing file", box_text)
    print("sorvane %s: box %r" % (missing, said))
    if os.path.join(above, missing) not in said:
        raise Failure("the box does not name the file by its full path: %r" % said)
    process.terminate()
    process.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(run(__doc__, 2, run_checks))
