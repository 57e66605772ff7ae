"""F12 in the real game: the menu and the level saved as PNGs of the window's size in screenshots/
under the working directory, each logged, two in the same second under distinct names."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402
import test_level  # noqa: E402  (its play step; imported as a module so its tests are not run here)
from test_level import WIDTH, HEIGHT, WINDOW_AREA, colours, measure  # noqa: E402

SAVED = re.compile(r"\[INFO\] +Screenshot saved to (screenshots/grumbit-\d{8}-\d{6}(?:-\d+)?\.png)$")


def size(png):
    text = subprocess.run(["identify", "-format", "%w %h", png], check=True, capture_output=True, text=True,
                          timeout=30).stdout
    return tuple(int(n) for n in text.split())


def mean_difference(first, second):
    """Mean difference, 0..1, between a saved frame and the window's part of a screen picture."""
    return float(subprocess.run(["convert", first, "(", second, "-crop", WINDOW_AREA, "+repage", ")",
                                 "-compose", "difference", "-composite", "-colorspace", "gray",
                                 "-format", "%[fx:mean]", "info:"],
                                check=True, capture_output=True, text=True, timeout=60).stdout)


class ScreenshotTest(unittest.TestCase):
    def saved(self, game, count):
        """Waits for count "Screenshot saved" lines; returns their paths."""
        deadline = time.monotonic() + 20
        while True:
            paths = [m.group(1) for m in map(SAVED.search, game.stderr().splitlines()) if m]
            if len(paths) >= count:
                return paths
            if time.monotonic() > deadline or not game.running():
                self.fail("%d of %d screenshots saved" % (len(paths), count))
            time.sleep(0.05)

    def check_picture(self, path):
        self.assertEqual(size(path), (WIDTH, HEIGHT), path)
        self.assertGreater(colours(path), 500, "%s is not blank" % path)

    def test_f12_saves_the_menu_and_the_level(self):
        with Game() as game:
            game.wait_window()
            game.wait_log("Menu ready", timeout=60)
            game.mouse_move(WIDTH // 2, 10)
            game.key("F12")
            [menu] = self.saved(game, 1)
            menu_path = game.path(menu)
            self.check_picture(menu_path)
            # The saved frame is the one on the screen: upright, colours in their places.
            screen = game.screenshot("screen.png")
            self.assertLess(mean_difference(menu_path, screen), 0.03)
            flipped = os.path.join(game.root, "flipped.png")
            subprocess.run(["convert", menu_path, "-flip", flipped], check=True, timeout=30)
            self.assertGreater(mean_difference(flipped, screen), 0.1, "the test tells upside down from upright")

            test_level.LevelPlay.play(self, game, "level.png")
            game.key("F12", "F12", delay_ms=30)  # within one second, most likely: the names still differ
            paths = self.saved(game, 3)
            self.assertEqual(len(set(paths)), 3, paths)
            for path in paths[1:]:
                self.check_picture(game.path(path))
            self.assertGreater(measure(game.path(paths[1]), "%[fx:mean]", operations=("-colorspace", "gray",
                                                                                    "-edge", "1")), 0.01,
                               "the level shows edges")
            self.assertEqual(sorted(os.listdir(game.path("screenshots"))), sorted(os.path.basename(p) for p in paths))
            self.assertEqual(game.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
