# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop session for the screen reader tests: a virtual display (Xvfb), a
D-Bus session, an accessibility bus and, for a real screen reader, a sound server; a
pyatspi client that finds controls, presses them and collects name changes; and the
frame that runs a test's checks in such a session and stops everything it started.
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

    def spawn(self, args, env=None, **kwargs):
        process = subprocess.Popen(
            args, env=env or self.env, start_new_session=True, **kwargs
        )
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

    def start_window_manager(self):
        """Openbox on the display, as a desktop has a window manager that decides which
        window is active."""
        openbox = shutil.which("openbox")
        if not openbox:
            raise Skip("openbox is not installed (package openbox)")
        home = os.path.join(self.folder, "openbox-home")
        os.mkdir(home)
        # Its own defaults, not the person's settings.
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        self.spawn(
            [openbox, "--sm-disable"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=self.log("openbox.log"),
        )
        ask = ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]
        deadline = time.monotonic() + START_BOUND_S
        while True:
            answer = subprocess.run(ask, env=self.env, capture_output=True, text=True)
            if answer.returncode == 0 and "window id" in answer.stdout:
                return
            if time.monotonic() > deadline:
                raise Skip("openbox did not take the display (see openbox.log)")
            select.select([], [], [], 0.1)

    def start_sound_server(self):
        """A PulseAudio server with a null sink, for programs that must have somewhere
        to send sound (a speech server will not start without one)."""
        server = shutil.which("pulseaudio")
        if not server:
            raise Skip("pulseaudio is not installed (package pulseaudio)")
        runtime = os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse")
        home = os.path.join(self.folder, "pulse-home")
        os.makedirs(runtime, 0o700, exist_ok=True)
        os.makedirs(home, exist_ok=True)
        self.env.update(
            {"PULSE_RUNTIME_PATH": runtime, "PULSE_SERVER": "unix:" + runtime + "/native"}
        )
        server_env = dict(self.env, HOME=home, PULSE_STATE_PATH=home)
        # -n: no default configuration (it would want real devices).
        self.spawn(
            [
                server,
                "--daemonize=no",
                "--system=false",
                "--exit-idle-time=-1",
                "--disallow-exit",
                "-n",
                "--load=module-native-protocol-unix",
                "--load=module-null-sink sink_name=nullsink",
                "--log-target=stderr",
            ],
            env=server_env,
            stdout=subprocess.DEVNULL,
            stderr=self.log("pulseaudio.log"),
        )
        deadline = time.monotonic() + START_BOUND_S
        while subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode:
            if time.monotonic() > deadline:
                raise Skip("the sound server did not answer")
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




def run(usage, count, checks):
    """Runs `checks(session, *arguments)` in a fresh session and returns the exit
    status: 0 passed, 1 failed, 77 skipped (under CI=true a skip fails instead). On a
    failure it prints the logs of what the session ran."""
    if len(sys.argv) != count + 1:
        print(usage, file=sys.stderr)
        return 2
    arguments = [os.path.abspath(arg) for arg in sys.argv[1:]]
    adopt_orphans()
    folder = tempfile.mkdtemp(prefix="sorvane-atspi-")
    session = Session(folder)
    status = 1
    try:
        session.start_display()
        session.start_session_bus()
        session.start_accessibility_bus()
        checks(session, *arguments)
        status = 0
    except Skip as reason:
        if os.environ.get("CI") == "true":
            # In CI the tools are part of the setup: a test that cannot run has failed.
            print("FAILED (CI=true, no skipping): %s" % reason)
        else:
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
