"""Level play in the real game: Play puts the cursor where the camera looks ahead and shows the shaded
meadow with its outlines and the eatables counter, F2 adds the frame rate, F3 draws wireframe, Esc goes
back to the menu and Play resumes the same level without loading it again."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402
from menu_screen import choose_play  # noqa: E402

WIDTH, HEIGHT = 1024, 768
# Where the texts sit: the eatables counter right of centre near the top, the frame rate above it.
COUNTER_AREA = "200x90+800+90"
FPS_AREA = "300x40+700+0"
# In the level the cursor's offset from the centre aims the camera, a hundredth of a unit per pixel;
# entering the level puts it 85 rows below the centre, where the starting creature looks ahead.
LOOK_AHEAD = (WIDTH // 2, HEIGHT // 2 + 85)
WINDOW_AREA = "%dx%d+0+0" % (WIDTH, HEIGHT)


def measure(png, expression, area=WINDOW_AREA, operations=()):
    """One number about an area ("WxH+X+Y") of a picture, after ImageMagick operations."""
    command = ["convert", png, "-crop", area, "+repage", *operations, "-format", expression, "info:"]
    return float(subprocess.run(command, check=True, capture_output=True, text=True, timeout=120).stdout)


def colours(png):
    return measure(png, "%k")


def edges(png):
    """Mean strength of the edges: a flat picture has none, outlines and shading give plenty."""
    return measure(png, "%[fx:mean]", operations=("-colorspace", "gray", "-edge", "1"))


def reddish(png, area):
    """Share of red text pixels in an area: strong red, little green and blue."""
    return measure(png, "%[fx:mean]", area, ("-fx", "(r>0.45 && g<0.25 && b<0.25 && r>2*g) ? 1 : 0"))


def difference(first, second, area=WINDOW_AREA):
    """Share of pixels of an area that differ clearly between two pictures."""
    width, height = (int(n) for n in area.split("+")[0].split("x"))
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%",
                             "(", first, "-crop", area, "+repage", ")",
                             "(", second, "-crop", area, "+repage", ")", "null:"],
                            capture_output=True, text=True, timeout=60)
    return float(result.stderr.split()[0]) / (width * height)


def wait_steady(game, name):
    """The first of two screenshots in a row that show the counter and barely differ."""
    previous = []

    def steady(png):
        kept = png + ".previous.png"
        settled = bool(previous) and difference(previous[0], png) < 0.005
        shutil.copyfile(png, kept)
        previous[:] = [kept]
        return settled and counter_shown(png)[0], "the level picture still changes"
    return game.wait_picture(steady, name=name)


def meadow(png):
    """Share of the window that is grass green: the meadow rather than the sky."""
    return measure(png, "%[fx:mean]", operations=("-fx", "(g>0.35 && g>1.3*r && g>1.3*b) ? 1 : 0"))


def counter_shown(png):
    share = reddish(png, COUNTER_AREA)
    return share > 0.03, "counter share %.4f" % share


class LevelPlay(unittest.TestCase):
    def play(self, game, name):
        """Chooses Play once the menu takes input (the cursor is high up, on Play), waits for the
        level's picture to settle and checks that the game aimed the camera ahead at the meadow."""
        choose_play(game)
        game.wait_picture(counter_shown, name=name)
        picture = wait_steady(game, name)
        self.assertEqual(game.mouse_position(), LOOK_AHEAD, "the cursor is placed to look ahead")
        self.assertGreater(meadow(picture), 0.4, "the first view shows the meadow, not the sky")
        return picture

    def test_play_toggles_and_resume(self):
        with Game() as game:
            game.wait_window()
            level = self.play(game, "level.png")
            self.assertGreater(colours(level), 1500, "the level is shaded, not flat")
            self.assertGreater(edges(level), 0.01, "the level shows edges")
            self.assertLess(reddish(level, FPS_AREA), 0.005, "no frame rate before F2")

            game.key("F2")
            game.wait_log("Show FPS")
            with_fps = game.wait_picture(lambda png: (reddish(png, FPS_AREA) > 0.01, "no frame rate"),
                                         name="fps.png")

            game.key("F3")
            game.wait_log("Wireframe")
            game.wait_picture(lambda png: (difference(with_fps, png) > 0.05, "no wireframe"), name="wire.png")
            game.key("F3")  # back to solid: the picture matches once the toggle messages have faded
            solid_again = game.wait_picture(lambda png: (difference(with_fps, png) < 0.05, "still wireframe"),
                                            name="solid.png")

            game.key("Escape")
            game.wait_log("Esc pressed...")
            game.wait_picture(lambda png: (difference(solid_again, png) > 0.3, "no menu"), name="menu.png")

            resumed = self.play(game, "resumed.png")
            self.assertLess(difference(solid_again, resumed), 0.05, "the same level state continues")
            self.assertEqual(game.stderr().count("Cam before:"), 1, "the level is loaded once")
            self.assertEqual(game.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
