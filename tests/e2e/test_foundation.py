"""Start-up, window and shut-down of the real game: options, the window's size, the stop paths and
what the settings archive holds afterwards."""

import os
import re
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings, run_game  # noqa: E402

HELP_TEXT = (
    "Allowed Parameters:\n"
    "  --help                              Get this help message.\n"
    "  --configfile arg (=cfg/grumbit.cfg) Config file.\n"
    "  --settings arg                      Game settings.\n"
    "  --width arg                         Window width.\n"
    "  --height arg                        Window height.\n"
    "  --fullscreen arg                    Fullscreen.\n"
    "\n")

# The game thread's lines around a stop request, then the main thread's last one.
SHUTDOWN_ORDER = ["Initializing...", "Initializing game...", "Opengl 3.3 supported", "Exiting...",
                  "Stopping...", "Wait for cleanup...", "Do cleanup...", "Cleanup...", "Ended...",
                  "Cleanup settings manager"]


# What a first run writes: W S A D space, left Ctrl, Tab, E, Q, and the window, mouse and sound defaults.
DEFAULTS = ([87, 83, 65, 68, 32, 289, 293, 69, 81], {},
            {"effects volume": 100, "fullscreen": 0, "height": 768, "invert mouse": 0, "mouse sensitivity": 100,
             "music volume": 100, "show mouse": 1, "width": 1024})


class StartWithoutWindow(unittest.TestCase):
    def test_help_prints_the_options_and_returns_1(self):
        code, out, err = run_game(["--help"], remove=["cfg/grumbit.cfg"])
        self.assertEqual((code, out, err), (1, HELP_TEXT, ""))

    def test_version_prints_the_version_and_returns_0(self):
        code, out, err = run_game(["--version"], remove=["cfg/grumbit.cfg"])
        self.assertEqual((code, err), (0, ""))
        self.assertRegex(out, r"^Grumbit 3D [0-9]+\.[0-9]+(\.[0-9]+)?\n$")

    def test_start_up_errors_stop_with_code_14(self):
        rows = [
            ("no config file", [], {}, ["cfg/grumbit.cfg"],
             "[EMERGENCY] Error opening config file cfg/grumbit.cfg\n"),
            ("bad width", ["--width", "wide"], {}, [],
             "[ERROR]     Command line: the argument ('wide') for option '--width' is invalid\n"
             "[EMERGENCY] Error reading arguments\n"),
            ("bad config line", [], {"cfg/grumbit.cfg": "settings=cfg/settings.xml\nwidth=wide\n"}, [],
             "[ERROR]     cfg/grumbit.cfg: the argument ('wide') for option 'width' is invalid\n"
             "[EMERGENCY] Error reading config file\n"),
        ]
        for name, args, files, remove, message in rows:
            with self.subTest(name):
                code, out, err = run_game(args, files=files, remove=remove)
                self.assertEqual((code, out, err), (14, "", message))

    def test_unreadable_archive_stops_with_code_14(self):
        code, _, err = run_game([], files={"cfg/settings.xml": "<keys>broken"})
        self.assertEqual(code, 14)
        self.assertTrue(err.endswith("[EMERGENCY] Error reading settings file cfg/settings.xml\n"), err)


class RunningGame(unittest.TestCase):
    def test_window_keeps_its_size_and_sigterm_saves_the_command_line_width(self):
        files = {"cfg/grumbit.cfg": "settings=cfg/settings.xml\nwidth=640\nheight=600\n"}
        with Game(args=["--width", "800"], files=files) as game:
            game.wait_window()
            self.assertEqual(game.window_size(), (800, 600))
            # The menu fills the window up to its bottom-right corner and no further.
            shot = game.wait_picture(lambda png: (game.pixel(png, 799, 599) != (0, 0, 0), "no picture yet"))
            self.assertEqual(game.pixel(shot, 801, 601), (0, 0, 0), "the window is 800 x 600")

            game.resize(500, 400)
            self.assertEqual(game.wait_window_size(800, 600), (800, 600))

            self.assertEqual(game.terminate(), 0)
            game.expect_log_order(SHUTDOWN_ORDER)
            keys, _, ints = parse_settings(game.read("cfg/settings.xml"))
            self.assertEqual((ints["width"], ints["height"]), (800, 600))
            self.assertEqual(keys, DEFAULTS[0])

    def test_window_above_1024_pixels_a_side_opens_at_its_size(self):
        # Such a window is opened smaller and hidden while its context gives the size limits.
        with Game(args=["--width", "1200", "--height", "1000"]) as game:
            game.wait_window()
            self.assertEqual(game.window_size(), (1200, 1000))
            shot = game.wait_picture(lambda png: (game.pixel(png, 1199, 999) != (0, 0, 0), "no picture yet"))
            self.assertEqual(game.pixel(shot, 1201, 1001), (0, 0, 0), "the window is 1200 x 1000")

    def test_first_run_writes_the_default_archive_and_sigint_ends_it(self):
        with Game(remove=["cfg/settings.xml"]) as game:
            game.wait_window()
            self.assertEqual(game.window_size(), (1024, 768))
            game.wait_log("Initializing game...")
            game.process.send_signal(signal.SIGINT)
            self.assertEqual(game.wait_exit(), 0)
            game.expect_log_order(SHUTDOWN_ORDER)
            self.assertEqual(parse_settings(game.read("cfg/settings.xml")), DEFAULTS)

    def test_held_key_counts_once(self):
        # The X server repeats a held key; the game sees one press, as with GLFW 2.
        with Game() as game:
            game.wait_window()
            game.wait_log("Initializing game...")
            game.wait_picture(lambda png: (game.pixel(png, 5, 5) != (0, 0, 0), "no menu yet"))
            game.key_down("Down")
            time.sleep(1.5)
            game.key_up("Down")
            game.key("Up")
            game.wait_log(re.compile(r"^\[INFO\] +Up$"))
            self.assertEqual(game.terminate(), 0)
            lines = game.stderr().splitlines()
            self.assertEqual(lines.count("[INFO]      Down"), 1, "\n".join(lines))

    def test_close_button_ends_the_game_normally(self):
        with Game() as game:
            game.wait_window()
            game.wait_log("Initializing game...")
            game.close_window()
            self.assertEqual(game.wait_exit(), 0)
            game.expect_log_order(["Initializing game...", "Stopping...", "Wait for cleanup...",
                                   "Cleanup...", "Ended..."])
            self.assertNotIn("Exiting...", game.stderr())


if __name__ == "__main__":
    unittest.main()
