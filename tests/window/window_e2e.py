#!/usr/bin/env python3
"""Drives an application's real window on a private Xvfb, from outside, as a user would.

    window_e2e.py APP SCENARIO [--wm] [--reports] [--expect-black] [--send-wm-delete HELPER]

APP is any program on the default plugin set whose Escape ends the run and whose F toggles
exclusive fullscreen, for instance the demo itself. --wm runs openbox on the display. --reports:
the program prints what it sees on stdout (surface sizes, mode changes, Space), as the test
application does, and those lines are checked too. Each run starts and ends its own X
server, bounds its own time and leaves no process behind. Exit status 0 when the scenario held.
"""

import argparse
import os
import queue
import random
import re
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import x11_screenshot  # noqa: E402

SCREEN = (1920, 1080)
WINDOW = (1280, 720)
TITLE = "App"
# Generous: a loaded two-core machine with a cold shader cache takes seconds to show a first frame.
APPEAR_TIMEOUT = 60
STEP_TIMEOUT = 20
EXIT_TIMEOUT = 15


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, probe, timeout=STEP_TIMEOUT, interval=0.05):
    """Polls probe() until it returns something truthy; that value is returned."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = probe()
        if last:
            return last
        time.sleep(interval)
    raise Failure("timed out after %ss waiting for %s (last seen: %r)" % (timeout, what, last))


class Session:
    """A private X server (and window manager), the application on it, and every process to end."""

    def __init__(self):
        self.processes = []
        self.env = dict(os.environ)
        self.wm = False
        self.app = None
        self.lines = queue.Queue()
        self.stdout = []
        self.stderr_thread = None
        self.stderr_text = ""
        self.reports = False

    def open_display(self, wm):
        # A random display number, away from the low ones that other tools take by default; a taken
        # one makes the server give up, and another is tried. -noreset: otherwise
        # each time the last client leaves (a polling xdotool) the server resets, and a client
        # connecting right then is dropped.
        rng = random.Random()
        for _ in range(20):
            candidate = rng.randrange(200, 30000)
            read_end, write_end = os.pipe()
            server = self.start(["Xvfb", ":%d" % candidate, "-displayfd", str(write_end), "-screen", "0",
                                 "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            number = self.read_display_number(read_end)
            if number == str(candidate):
                break
            # That display was taken (the server gave up) or the server hangs: try another.
            if server.poll() is None:
                server.kill()
            server.wait()
        else:
            raise Failure("Xvfb did not start on any of 20 display numbers")
        self.env["DISPLAY"] = ":" + number
        self.wm = wm
        if wm:
            self.start(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_until("the window manager",
                       lambda: "window id" in self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))

    def read_display_number(self, fd):
        """What the server wrote on its -displayfd once it accepts clients, or "" if it gave up."""
        deadline = time.monotonic() + STEP_TIMEOUT
        data = b""
        os.set_blocking(fd, False)
        while not data.endswith(b"\n") and time.monotonic() < deadline:
            try:
                chunk = os.read(fd, 64)
            except BlockingIOError:
                time.sleep(0.02)
                continue
            if not chunk:
                break
            data += chunk
        os.close(fd)
        return data.decode().strip()

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def tool(self, command, timeout=STEP_TIMEOUT):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=timeout)
        return result.stdout

    def launch(self, app, env=None):
        self.app = self.start([app], env=env or self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self.pump, daemon=True).start()
        self.stderr_thread = threading.Thread(target=self.collect_stderr, daemon=True)
        self.stderr_thread.start()

    def pump(self):
        for line in self.app.stdout:
            self.lines.put(line.rstrip("\n"))

    def collect_stderr(self):
        self.stderr_text = self.app.stderr.read()

    def app_stderr(self):
        """All the application wrote on stderr; only complete once it has exited."""
        if self.app.poll() is not None:
            self.stderr_thread.join(timeout=STEP_TIMEOUT)
        return self.stderr_text

    def expect_line(self, pattern, timeout=STEP_TIMEOUT):
        """Waits for the next stdout line matching pattern; earlier lines that don't match are kept in the log.
        Nothing to wait for (None) when the application makes no reports."""
        if not self.reports:
            return None
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise Failure("timed out waiting for the line %r; stdout so far: %r" % (pattern, self.stdout))
            try:
                line = self.lines.get(timeout=remaining)
            except queue.Empty:
                continue
            self.stdout.append(line)
            match = re.fullmatch(pattern, line)
            if match:
                return match

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the application did not exit within %ss" % timeout)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for process in self.processes:
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()

    # The window, seen from outside.

    def find_window(self):
        def probe():
            if self.app.poll() is not None:
                raise Failure("the application ended with status %d before its window showed" % self.app.returncode)
            ids = self.tool(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE]).split()
            return ids[0] if ids else None
        return wait_until("a visible window named %r" % TITLE, probe, timeout=APPEAR_TIMEOUT)

    def geometry(self, window):
        info = self.tool(["xwininfo", "-id", window])
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info, re.M))
        if len(values) != 4:
            return None
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_extents(self, window):
        """The window manager's frame around the window (left, right, top, bottom), if it says."""
        found = re.search(r"= ([\d, ]+)$", self.tool(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).strip())
        return [int(v) for v in found.group(1).split(",")] if found else None

    def wait_size(self, window, size):
        return wait_until("the window at %dx%d" % size,
                          lambda: (lambda g: g if g and g[2:] == size else None)(self.geometry(window)))

    def press(self, window, key):
        # Real key events through the input focus (XTEST), as a keyboard makes them; the window gets
        # the focus first the way the display allows.
        if self.wm:
            self.tool(["xdotool", "windowactivate", "--sync", window])
        else:
            self.tool(["xdotool", "windowfocus", "--sync", window])
        self.tool(["xdotool", "key", key])


