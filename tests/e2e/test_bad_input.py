"""Bad input and a failing display, in the real game: each case ends with its exit code and its exact
diagnostic line, and a fatal end leaves the settings archive byte for byte as it was (the command line's
values are not saved over it). Levels the grammar accepts but that hold little play on."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402
from menu_screen import choose_play  # noqa: E402
from test_level import counter_shown  # noqa: E402

ARCHIVE = "cfg/settings.xml"
HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\n<!DOCTYPE boost_serialization>\n'
        '<boost_serialization signature="serialization::archive" version="18">\n<keys>\n\t<count>9</count>\n'
        + "".join("\t<item>%d</item>\n" % code for code in (87, 83, 65, 68, 32, 289, 293, 69, 81))
        + "</keys>\n<count>0</count>\n")


def archive(count, ints, tail="</boost_serialization>\n"):
    """A settings archive whose int map announces count entries and holds ints."""
    return (HEAD + "<count>%s</count>\n" % count
            + "".join("<key>%s</key>\n<value>%s</value>\n" % pair for pair in ints) + tail)


WINDOW = [("fullscreen", 0), ("height", 768), ("invert mouse", 0), ("show mouse", 1)]
NESTED = ("camera(" + "tf([(1,0,0),(0,1,0),(0,0,1)], " * 300 + "mesh(meadow)" + ")" * 300 + ")\n")
WITH_MISSING_MODEL = "group {\n  mesh(nothere), tf([(1,0,0),(0,1,0),(0,0,1)], mesh front(nothere)),"

OPEN_FAILED = "[EMERGENCY] Couldn't open window"
READ_FAILED = "[EMERGENCY] Error reading settings file cfg/settings.xml"

# name, command line, files written over the game copy, environment, whether the level is played (then
# the game is stopped with SIGTERM), exit code, the exact line that must appear once, or a list of such
# lines in their order (None: no ERROR or EMERGENCY line at all).
CASES = [
    ("width beyond what OpenGL takes", ["--width", "2147483647"], {}, {}, False, 14, OPEN_FAILED),
    ("40000 x 40000", ["--width", "40000", "--height", "40000"], {}, {}, False, 14, OPEN_FAILED),
    ("width 0", ["--width", "0"], {}, {}, False, 14, OPEN_FAILED),
    ("archive width 2147483647", [], {ARCHIVE: archive(5, WINDOW + [("width", 2147483647)])}, {}, False, 14,
     OPEN_FAILED),
    ("archive width -100", [], {ARCHIVE: archive(5, WINDOW + [("width", -100)])}, {}, False, 14, OPEN_FAILED),
    ("no OpenGL 3.0", [], {}, {"MESA_GL_VERSION_OVERRIDE": "2.1"}, False, 14,
     "[EMERGENCY] Now we have an opengl problem!"),
    ("no X display", [], {}, {"DISPLAY": ":99999"}, False, 14,
     ["[ERROR]     GLFW error 0x00010008: X11: Failed to open display :99999",
      "[EMERGENCY] GLFW couldn't be initialized"]),
    ("negative count", ["--width", "800"], {ARCHIVE: archive(-1, WINDOW + [("width", 1024)])}, {}, False, 14,
     READ_FAILED),
    ("count above the entries", [], {ARCHIVE: archive(7, WINDOW + [("width", 1024)])}, {}, False, 14,
     READ_FAILED),
    ("count below the entries", [], {ARCHIVE: archive(2, WINDOW + [("width", 1024)])}, {}, False, 14,
     READ_FAILED),
    ("archive without its closing tag", [], {ARCHIVE: archive(5, WINDOW + [("width", 1024)], tail="")}, {},
     False, 14, READ_FAILED),
    ("config path is a directory", ["--configfile", "cfg", "--width", "800"], {}, {}, False, 14,
     "[EMERGENCY] Error opening config file cfg"),
    ("nesting beyond the limit", [], {"scenes/level1.scene": NESTED}, {}, False, 14,
     "[ERROR]     ./scenes/level1.scene:1: nodes nested deeper than the limit of 256 levels"),
    ("camera holding only an npc", [], {"scenes/level1.scene": "camera(npc(bob, walker))\n"}, {}, True, 0,
     None),
    ("mesh of a missing model", [], {"scenes/level1.scene": None}, {}, True, 0,
     "[ERROR]     Cannot open model file ./models/nothere.obj"),
    ("OpenGL 3.0 only", [], {}, {"MESA_GL_VERSION_OVERRIDE": "3.0"}, True, 0,
     "[INFO]      Opengl 3.0 supported, not sure if it works"),
]


def archive_bytes(game):
    with open(game.path(ARCHIVE), "rb") as stream:
        return stream.read()


def level_with_missing_model():
    with open(os.path.join(os.environ["GRUMBIT_SOURCE_DIR"], "data", "scenes", "level1.scene")) as stream:
        level = stream.read()
    assert "group {" in level
    return level.replace("group {", WITH_MISSING_MODEL, 1)


class BadInput(unittest.TestCase):
    def test_each_bad_input_ends_with_its_code_and_line_and_keeps_the_archive(self):
        for name, args, files, env, play, code, line in CASES:
            with self.subTest(name):
                files = {path: text if text is not None else level_with_missing_model()
                         for path, text in files.items()}
                with Game(args=args, files=files, env=env) as game:
                    before = archive_bytes(game)
                    if play:
                        choose_play(game, timeout=90)
                        game.wait_picture(counter_shown, name="level.png")
                        self.assertEqual(game.terminate(), code)
                    else:
                        self.assertEqual(game.wait_exit(timeout=90), code)
                    lines = game.stderr().splitlines()
                    if line is None:
                        self.assertEqual([seen for seen in lines if seen.startswith(("[ERROR]", "[EMERGENCY]"))],
                                         [])
                    else:
                        expected = [line] if isinstance(line, str) else line
                        for each in expected:
                            self.assertEqual(lines.count(each), 1, "\n".join(lines[-15:]))
                        self.assertEqual(sorted(expected, key=lines.index), expected)
                    if code != 0:
                        self.assertTrue(lines[-1].startswith("[EMERGENCY] "), lines[-1])
                        self.assertEqual(archive_bytes(game), before,
                                         "a fatal end writes nothing")
                    self.assertEqual([name for name in os.listdir(game.path("cfg"))
                                      if name.startswith("settings.xml.")], [], "no temporary archive left")
                    if name == "nesting beyond the limit":
                        self.assertIn("Syntax error", lines)


class DisplayFailure(unittest.TestCase):
    """An X error or a lost X connection ends the game with code 14 and saves nothing, so the command
    line's width does not reach the archive."""

    def run_until(self, xdotool_command, pattern):
        with Game(args=["--width", "800"]) as game:
            before = archive_bytes(game)
            window = game.wait_window()
            game.wait_log("Menu ready", timeout=90)
            game.xdotool(xdotool_command, window)
            self.assertEqual(game.wait_exit(timeout=30), 14)
            last = game.stderr().splitlines()[-1]
            self.assertRegex(last, pattern)
            self.assertEqual(archive_bytes(game), before)

    def test_window_destroyed_by_another_client(self):
        self.run_until("windowclose", re.compile(r"^\[EMERGENCY\] X error Bad\w+ \(.+\) in request X_\w+$"))

    def test_connection_closed_by_the_server(self):
        self.run_until("windowkill", re.compile(r"^\[EMERGENCY\] Lost the connection to the X display :\d+$"))


if __name__ == "__main__":
    unittest.main()
