"""End-to-end driver for Grumbit 3D: the real binary, a real X server, real input events.

Each scenario file tests/e2e/test_*.py imports this module (it sits beside them) and runs under
ctest with GRUMBIT_GAME_DIR pointing at the staged game directory.

    from harness import Game, run_game, parse_settings

    with Game(args=["--width", "800"]) as game:     # copies the game dir, starts Xvfb and ./grumbit
        window = game.wait_window()                  # X window id of "Grumbit 3D"
        game.wait_log("Opengl 3.3 supported")        # a line of standard error, by substring or regex
        game.wait_log("Menu ready", timeout=60)      # the menu is on screen and takes input
        game.key("Escape")                           # xdotool key names: "w", "space", "F1", "Return"
        game.key_down("w"); game.key_up("w")         # held keys, for polling
        game.mouse_move(400, 300)                    # window coordinates
        game.mouse_position()                        # (x, y) of the pointer in window coordinates
        game.click(1)                                # 1 left, 2 middle, 3 right; game.scroll(+1 / -1)
        game.resize(640, 480); game.window_size()    # (width, height) of the window as X sees it
        game.close_window()                          # the title bar's close button (WM_DELETE_WINDOW)
        png = game.screenshot("menu.png")            # whole screen, saved in the game's temp dir
        game.pixel(png, 10, 10)                      # (r, g, b) of one pixel, 0..255
        png = game.wait_pixel(10, 10, (0, 0, 255))   # screenshots until that pixel has that colour
        png = game.wait_picture(check)               # screenshots until check(png) gives (True, _)
        code = game.terminate()                      # SIGTERM, then the exit code (timeout: fails)
        game.stderr(); game.stdout()                 # everything written so far
        game.expect_log_order(["Stopping...", "Cleanup...", "Ended..."])
        parse_settings(game.read("cfg/settings.xml"))  # -> (keys, strings, ints)

    code, out, err = run_game(["--help"])            # runs to its end without a display of its own
    key_name(87)                                     # "w": the xdotool name of a GLFW 2 key code
    owner_of(connection)                             # the process id at the other end of a loopback socket

    if __name__ == "__main__":
        isolate_network()   # scenarios that listen on a fixed port run in a network namespace of their own

What the menu draws (item boxes, colours, the selected item, choosing Play) is in menu_screen.py.

Game(args=(), env=None, files=None, remove=(), program=None, prepare=None, before_exec=None, stderr=None):
    args    command-line arguments for ./grumbit
    env     extra environment variables (ALSOFT_DRIVERS=null is set unless given)
    files   {relative path: text} written into the game copy before the start (a config, an archive)
    remove  relative paths deleted from the game copy before the start
    program an installed game to run instead, from an empty working directory (game.dir) that gets
            the files
    prepare called with the game copy's directory before the start (links, pipes, sparse files)
    before_exec called in the game's process just before exec (limits, closed descriptors)
    stderr  a descriptor to give the game as its standard error instead of the log file (then
            game.stderr() stays empty)
The copy gets the shipped settings archive (data/cfg/settings.xml, found through
GRUMBIT_SOURCE_DIR) in place of the staged one, which holds whatever a player saved while
playing. Every game gets its own Xvfb (1280x1024x24), so scenarios running in parallel never
share a screen, a pointer or the keyboard focus. The game copy lives in a fresh directory under
build/e2e-runs/ (GRUMBIT_E2E_TMP names another parent) that is removed at the end unless
GRUMBIT_E2E_KEEP=1; when the block fails, the tail of the
game's standard error is printed. Every wait has a timeout and raises AssertionError when it
runs out.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import ctypes
import ctypes.util
import fcntl
import socket
import struct
import xml.etree.ElementTree as ElementTree

WINDOW_TITLE = "Grumbit 3D"
SCREEN = "1280x1024x24"


def game_dir():
    """The staged game directory the scenarios copy."""
    path = os.environ.get("GRUMBIT_GAME_DIR")
    if not path or not os.path.isfile(os.path.join(path, "grumbit")):
        raise AssertionError("GRUMBIT_GAME_DIR must name the staged game directory (build/game)")
    return path


def _scratch_root():
    """A fresh folder for one game: inside the build tree (beside the game directory), where no
    clean-up of the shared temp folder can pull it away mid-run; GRUMBIT_E2E_TMP overrides."""
    parent = os.environ.get("GRUMBIT_E2E_TMP") or os.path.join(os.path.dirname(game_dir()), "e2e-runs")
    os.makedirs(parent, exist_ok=True)
    return tempfile.mkdtemp(prefix="grumbit-e2e-", dir=parent)


def _copy_game(root, files, remove, copy=True):
    target = os.path.join(root, "game")
    if copy:
        shutil.copytree(game_dir(), target, symlinks=True)
        # The staged archive keeps what a player saved while playing; scenarios start from the shipped one.
        source = os.environ.get("GRUMBIT_SOURCE_DIR")
        if source:
            shutil.copyfile(os.path.join(source, "data", "cfg", "settings.xml"),
                            os.path.join(target, "cfg", "settings.xml"))
    else:
        os.makedirs(target)
    for relative in remove:
        path = os.path.join(target, relative)
        if os.path.isdir(path):
            shutil.rmtree(path)
        elif os.path.exists(path):
            os.remove(path)
    for relative, text in (files or {}).items():
        path = os.path.join(target, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return target


def _die_with_test():
    """Runs in each child before exec: the kernel kills it when the test process dies, so a test
    that ctest kills at its time-out leaves no game or Xvfb running behind it."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _game_env(display, env):
    result = dict(os.environ)
    result.setdefault("ALSOFT_DRIVERS", "null")
    if display is not None:
        result["DISPLAY"] = display
    else:
        result.pop("DISPLAY", None)
    result.update(env or {})
    return result