def scenario_keys(s, args):
    window = s.find_window()
    start = s.wait_size(window, WINDOW)
    s.expect_line(r"surface 1280x720")
    if args.expect_black:
        wait_until("a black frame", lambda: set(x11_screenshot.capture(window, s.env).colours()) == {(0, 0, 0)})
    s.press(window, "space")
    s.expect_line(r"space elapsed=[0-9.e+-]+")

    s.press(window, "f")
    s.expect_line(r"mode fullscreen")
    full = s.wait_size(window, SCREEN)
    check(full[:2] == (0, 0), "fullscreen window is at %d,%d, not at the screen's corner" % full[:2])
    s.expect_line(r"surface 1920x1080")
    if args.expect_black:
        wait_until("a black screen", lambda: set(x11_screenshot.capture("root", s.env).colours()) == {(0, 0, 0)})

    s.press(window, "f")
    s.expect_line(r"mode windowed")
    back = s.wait_size(window, WINDOW)
    check(back[:2] == start[:2], "windowed again at %d,%d, was at %d,%d" % (back[:2] + start[:2]))
    s.expect_line(r"surface 1280x720")

    s.press(window, "Escape")
    rc = s.wait_exit()
    check(rc == 0, "Escape ended the run with status %d" % rc)


def scenario_borderless(s, args):
    """Needs an application whose B asks for borderless fullscreen (the test application's does)."""
    window = s.find_window()
    start = s.wait_size(window, WINDOW)
    s.press(window, "b")
    s.expect_line(r"mode borderless")
    full = s.wait_size(window, SCREEN)
    check(full[:2] == (0, 0), "borderless window is at %d,%d, not at the screen's corner" % full[:2])
    s.expect_line(r"surface 1920x1080")
    if s.wm:
        check(s.frame_extents(window) == [0, 0, 0, 0], "the borderless window still has a frame")

    s.press(window, "f")
    s.expect_line(r"mode windowed")
    back = s.wait_size(window, WINDOW)
    check(back[:2] == start[:2], "windowed again at %d,%d, was at %d,%d" % (back[:2] + start[:2]))
    if s.wm:
        wait_until("the window frame back", lambda: s.frame_extents(window) not in (None, [0, 0, 0, 0]))
    s.press(window, "Escape")
    rc = s.wait_exit()
    check(rc == 0, "Escape ended the run with status %d" % rc)


