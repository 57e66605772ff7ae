"""Hostile files, pipes and pauses, in the real game: data files that are links to endless devices,
sparse giants, named pipes, cut in half, empty, with Windows line ends or a byte-order mark; standard
error closed or a pipe whose reader goes away; the process stopped for seconds with a key held; a disk
too small for a screenshot; the settings folder removed while the game runs and a link planted where
the settings are saved. Each ends with its named lines and exit code, or plays on, ends within 10 s of
SIGTERM, keeps a refused archive byte for byte and writes through no link."""

import os
import re
import resource
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, isolate_network, parse_settings  # noqa: E402
from menu_screen import choose_play, selected_item  # noqa: E402
from test_level import counter_shown  # noqa: E402
import test_physics  # noqa: E402  (its debugger stream; imported as a module so its tests are not run here)

ARCHIVE = "cfg/settings.xml"
STOP_WITHIN = 10  # seconds from SIGTERM to the end of the process
SOURCE = os.environ.get("GRUMBIT_SOURCE_DIR", "")


def source_text(relative):
    with open(os.path.join(SOURCE, "data", relative), encoding="utf-8") as stream:
        return stream.read()


def game_bytes(game_dir, relative):
    with open(os.path.join(game_dir, relative), "rb") as stream:
        return stream.read()


def crlf(text):
    return text.replace("\n", "\r\n")


# --- what a case does to the game copy before the start ---------------------------------------

def replace_with(relative, make):
    """Replaces a file of the game copy by what make(path) leaves there, after removing it."""
    def prepare(game_dir):
        path = os.path.join(game_dir, relative)
        os.remove(path)
        make(path)
    return prepare


def change_bytes(relative, change):
    """Rewrites a file of the game copy through change(its bytes)."""
    def prepare(game_dir):
        path = os.path.join(game_dir, relative)
        with open(path, "rb") as stream:
            content = stream.read()
        with open(path, "wb") as stream:
            stream.write(change(content))
    return prepare


def link_to_zero(relative):
    return replace_with(relative, lambda path: os.symlink("/dev/zero", path))


def fifo(relative):
    return replace_with(relative, os.mkfifo)


def sparse(relative, size):
    """A file of size bytes that takes no disk: a hole after its first bytes."""
    def prepare(game_dir):
        os.truncate(os.path.join(game_dir, relative), size)
    return prepare