def run_game(args, env=None, files=None, remove=(), timeout=30):
    """Runs ./grumbit in a fresh copy of the game directory with no display and returns
    (exit code, stdout, stderr): for paths that end before a window opens (help, bad options)."""
    root = _scratch_root()
    try:
        cwd = _copy_game(root, files, remove)
        done = subprocess.run(["./grumbit", *args], cwd=cwd, env=_game_env(None, env),
                              capture_output=True, text=True, timeout=timeout, preexec_fn=_die_with_test)
        return done.returncode, done.stdout, done.stderr
    finally:
        shutil.rmtree(root, ignore_errors=True)


_SPECIAL_KEYS = {257: "Escape", 283: "Up", 284: "Down", 285: "Left", 286: "Right", 287: "Shift_L",
                 288: "Shift_R", 289: "Control_L", 290: "Control_R", 291: "Alt_L", 292: "Alt_R", 293: "Tab",
                 294: "Return", 295: "BackSpace", 296: "Insert", 297: "Delete", 298: "Prior", 299: "Next",
                 300: "Home", 301: "End", 32: "space", 39: "apostrophe", 44: "comma", 45: "minus", 46: "period",
                 47: "slash", 59: "semicolon", 61: "equal", 91: "bracketleft", 92: "backslash",
                 93: "bracketright", 96: "grave"}


def key_name(code):
    """The xdotool (X keysym) name of a key stored as a GLFW 2 key code in the settings archive."""
    if code in _SPECIAL_KEYS:
        return _SPECIAL_KEYS[code]
    if 258 <= code <= 282:
        return "F%d" % (code - 257)
    if 302 <= code <= 311:
        return "KP_%d" % (code - 302)
    if 48 <= code <= 57 or 65 <= code <= 90:
        return chr(code).lower()
    raise ValueError("no key name for code %d" % code)


def owner_of(connection):
    """The process at the other end of an accepted loopback connection: every game on the machine
    (or in the network namespace) connects to the debugger port, so a stream is told apart by it."""
    port = connection.getpeername()[1]
    inode = None
    with open("/proc/net/tcp") as table:
        for row in table.readlines()[1:]:
            fields = row.split()
            if int(fields[1].split(":")[1], 16) == port and fields[3] == "01" and fields[9] != "0":
                inode = fields[9]
    if inode is None:
        return None
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            for fd in os.listdir("/proc/%s/fd" % pid):
                if os.readlink("/proc/%s/fd/%s" % (pid, fd)) == "socket:[%s]" % inode:
                    return int(pid)
        except OSError:
            continue
    return None


