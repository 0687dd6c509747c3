#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a built tree into a scratch prefix, checks that every file lands where the
# desktop expects it, and starts the installed program: it must come up from an empty
# folder using only its installed data, and must report a missing feedback sound.
# Usage: check-install.sh BUILD_DIR APPSTREAM_ID
set -uo pipefail

build="$1"
appstream_id="$2"
scratch="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        sleep 0.2
        kill -9 "$pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

prefix="$scratch/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

for f in \
    bin/sorvane \
    bin/sorvane-check \
    bin/sorvane-edit \
    share/man/man1/sorvane.1 \
    share/man/man1/sorvane-check.1 \
    share/man/man1/sorvane-edit.1 \
    share/sorvane/seikai.wav \
    share/sorvane/gotou.wav \
    share/sorvane/sorvane1.html \
    share/applications/sorvane.desktop \
    share/applications/sorvane-edit.desktop \
    "share/metainfo/$appstream_id.metainfo.xml" \
    share/doc/sorvane/examples/sample.txt \
    share/doc/sorvane/examples/sample-sjis.txt; do
    [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
[ -x "$prefix/bin/sorvane" ] || fail "bin/sorvane is not executable"
"$prefix/bin/sorvane-check" --help | grep -q '^Usage: sorvane-check' ||
    fail "the installed sorvane-check does not run"
"$prefix/bin/sorvane-edit" --version | grep -q '^sorvane-edit ' ||
    fail "the installed sorvane-edit does not run"
# The sample quiz must be whole where it is installed: every sound it names beside it.
for sample in sample.txt sample-sjis.txt; do
    "$prefix/bin/sorvane-check" "$prefix/share/doc/sorvane/examples/$sample" \
        >"$scratch/check.log" 2>&1 || {
        cat "$scratch/check.log"
        fail "sorvane-check finds errors in the installed $sample"
    }
done
icons=$(find "$prefix/share/icons/hicolor" -path '*/apps/sorvane.png' 2>/dev/null | wc -l)
[ "$icons" -ge 1 ] || fail "no icon under share/icons/hicolor/*/apps/sorvane.png"
for size in 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/sorvane.png" ] ||
        fail "missing icon ${size}x${size}"
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/sorvane-edit.png" ] ||
        fail "missing editor icon ${size}x${size}"
done
grep -q '^Icon=sorvane$' "$prefix/share/applications/sorvane.desktop" ||
    fail "desktop entry does not name the installed icon"
grep -q '^Exec=sorvane %f$' "$prefix/share/applications/sorvane.desktop" ||
    fail "desktop entry does not start sorvane with the chosen file"
# Offered under "Open with" for quiz files (plain text), never made the default.
grep -q '^MimeType=text/plain;$' "$prefix/share/applications/sorvane.desktop" ||
    fail "desktop entry does not offer to open text files"

if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate-tree --no-net "$prefix" >"$scratch/appstream.log" 2>&1 || {
        cat "$scratch/appstream.log"
        fail "appstreamcli validate-tree"
    }
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s) in the installed tree under $prefix"
    exit 1
fi

export QT_QPA_PLATFORM=offscreen

# Starts the installed program in an empty folder, stderr to $1.
start() {
    local dir
    dir="$(mktemp -d -p "$scratch")"
    (cd "$dir" && exec "$prefix/bin/sorvane" 2>"$1" >/dev/null </dev/null) &
    pid=$!
}

# Lines that report an error: the program's own start-up message and Qt's criticals.
errors_in() { grep -E '^Sorvane:|[Cc]ritical|[Ff]atal|[Ee]rror' "$1"; }

# The program takes nothing from the folder it starts in; its data must come from
# share/sorvane. It runs until it is closed, so after a while it must still be there.
start "$scratch/run.err"
for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "the installed program ended by itself (exit $?)"
    cat "$scratch/run.err"
elif errors_in "$scratch/run.err"; then
    fail "the installed program reported an error at start-up"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""

# Without its start-up sound it must refuse to run and say why. It also shows a message
# box, which nobody closes here, so a bounded wait for the message is all we ask.
rm "$prefix/share/sorvane/seikai.wav"
start "$scratch/missing.err"
reported=""
for _ in $(seq 100); do
    if grep -q '^Sorvane:' "$scratch/missing.err"; then
        reported=yes
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        grep -q '^Sorvane:' "$scratch/missing.err" && [ "$status" -ne 0 ] && reported=yes
        break
    fi
    sleep 0.1
done
[ -n "$reported" ] || {
    fail "no start-up error reported without seikai.wav"
    cat "$scratch/missing.err"
}

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "installed tree and program: ok"