def cut_to_half(relative):
    return change_bytes(relative, lambda content: content[:len(content) // 2])


def rewrite(relative, change):
    """Rewrites a text file of the game copy through change(text), line ends as they are."""
    return change_bytes(relative, lambda content: change(content.decode("utf-8")).encode("utf-8"))


def address_space(limit):
    def before_exec():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return before_exec


THREE_GB = 3 << 30


def swapped_maps(text):
    """The shipped archive with its string and int maps the wrong way round."""
    head, rest = text.split("</keys>\n", 1)
    strings, ints = rest.split("<count>0</count>\n", 1)[1], "<count>0</count>\n"
    body, tail = strings.rsplit("</boost_serialization>", 1)
    return head + "</keys>\n" + body + ints + "</boost_serialization>" + tail


def unmatched_in_level(text):
    return text.replace("camera(", "camera( $", 1)


# name, prepare, before_exec, what the game does ("exit": ends by itself, "menu": reaches the menu,
# "level": plays level1; the last two are then stopped with SIGTERM), exit code, lines that must appear
# once each in this order (a string is a whole line, a compiled pattern matches one), or None for no
# ERROR or EMERGENCY line at all.
DEVICE = "is a device, not a regular file: not read"
CASES = [
    ("level is a link to /dev/zero", link_to_zero("scenes/level1.scene"), address_space(THREE_GB), "exit", 14,
     ["[ERROR]     ./scenes/level1.scene " + DEVICE, "[ERROR]     Cannot open level file ./scenes/level1.scene",
      "Syntax error", "[EMERGENCY] There's something wrong with the scene file!"]),
    ("meadow model is a link to /dev/zero", link_to_zero("models/meadow.obj"), address_space(THREE_GB), "exit",
     13, ["[ERROR]     ./models/meadow.obj " + DEVICE, "[ERROR]     Cannot open model file ./models/meadow.obj",
          "[ERROR]     Collision mesh ./models/meadow.obj cannot be made: it has no faces",
          "[ERROR]     Physics mesh not valid!"]),
    ("material library is a link to /dev/zero", link_to_zero("models/level.mtl"), address_space(THREE_GB),
     "exit", 13, ["[ERROR]     ./models/level.mtl " + DEVICE, "Syntax error",
                  re.compile(r"^\[ERROR\]     .*material")]),
    ("shader is a link to /dev/zero", link_to_zero("shader/toon.fragment"), address_space(THREE_GB), "exit", 14,
     ["[ERROR]     ./shader/toon.fragment " + DEVICE,
      "[ERROR]     Shader file './shader/toon.fragment' couldn't be opened.",
      "[ERROR]     Shader ./shader/toon.fragment did not compile", "[EMERGENCY] Shader not compiled"]),
    ("shader is a 4 GB sparse file", sparse("shader/toon.fragment", 4 << 30), address_space(THREE_GB), "exit", 14,
     ["[ERROR]     ./shader/toon.fragment is 4294967296 bytes, more than the 1048576 a shader file may have: "
      "not read", "[ERROR]     Shader ./shader/toon.fragment did not compile", "[EMERGENCY] Shader not compiled"]),
    ("settings archive is a link to /dev/zero", link_to_zero(ARCHIVE), address_space(THREE_GB), "exit", 14,
     ["[ERROR]     cfg/settings.xml " + DEVICE, "[EMERGENCY] Error reading settings file cfg/settings.xml"]),
    ("settings archive is a named pipe", fifo(ARCHIVE), None, "exit", 14,
     ["[ERROR]     cfg/settings.xml is a named pipe, not a regular file: not read",
      "[EMERGENCY] Error reading settings file cfg/settings.xml"]),
    ("font cut to half", cut_to_half("fonts/FreeUniversal-Bold.ttf"), None, "exit", 14,
     [re.compile(r"^\[ERROR\]     Font \./fonts/FreeUniversal-Bold\.ttf .*damaged"),
      re.compile(r"^\[EMERGENCY\] FreeType .*problem!$")]),
    ("creature's head model empty", rewrite("models/grub_head.obj", lambda text: ""), None, "exit", 13,
     ["[ERROR]     Model file ./models/grub_head.obj has no faces: its meshes draw nothing",
      "[ERROR]     Character controller of ./models/grub_head.obj cannot be made: it has no faces",
      "[ERROR]     Problem with character controller"]),
    ("creature's head model missing", lambda game_dir: os.remove(os.path.join(game_dir, "models/grub_head.obj")),
     None, "exit", 13,
     ["[ERROR]     Cannot open model file ./models/grub_head.obj",
      "[ERROR]     Character controller of ./models/grub_head.obj cannot be made: it has no faces",
      "[ERROR]     Problem with character controller"]),
    ("meadow model cut to half", cut_to_half("models/meadow.obj"), None, "exit", 13,
     [re.compile(r"^\[ERROR\]     Model file \./models/meadow\.obj was not read whole: \d+ triangles from \d+ "
                 r"face lines, and it ends inside a line$"),
      "[ERROR]     Collision mesh ./models/meadow.obj cannot be made: its file was not read whole",
      "[ERROR]     Physics mesh not valid!"]),
    ("settings archive with its maps swapped", rewrite(ARCHIVE, swapped_maps), None, "exit", 14,
     ["[EMERGENCY] Error reading settings file cfg/settings.xml"]),
    ("level with Windows line ends", rewrite("scenes/level1.scene", crlf), None, "level", 0, None),
    ("level with a byte-order mark", rewrite("scenes/level1.scene", lambda text: "\ufeff" + text), None, "level",
     0, None),
    ("materials and meadow with Windows line ends and a byte-order mark",
     lambda game_dir: [rewrite(path, lambda text: "\ufeff" + crlf(text))(game_dir)
                       for path in ("models/level.mtl", "models/meadow.obj", "cfg/grumbit.cfg")],
     None, "level", 0, None),
    ("level with a character no token takes", rewrite("scenes/level1.scene", unmatched_in_level), None, "exit", 1,
     [re.compile(r"^\[ERROR\]     \./scenes/level1\.scene:\d+: unmatched character '\$'$"),
      "ERROR  unmatched '$'."]),
    ("picture that is no picture", change_bytes("images/cartoon.png", lambda content: b"not a picture\n"), None, "exit",
     14, ["[ERROR]     Image './images/cartoon.png' cannot be decoded: the file is damaged or not a picture of its "
          "format", "[EMERGENCY] Couldn't find image './images/cartoon.png'."]),
]


def archive_state(game_dir):
    """What the archive is: a link's target, or a file's bytes (a pipe as such)."""
    path = os.path.join(game_dir, ARCHIVE)
    if os.path.islink(path):
        return ("link", os.readlink(path))
    if not os.path.isfile(path):
        return ("other", os.stat(path).st_mode)
    return ("file", game_bytes(game_dir, ARCHIVE))


def leftovers(game_dir):
    """Files beside the archive that a save left behind (a temporary one)."""
    return sorted(name for name in os.listdir(os.path.join(game_dir, "cfg"))
                  if name.startswith("settings.xml") and name != "settings.xml")


def menu_shown(png):
    item = selected_item(png)
    return item is not None, "no menu item selected (%s)" % item


class HostileInput(unittest.TestCase):
    def line_found(self, lines, expected):
        return [i for i, line in enumerate(lines)
                if (expected.search(line) if isinstance(expected, re.Pattern) else line == expected)]

    def test_each_case_ends_with_its_lines_and_code_or_plays_on(self):
        for name, prepare, before_exec, action, code, expected in CASES:
            with self.subTest(name):
                with Game(prepare=prepare, before_exec=before_exec) as game:
                    before = archive_state(game.dir)
                    if action == "exit":
                        self.assertEqual(game.wait_exit(timeout=90), code)
                    else:
                        if action == "level":
                            choose_play(game, timeout=90)
                            game.wait_picture(counter_shown, name="level.png")
                        else:
                            game.wait_log("Menu ready", timeout=90)
                        self.assertEqual(game.terminate(timeout=STOP_WITHIN), code)
                    lines = game.stderr().splitlines()
                    if expected is None:
                        self.assertEqual([l for l in lines if l.startswith(("[ERROR]", "[EMERGENCY]"))], [])
                        self.assertFalse([l for l in lines if "unmatched" in l])
                    else:
                        places = []
                        for each in expected:
                            found = self.line_found(lines, each)
                            self.assertEqual(len(found), 1, "%r in:\n%s" % (each, "\n".join(lines[-20:])))
                            places += found
                        self.assertEqual(places, sorted(places), "the lines in their order")
                        self.assertEqual([l for l in lines[places[-1] + 1:] if l.startswith("[")], [],
                                         "the Part's own line comes last")
                    if code != 0:
                        self.assertEqual(archive_state(game.dir), before, "a refused or fatal start writes nothing")
                    self.assertEqual(leftovers(game.dir), [])

    def test_closed_standard_error_reaches_the_menu_and_ends_on_sigterm(self):
        with Game(before_exec=lambda: os.close(2)) as game:
            game.wait_window(logged=False)
            game.wait_picture(menu_shown, timeout=90, name="menu.png")
            asked = time.time_ns()
            self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)
            self.assertGreater(os.stat(game.path(ARCHIVE)).st_mtime_ns, asked, "the settings were saved")

    def test_log_pipe_whose_reader_goes_away_does_not_end_the_game(self):
        read_end, write_end = os.pipe()
        try:
            with Game(stderr=write_end) as game:
                os.close(write_end)
                write_end = None
                with os.fdopen(read_end, "rb") as log:
                    read_end = None
                    # As "| head" does, the reader goes once it has what it wanted: here the menu.
                    for line in log:
                        if b"Menu ready" in line:
                            break
                # The reader is gone: every later log line fails, and the game plays on.
                game.wait_window(logged=False)
                game.wait_picture(menu_shown, timeout=90, name="menu.png")
                game.key("Down")  # a user action, logged into the closed pipe
                game.wait_picture(lambda png: (selected_item(png) == "Help", "Help not selected"), name="help.png")
                self.assertTrue(game.running())
                asked = time.time_ns()
                self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)
                self.assertGreater(os.stat(game.path(ARCHIVE)).st_mtime_ns, asked, "the settings were saved")
        finally:
            for end in (read_end, write_end):
                if end is not None:
                    os.close(end)

    def test_screenshot_onto_a_full_disk_is_reported_and_leaves_no_partial_file(self):
        limit = 128 << 10  # the log and the archive stay below it, a menu picture (about 180 KB) does not

        def small_disk():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write beyond the limit fails as on a full disk
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        with Game(before_exec=small_disk) as game:
            game.wait_log("Menu ready", timeout=90)
            game.key("F12")
            line = game.wait_log("screenshot", timeout=30)
            self.assertRegex(line, r"^\[ERROR\]     Couldn't save the screenshot screenshots/grumbit-\S+\.png: "
                                   r"File too large$")
            self.assertNotIn("Screenshot saved", game.stderr())
            folder = game.path("screenshots")
            self.assertEqual(os.listdir(folder) if os.path.isdir(folder) else [], [], "the partial file is removed")
            self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)

    def test_settings_folder_removed_while_playing_is_made_again_at_the_end(self):
        with Game(args=["--width", "1000"]) as game:
            game.wait_log("Menu ready", timeout=90)
            for name in os.listdir(game.path("cfg")):
                os.remove(os.path.join(game.path("cfg"), name))
            os.rmdir(game.path("cfg"))
            self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)
            game.wait_log("Created the folder cfg again for the settings")
            self.assertNotIn("the previous file is kept", game.stderr())
            _, _, ints = parse_settings(game.read(ARCHIVE))
            self.assertEqual(ints["width"], 1000, "the settings of the run are saved")
            self.assertEqual(leftovers(game.dir), [])

    def test_link_planted_at_the_temporary_name_is_not_written_through(self):
        def plant(game_dir):
            with open(os.path.join(game_dir, "victim.txt"), "w") as stream:
                stream.write("not the game's\n")
            os.symlink("../victim.txt", os.path.join(game_dir, ARCHIVE + ".tmp"))

        with Game(args=["--width", "1000"], prepare=plant) as game:
            game.wait_log("Menu ready", timeout=90)
            self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)
            self.assertEqual(game.read("victim.txt"), "not the game's\n")
            self.assertEqual(os.readlink(game.path(ARCHIVE + ".tmp")), "../victim.txt")
            _, _, ints = parse_settings(game.read(ARCHIVE))
            self.assertEqual(ints["width"], 1000)
            self.assertEqual(leftovers(game.dir), ["settings.xml.tmp"], "only the planted link")

    def test_a_pause_with_a_key_held_moves_the_creature_by_one_short_step(self):
        stream = test_physics.Stream()
        try:
            with Game() as game:
                choose_play(game, timeout=90)
                game.wait_picture(counter_shown, name="level.png")
                stream.pump(2)
                game.key_down("w")
                stream.pump(1)
                walked = len(stream.frames_of(game.process.pid))
                game.process.send_signal(signal.SIGSTOP)
                time.sleep(5)
                game.process.send_signal(signal.SIGCONT)
                stream.pump(2)
                game.key_up("w")
                stream.pump(1)
                # From the walk before the pause on: the steps that placed the creature at the start are
                # no part of it.
                frames = [frame for frame in stream.frames_of(game.process.pid)[max(walked - 10, 0):]
                          if any(group == test_physics.CREATURE_GROUP for group, *_ in frame.values())]
                self.assertGreater(len(frames), 20, "the game streams its steps")
                # The creature's middle, from its capsules' group: the labels count the actors anew when a
                # meal on the way is eaten, in the very step a pause would make long.
                def middle(frame):
                    points = [p for group, *p in frame.values() if group == test_physics.CREATURE_GROUP]
                    return [sum(axis) / len(points) for axis in zip(*points)]
                places = [middle(frame) for frame in frames]
                jumps = [sum((a - b) ** 2 for a, b in zip(after, before)) ** 0.5
                         for before, after in zip(places, places[1:])]
                self.assertGreater(sum(jumps), 0.1, "the creature walked")
                self.assertLess(max(jumps), 0.25, "one step of at most 0.1 s, not the 5 s of the pause")
                self.assertEqual(game.terminate(timeout=STOP_WITHIN), 0)
        finally:
            stream.close()


if __name__ == "__main__":
    isolate_network()
    unittest.main()