def _loopback_up():
    """Brings the loopback interface of the current network namespace up (SIOCSIFFLAGS)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        request = struct.pack("16sH14x", b"lo", 0)
        flags = struct.unpack("16sH14x", fcntl.ioctl(probe, 0x8913, request))[1]  # SIOCGIFFLAGS
        fcntl.ioctl(probe, 0x8914, struct.pack("16sH14x", b"lo", flags | 1))      # SIOCSIFFLAGS, IFF_UP


def isolate_network():
    """Runs the calling scenario again in a network namespace of its own (unshare -n, or -rn when
    not root), so a port it listens on never meets another test run's on this machine; the game
    and its X server start inside it too. Where namespaces are not permitted it carries on as it
    is. Call it first in the scenario's main."""
    if os.environ.get("GRUMBIT_NETNS"):
        if os.environ["GRUMBIT_NETNS"] == "inside":
            _loopback_up()
        return
    unshare = shutil.which("unshare")
    command = [unshare, "-n"] if os.geteuid() == 0 else [unshare, "-r", "-n"]
    probe_code = "import sys; sys.path.insert(0, %r); import harness; harness._loopback_up()" \
        % os.path.dirname(os.path.abspath(__file__))
    if unshare and subprocess.run(command + [sys.executable, "-c", probe_code], capture_output=True,
                                  timeout=30).returncode == 0:
        os.environ["GRUMBIT_NETNS"] = "inside"
        os.execv(unshare, command + [sys.executable, *sys.argv])
    os.environ["GRUMBIT_NETNS"] = "plain"


def parse_settings(text):
    """The settings archive as (list of key codes, {name: string}, {name: int})."""
    root = ElementTree.fromstring(text.encode("utf-8"))
    children = list(root)
    keys_element = children[0]
    assert keys_element.tag == "keys", "the archive starts with <keys>"
    keys = [int(item.text) for item in keys_element.findall("item")]
    position = 1

    def read_map(convert):
        nonlocal position
        count = int(children[position].text)
        position += 1
        entries = {}
        for _ in range(count):
            key, value = children[position], children[position + 1]
            assert (key.tag, value.tag) == ("key", "value")
            entries[key.text or ""] = convert(value.text or "")
            position += 2
        return entries

    strings = read_map(str)
    ints = read_map(int)
    return keys, strings, ints


