#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The rule every screen-reader test follows when a tool it needs cannot start: skipped
(77) on a developer's machine, failed (1) under CI=true, where the tools are part of the
setup and a skip would count as a pass. The session's servers are left out: only the
rule is checked.

Usage: skip_rule_test.py
"""

import contextlib
import io
import os
import sys

import atspi_session
from atspi_session import Failure, Skip


def status_when(error, ci):
    """The exit status of a test whose checks raise `error`, with CI set as given."""
    saved = dict(os.environ)
    os.environ.pop("CI", None)
    if ci is not None:
        os.environ["CI"] = ci
    for name in ("start_display", "start_session_bus", "start_accessibility_bus"):
        setattr(atspi_session.Session, name, lambda self: None)

    def checks(session):
        raise error

    argv = sys.argv
    sys.argv = [argv[0]]
    try:
        with contextlib.redirect_stdout(io.StringIO()):
            return atspi_session.run("usage", 0, checks)
    finally:
        sys.argv = argv
        os.environ.clear()
        os.environ.update(saved)


def main():
    rows = [
        ("a tool missing, by hand", Skip("orca is not installed"), None, 77),
        ("a tool missing, CI=false", Skip("orca is not installed"), "false", 77),
        ("a tool missing, CI=true", Skip("orca is not installed"), "true", 1),
        ("a failed check, by hand", Failure("nothing said"), None, 1),
        ("a failed check, CI=true", Failure("nothing said"), "true", 1),
    ]
    wrong = []
    for name, error, ci, expected in rows:
        got = status_when(error, ci)
        if got != expected:
            wrong.append("%s: exit status %d, not %d" % (name, got, expected))
    for line in wrong:
        print("FAILED: " + line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