def scenario_close(s, args):
    window = s.find_window()
    s.wait_size(window, WINDOW)
    if args.send_wm_delete:
        s.tool([args.send_wm_delete, window])
    else:
        s.tool(["wmctrl", "-i", "-c", window])
    rc = s.wait_exit()
    check(rc == 0, "closing the window ended the run with status %d" % rc)


def interrupt_with(signal_number):
    def scenario(s, args):
        window = s.find_window()
        s.wait_size(window, WINDOW)
        s.app.send_signal(signal_number)
        rc = s.wait_exit()
        check(rc == 0, "%s ended the run with status %d" % (signal.Signals(signal_number).name, rc))
    return scenario


def scenario_minimise_resize(s, args):
    window = s.find_window()
    s.wait_size(window, WINDOW)
    s.expect_line(r"surface 1280x720")
    s.press(window, "space")
    before = s.expect_line(r"space elapsed=([0-9.e+-]+)")

    s.tool(["xdotool", "windowminimize", "--sync", window])
    s.expect_line(r"surface 0x0")
    s.tool(["xdotool", "windowactivate", "--sync", window])
    s.expect_line(r"surface 1280x720")
    s.press(window, "space")
    after = s.expect_line(r"space elapsed=([0-9.e+-]+)")
    if s.reports:
        check(float(after.group(1)) > float(before.group(1)),
              "the clock stood still while minimised (%s, then %s)" % (before.group(1), after.group(1)))

    s.tool(["xdotool", "windowsize", "--sync", window, "800", "600"])
    s.expect_line(r"surface 800x600")
    s.press(window, "Escape")
    rc = s.wait_exit()
    check(rc == 0, "Escape after a resize ended the run with status %d" % rc)


def start_failure(change_env, expected):
    """The program cannot start: one line on stderr that names what is missing, and a failing status."""
    def scenario(s, args):
        rc = s.wait_exit()
        stderr = s.app_stderr()
        lines = [line for line in stderr.splitlines() if line.strip()]
        check(rc != 0, "exit status 0 although the window could not open; stderr: %r" % stderr)
        check(len(lines) == 1, "expected one line on stderr, got %r" % stderr)
        check(re.search(expected, lines[0]), "the message %r does not name %r" % (lines[0], expected))
    scenario.change_env = change_env
    return scenario


def without_display(env):
    env.pop("DISPLAY", None)


def with_old_gl(env):
    env["MESA_GL_VERSION_OVERRIDE"] = "4.4"


SCENARIOS = {
    "keys": scenario_keys,
    "borderless": scenario_borderless,
    "close": scenario_close,
    "sigint": interrupt_with(signal.SIGINT),
    "sigterm": interrupt_with(signal.SIGTERM),
    "minimise-resize": scenario_minimise_resize,
    "no-display": start_failure(without_display, r"DISPLAY"),
    "old-gl": start_failure(with_old_gl, r"OpenGL 4\.5"),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("app")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--wm", action="store_true", help="run openbox on the display")
    parser.add_argument("--reports", action="store_true", help="check the application's reports on stdout")
    parser.add_argument("--expect-black", action="store_true", help="the application draws plain black frames")
    parser.add_argument("--send-wm-delete", metavar="HELPER", help="close with this WM_DELETE_WINDOW helper "
                        "instead of wmctrl (which needs --wm)")
    args = parser.parse_args()
    scenario = SCENARIOS[args.scenario]

    session = Session()
    session.reports = args.reports
    try:
        session.open_display(args.wm)
        env = dict(session.env)
        getattr(scenario, "change_env", lambda e: None)(env)
        session.launch(os.path.abspath(args.app), env)
        scenario(session, args)
    except Failure as failure:
        print("FAIL %s: %s" % (args.scenario, failure), file=sys.stderr)
        if session.app and session.app.poll() is not None:
            print("application stderr: %s" % session.app_stderr(), file=sys.stderr)
        return 1
    finally:
        session.close()
    print("PASS %s" % args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