class Game:
    def __init__(self, args=(), env=None, files=None, remove=(), program=None, prepare=None, before_exec=None,
                 stderr=None):
        self.args = list(args)
        self.root = _scratch_root()
        self.dir = _copy_game(self.root, files, remove, copy=program is None)
        if prepare:
            prepare(self.dir)
        self.xvfb = None
        self.display = None
        self.process = None
        self.window = None
        self.returncode = None
        self._stdout = open(os.path.join(self.root, "stdout.txt"), "w")
        self._stderr = open(os.path.join(self.root, "stderr.txt"), "w")
        self._xvfb_log = open(os.path.join(self.root, "xvfb.txt"), "w")  # what the server says, for failures
        try:
            self._start_xvfb()
            def child_setup():
                _die_with_test()
                if before_exec:
                    before_exec()

            self.process = subprocess.Popen([program or "./grumbit", *self.args], cwd=self.dir,
                                            env=_game_env(self.display, env), stdin=subprocess.DEVNULL,
                                            stdout=self._stdout,
                                            stderr=self._stderr if stderr is None else stderr,
                                            preexec_fn=child_setup)
        except BaseException:
            self.close()
            raise

    # --- life cycle -----------------------------------------------------------------------

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                      "-nolisten", "tcp"], pass_fds=(write_end,), preexec_fn=_die_with_test,
                                     stdout=self._xvfb_log, stderr=self._xvfb_log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        try:
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    raise AssertionError("Xvfb did not report a display within 20 s")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        # The number comes as the server starts listening; a game that connects before the server takes
        # clients fails to open its window. A client that gets an answer shows that it does.
        while subprocess.run(["xdpyinfo", "-display", self.display], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline:
                raise AssertionError("Xvfb on %s took no client within 20 s" % self.display)
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            sys.stderr.write("--- game stderr (%s) ---\n%s\n" % (self.root, self.stderr()[-4000:]))
            with open(os.path.join(self.root, "xvfb.txt"), errors="replace") as log:
                sys.stderr.write("--- Xvfb on %s ---\n%s\n" % (self.display, log.read()[-2000:]))
        self.close()
        return False

    def close(self):
        """Kills the game if it still runs, stops Xvfb and removes the temporary copy."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(10)
        for stream in (self._stdout, self._stderr, self._xvfb_log):
            stream.close()
        if os.environ.get("GRUMBIT_E2E_KEEP") != "1":
            shutil.rmtree(self.root, ignore_errors=True)

    def terminate(self, timeout=20):
        """Sends SIGTERM and returns the exit code."""
        self.process.send_signal(signal.SIGTERM)
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=20):
        """Waits for the game to end by itself and returns the exit code."""
        try:
            self.returncode = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end within %s s" % timeout) from None
        return self.returncode

    def running(self):
        return self.process.poll() is None

    # --- files and logs -------------------------------------------------------------------

    def path(self, relative):
        return os.path.join(self.dir, relative)

    def read(self, relative):
        with open(self.path(relative), encoding="utf-8") as stream:
            return stream.read()

    def stderr(self):
        self._stderr.flush()
        with open(self._stderr.name, encoding="utf-8", errors="replace") as stream:
            return stream.read()

    def stdout(self):
        self._stdout.flush()
        with open(self._stdout.name, encoding="utf-8", errors="replace") as stream:
            return stream.read()

    def wait_log(self, pattern, timeout=20):
        """Waits for a line of standard error that contains pattern (a string) or matches it (a
        compiled regex); returns the line. Fails early when the game ends without it."""
        deadline = time.monotonic() + timeout
        while True:
            for line in self.stderr().splitlines():
                if (pattern.search(line) if isinstance(pattern, re.Pattern) else pattern in line):
                    return line
            if time.monotonic() > deadline:
                raise AssertionError("no log line %r within %s s" % (pattern, timeout))
            if not self.running():
                # One more look: the line may have come with the last write.
                if not any((pattern.search(l) if isinstance(pattern, re.Pattern) else pattern in l)
                           for l in self.stderr().splitlines()):
                    raise AssertionError("the game ended (code %s) without a log line %r"
                                         % (self.process.returncode, pattern))
            time.sleep(0.05)

    def expect_log_order(self, messages):
        """Asserts that lines ending in each message appear in this order (others may lie between)."""
        lines = self.stderr().splitlines()
        position = 0
        for message in messages:
            while position < len(lines) and not lines[position].endswith(message):
                position += 1
            if position == len(lines):
                raise AssertionError("log line %r missing or out of order in:\n%s"
                                     % (message, "\n".join(lines)))
            position += 1

    # --- the window and input -------------------------------------------------------------

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *map(str, args)], env=_game_env(self.display, None),
                              capture_output=True, text=True, timeout=20)
        if check and done.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)), done.stderr))
        return done.stdout

    def wait_window(self, timeout=20, logged=True):
        """Waits for the game's window and gives it the keyboard focus; returns its X id. A game whose
        standard error is not the log file (logged=False) is waited for by one xdotool (--sync)."""
        deadline = time.monotonic() + timeout
        if not logged:
            self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^%s$" % WINDOW_TITLE).split()[0]
            self.xdotool("windowfocus", "--sync", self.window)
            return self.window
        while True:
            # Xvfb now and then drops a connection that arrives just as another client's closes: searching
            # with a new xdotool every tenth of a second could take the game's own connection down with
            # it. So the search starts once the game says its window is open (its context's version line).
            if re.search(r"Opengl 3\.\d supported|Now we have an opengl problem", self.stderr()):
                found = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % WINDOW_TITLE,
                                     check=False).split()
                if found:
                    self.window = found[0]
                    self.xdotool("windowfocus", "--sync", self.window)
                    return self.window
            if not self.running():
                raise AssertionError("the game ended (code %s) before its window appeared"
                                     % self.process.returncode)
            if time.monotonic() > deadline:
                raise AssertionError("no window %r within %s s" % (WINDOW_TITLE, timeout))
            time.sleep(0.1)

    def window_property(self, name):
        """The value of the window's X property name as xprop prints it ("" when it is not set)."""
        self._need_window()
        done = subprocess.run(["xprop", "-len", "100000000", "-id", str(self.window), name],
                              env=_game_env(self.display, None), capture_output=True, text=True, timeout=20)
        if done.returncode != 0:
            raise AssertionError("xprop %s failed: %s" % (name, done.stderr))
        text = done.stdout.strip()
        return "" if "not found" in text or "no such atom" in text else text.split("=", 1)[-1].strip()

    def _need_window(self):
        if self.window is None:
            self.wait_window()
        return self.window

    def key(self, *names, delay_ms=60):
        """Presses and releases each key in turn."""
        self._need_window()
        self.xdotool("key", "--delay", delay_ms, *names)

    def key_down(self, name):
        self._need_window()
        self.xdotool("keydown", name)

    def key_up(self, name):
        self._need_window()
        self.xdotool("keyup", name)

    def mouse_move(self, x, y):
        self.xdotool("mousemove", "--window", self._need_window(), x, y)

    def mouse_position(self):
        """The pointer in window coordinates, wherever it was put (by the test or by the game)."""
        pointer = self.xdotool("getmouselocation", "--shell")
        origin = self.xdotool("getwindowgeometry", "--shell", self._need_window())
        value = lambda text, name: int(re.search(r"^%s=(-?\d+)$" % name, text, re.M).group(1))
        return value(pointer, "X") - value(origin, "X"), value(pointer, "Y") - value(origin, "Y")

    def click(self, button=1):
        self._need_window()
        self.xdotool("click", button)

    def scroll(self, clicks):
        """Turns the wheel: positive clicks away from the player (up), negative towards."""
        self._need_window()
        for _ in range(abs(clicks)):
            self.xdotool("click", 4 if clicks > 0 else 5)

    def resize(self, width, height):
        self.xdotool("windowsize", self._need_window(), width, height)

    def close_window(self):
        """Asks the window to close as a window manager's close button does: a WM_DELETE_WINDOW
        client message (xdotool can only destroy windows)."""
        window = int(self._need_window())
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]  # sizeof(XEvent)

        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise AssertionError("cannot open display %s" % self.display)
        try:
            event = ClientMessage()
            event.type = 33  # ClientMessage
            event.window = window
            event.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.format = 32
            event.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
            xlib.XFlush(display)
        finally:
            xlib.XCloseDisplay(display)

    def window_size(self):
        text = self.xdotool("getwindowgeometry", self._need_window())
        match = re.search(r"Geometry: (\d+)x(\d+)", text)
        if not match:
            raise AssertionError("no geometry in %r" % text)
        return int(match.group(1)), int(match.group(2))

    def wait_window_size(self, width, height, timeout=10):
        """Waits until the window has this size; returns the last size seen."""
        deadline = time.monotonic() + timeout
        size = self.window_size()
        while size != (width, height) and time.monotonic() < deadline:
            time.sleep(0.05)
            size = self.window_size()
        return size

    # --- pictures -------------------------------------------------------------------------

    def screenshot(self, name="screen.png"):
        """The whole screen as a PNG in the temporary directory; returns its path."""
        path = os.path.join(self.root, name)
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True,
                       capture_output=True, timeout=30)
        return path

    def wait_pixel(self, x, y, colour, timeout=20, tolerance=8, name="wait.png"):
        """Takes screenshots until pixel (x, y) is within tolerance of colour; returns the picture."""
        def matches(png):
            seen = self.pixel(png, x, y)
            return all(abs(a - b) <= tolerance for a, b in zip(seen, colour)), \
                "pixel (%d, %d) is %s, not %s" % (x, y, seen, colour)
        return self.wait_picture(matches, timeout, name)

    def wait_picture(self, check, timeout=20, name="wait.png"):
        """Takes screenshots until check(png) returns (True, _); check returns (ok, what it saw).
        Returns the picture."""
        deadline = time.monotonic() + timeout
        while True:
            png = self.screenshot(name)
            ok, seen = check(png)
            if ok:
                return png
            if time.monotonic() > deadline:
                raise AssertionError("%s after %s s" % (seen, timeout))
            if not self.running():
                raise AssertionError("the game ended (code %s)" % self.process.returncode)
            time.sleep(0.1)

    @staticmethod
    def pixel(png, x, y):
        """(r, g, b) of one pixel of a picture, each 0..255."""
        channels = ",".join("%%[fx:int(255*p{%d,%d}.%s+0.5)]" % (x, y, c) for c in "rgb")
        text = subprocess.run(["convert", png, "-format", channels, "info:"],
                              check=True, capture_output=True, text=True, timeout=30).stdout
        return tuple(int(part) for part in text.strip().split(","))
