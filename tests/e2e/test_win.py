"""From the menu to the win screen: a creature facing a row of small meals with the goal at the
end. Enter starts the level, holding the forward key eats the row (30 meals or more, four growth
steps), touching the goal shows the win screen, which ignores the steering keys a player is still
pressing in its first second; any key after that ends the game with code 0 and the settings archive
as it was. The row holds two spare meals: on a loaded machine the frames grow long
and the creature's capsule may knock a meal out of the row."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings  # noqa: E402
from menu_screen import choose_play, item_colours  # noqa: E402

UPRIGHT = "(1,0,0,0),(0,0,-1,0),(0,1,0,0)"  # stands the creature's models up
MEALS = 32


def meal(y):
    return "tf([(0.05,0,0,0),(0,0.05,0,0),(0,0,0.05,0),(0,%.2f,0.01,1)], ecollision mesh(meal_donut))" % y


FIXTURE = """# A straight run along the meadow's middle, where it is flat.
(background.wav, background)
(eat.wav, eating)
(grow.wav, growing)
camera(perspective(60, 1.333, 0.01, 1000), [(1,0,0,0),(0,1,0,0),(0,0,1,0),(0,0,-3,1)], group {
  gcollision mesh(meadow),
  dlight([3,-4,9], [1,1,1,1], to [0,0,0], {(toon,toon), (shadowmapShader,shadowmapShader)}),
  %s,
  tf([(0.3,0,0,0),(0,0.3,0,0),(0,0,0.3,0),(0,1.65,0.01,1)], ecollision mesh(meal_goal)(2.0))
})
actor({
  tf([%s,(0,-2,0.105,1)], acollision mesh(grub_head)),
  tf([%s,(0,-2.075,0.075,1)], acollision mesh(grub_segment1))
})
skybox(mesh(sky))
""" % (",\n  ".join(meal(-1.85 + 0.1 * i) for i in range(MEALS)), UPRIGHT, UPRIGHT)


class WinTheLevel(unittest.TestCase):
    def test_thirty_meals_then_the_goal_shows_the_win_screen_and_any_key_ends(self):
        with Game(files={"scenes/level1.scene": FIXTURE}) as game:
            game.wait_window()
            before = game.read("cfg/settings.xml")
            choose_play(game)
            game.wait_picture(lambda png: (item_colours(png)["Play"][0] == 0, "still the menu"),
                              name="level.png")
            game.key_down("w")
            try:
                game.wait_log("Check eatable: 0.17 > 2.00", timeout=90)
            finally:
                game.key_up("w")
            # Still steering right after the goal was touched, well inside the screen's first second.
            touched = time.monotonic()
            while time.monotonic() - touched < 0.6:
                game.key("d", "a")
            log = game.stderr()
            meals = log.count("[INFO]      Eating\n")
            self.assertTrue(30 <= meals <= MEALS, "%d meals\n%s" % (meals, log[-3000:]))
            self.assertEqual(log.count("[INFO]      Grow by 1\n"), 4)
            game.expect_log_order(["Grow by 1"] * 4 + ["Check eatable: 0.17 > 2.00"])
            # The win picture is warm orange where the level shows its blue sky and green meadow.
            def warm_corner(png):
                r, g, b = game.pixel(png, 20, 20)
                return r > 200 and b < 140, "corner (20, 20) is %s" % ((r, g, b),)
            game.wait_picture(warm_corner, timeout=20, name="win.png")
            self.assertTrue(game.running(), "a steering key ended the game before the win screen was seen")
            self.assertNotIn("Stopping...", game.stderr())
            # In level play this key does nothing; once the win screen has been up for a second, it ends
            # the game. Pressed until then, so a slow machine is not mistaken for a game that never ends.
            deadline = time.monotonic() + 30
            while game.running() and time.monotonic() < deadline:
                game.key("x")
                time.sleep(0.2)
            self.assertEqual(game.wait_exit(30), 0)
            self.assertEqual(parse_settings(game.read("cfg/settings.xml")), parse_settings(before))


if __name__ == "__main__":
    unittest.main()
