#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that debian/copyright says of every tracked file what the REUSE data says:
the licence in the file's own SPDX header or, for a file that cannot carry one, in
.reuse/dep5. A file added under a new licence, or a stanza added to one of the two
files and not the other, fails here by name.

Usage: check-copyright.py SOURCE_DIR   (exits 77, skipped, outside a git checkout)
"""

import fnmatch
import pathlib
import re
import subprocess
import sys

HEADER_BYTES = 4096  # where reuse itself looks for a header
# Split so that this line is not read as a header itself.
LICENSE_TAG = re.compile(rb"SPDX-" rb"License-Identifier:[ \t]+(.*?)(?:\s*\*/|\s*-->)?\s*$", re.M)


def stanzas(path):
    """The Files stanzas of a machine-readable copyright file: (patterns, licence)."""
    result = []
    for paragraph in re.split(r"\n\s*\n", path.read_text(encoding="utf-8")):
        fields = {}
        key = None
        for line in paragraph.splitlines():
            if line.startswith((" ", "\t")) and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Files" in fields:
            result.append((fields["Files"].split(), fields["License"].splitlines()[0].strip()))
    return result


def licence_by_stanzas(name, table):
    """The last stanza that matches wins, as in debian/copyright."""
    found = None
    for patterns, licence in table:
        if any(fnmatch.fnmatchcase(name, p) for p in patterns):
            found = licence
    return found


def main():
    top = pathlib.Path(sys.argv[1])
    try:
        listed = subprocess.run(["git", "-C", str(top), "ls-files", "-z"], check=True,
                                capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError):
        print("not a git checkout: nothing to compare")
        return 77
    dep5 = stanzas(top / ".reuse" / "dep5")
    debian = stanzas(top / "debian" / "copyright")

    problems = []
    for raw in listed.split(b"\0"):
        if not raw:
            continue
        name = raw.decode("utf-8", "surrogateescape")
        if name == "LICENSE" or name.startswith(("LICENSES/", ".reuse/")):
            continue
        path = top / name
        if path.is_symlink() or not path.is_file():
            continue
        with open(path, "rb") as f:
            head = f.read(HEADER_BYTES)
        reuse = {m.decode().strip() for m in LICENSE_TAG.findall(head)}
        from_dep5 = licence_by_stanzas(name, dep5)
        if from_dep5:
            reuse.add(from_dep5)
        stated = licence_by_stanzas(name, debian)
        if not reuse:
            problems.append(f"{name}: no licence in its header or in .reuse/dep5")
        elif reuse != {stated}:
            problems.append(f"{name}: REUSE data says {' and '.join(sorted(reuse))}, "
                            f"debian/copyright says {stated}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} file(s) where debian/copyright and the REUSE data disagree")
        return 1
    print("debian/copyright agrees with the REUSE data")
    return 0


if __name__ == "__main__":
    sys.exit(main())
