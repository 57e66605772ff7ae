"""Two copies of the real game on one settings archive, as when a player starts the game twice: each
captures one key of its own, and the archive ends with both, whichever copy quits first."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings  # noqa: E402
from test_menu import MenuTest  # noqa: E402

# Key capture asks left, right, forward, backward in turn; Esc leaves it with the keys pressed so far.
LEFT, RIGHT = 2, 3


class TwoCopies(MenuTest):
    def capture(self, game, keys):
        """Opens Settings with the mouse and presses keys, then Esc; the copy stays in the menu."""
        self.open_key_capture(game)
        game.key(*keys, "Escape")
        self.wait_selected(game, "Settings", "captured.png")

    def test_both_copies_keep_the_key_each_captured(self):
        with tempfile.TemporaryDirectory() as shared:
            archive = os.path.join(shared, "settings.xml")
            with Game(args=["--settings", archive]) as first, Game(args=["--settings", archive]) as second:
                self.start_menu(first)
                self.start_menu(second)
                self.capture(first, ["z"])        # left becomes Z
                self.capture(second, ["a", "x"])  # left stays A, right becomes X
                self.assertEqual(first.terminate(), 0)
                with open(archive) as stream:
                    keys, _, _ = parse_settings(stream.read())
                self.assertEqual((chr(keys[LEFT]), keys[RIGHT]), ("Z", ord("D")))
                self.assertEqual(second.terminate(), 0)
                self.assertIn("were changed by another copy of the game", second.stderr())
            with open(archive) as stream:
                keys, _, ints = parse_settings(stream.read())
            self.assertEqual((chr(keys[LEFT]), chr(keys[RIGHT])), ("Z", "X"))
            self.assertEqual(keys[:2], [ord("W"), ord("S")])
            self.assertEqual((ints["width"], ints["height"]), (1024, 768))


if __name__ == "__main__":
    unittest.main()
