"""Physics in the real game: level1 cooks its collision bodies, the loose bodies (crates, rocks,
meals) fall onto the meadow and come to rest, and SIGTERM still ends the game cleanly."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402

WIDTH, HEIGHT = 1024, 768
PLAY_ROW = int(0.53 / 2.0 * HEIGHT)  # inside the menu's "Play" band
LOOK_ROW = HEIGHT // 2 + 40          # the cursor's offset aims the camera: a little below looks ahead
WINDOW_AREA = "%dx%d+0+0" % (WIDTH, HEIGHT)


def difference(first, second):
    """Share of the window's pixels that differ clearly between two pictures."""
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%",
                             "(", first, "-crop", WINDOW_AREA, "+repage", ")",
                             "(", second, "-crop", WINDOW_AREA, "+repage", ")", "null:"],
                            capture_output=True, text=True, timeout=60)
    return float(result.stderr.split()[0]) / (WIDTH * HEIGHT)


class PhysicsInLevel(unittest.TestCase):
    def test_loose_bodies_settle_and_the_game_ends_cleanly(self):
        with Game() as game:
            game.wait_window()
            game.wait_log("Cam after: 0x", timeout=60)
            self.assertNotIn("[ERROR]", game.stderr(), "every collision model was built")
            time.sleep(1)
            game.mouse_move(WIDTH // 2, PLAY_ROW)
            time.sleep(0.3)
            game.key("Return")
            time.sleep(0.3)
            game.mouse_move(WIDTH // 2, LOOK_ROW)
            time.sleep(10)  # the loose bodies fall, roll and come to rest
            settled = game.screenshot("settled.png")
            time.sleep(2)
            later = game.screenshot("later.png")
            # Nothing moves any more: with no input the picture stays the same.
            self.assertLess(difference(settled, later), 0.002)
            # The crate near the start stands on the grass in front of the creature: its brown sides.
            brown = subprocess.run(["convert", later, "-crop", "200x200+612+480", "+repage", "-fx",
                                    "(r>0.35 && r<0.9 && g>0.2 && g<0.6 && b<0.35 && r>g*1.2) ? 1 : 0",
                                    "-format", "%[fx:mean]", "info:"],
                                   check=True, capture_output=True, text=True, timeout=60).stdout
            self.assertGreater(float(brown), 0.05, "the crate rests where it was dropped")
            self.assertEqual(game.terminate(), 0)
            game.expect_log_order(["Stopping...", "Cleanup...", "Ended..."])


if __name__ == "__main__":
    unittest.main()
