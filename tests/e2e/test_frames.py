"""What the function keys leave on screen, in the real game: F3 on and off again gives back the same
filled shadows, F9 (transparency off) keeps the level bright with its texts, and after F1 and a burst
of messages no message line touches the top edge or another line."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402
from menu_screen import choose_play  # noqa: E402
from test_level import HEIGHT, WIDTH, counter_shown, difference, measure, wait_steady  # noqa: E402

# Below the horizon of the view ahead: the ground with the shadows, none of the moving sky.
GROUND_AREA = "%dx%d+0+%d" % (WIDTH, HEIGHT - 300, 300)
# The message column: the longest help line is about 370 pixels wide at this size.
COLUMN_AREA = "420x400+0+0"
HELP_LINES = 7


def start_level(game, look_row=None):
    """Plays the level, with the camera ahead as the game aims it unless look_row moves the cursor."""
    choose_play(game, timeout=90)
    game.wait_picture(counter_shown, name="level.png")
    if look_row is not None:
        game.mouse_move(WIDTH // 2, look_row)
    return wait_steady(game, "steady.png")


def brightness(png):
    return measure(png, "%[fx:mean]", operations=("-colorspace", "gray"))


def column_rows(png):
    """For each row of the message column: (whether it holds white text pixels, whether blue ones)."""
    width, height = (int(n) for n in COLUMN_AREA.split("+")[0].split("x"))
    data = subprocess.run(["convert", png, "-crop", COLUMN_AREA, "+repage", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True, timeout=60).stdout
    rows = []
    for y in range(height):
        row = data[3 * width * y:3 * width * (y + 1)]
        pixels = list(zip(row[0::3], row[1::3], row[2::3]))
        # The help lines are white over the green ground, greyer in the corner the overlay darkens.
        rows.append((any(min(p) > 140 for p in pixels),
                     any(b > 191 and r < 77 and g < 77 for r, g, b in pixels)))  # "VBO: on/off"
    return rows


def bands(rows, gap=3):
    """(first, last) row of each run of rows with text; runs closer than gap rows are one line (a row
    through the middle of the glyphs may miss the colour test)."""
    found = []
    for index, inked in enumerate(rows):
        if not inked:
            continue
        if found and index - found[-1][1] <= gap:
            found[-1] = (found[-1][0], index)
        else:
            found.append((index, index))
    return found




class Frames(unittest.TestCase):
    def test_f3_twice_gives_back_the_filled_shadows(self):
        with Game() as game:
            before = start_level(game)
            game.key("F3")
            game.wait_picture(lambda png: (difference(before, png, GROUND_AREA) > 0.05, "no wireframe"),
                              name="wire.png")
            game.key("F3")
            game.wait_log("Wireframe", timeout=5)
            after = game.wait_picture(
                lambda png: (difference(before, png, GROUND_AREA) < 0.01,
                             "ground differs by %.4f" % difference(before, png, GROUND_AREA)),
                name="after.png")
            self.assertLess(difference(before, after, GROUND_AREA), 0.01)
            self.assertEqual(game.terminate(), 0)

    def test_f9_keeps_the_level_bright_and_its_texts(self):
        with Game() as game:
            before = start_level(game)
            game.key("F9")
            game.wait_log("Transparency")
            opaque = game.wait_picture(lambda png: (difference(before, png) > 0.01, "F9 changed nothing"),
                                       name="opaque.png")
            self.assertGreater(brightness(opaque), 0.8 * brightness(before))
            self.assertTrue(counter_shown(opaque)[0], "the eatables counter still reads")
            self.assertEqual(game.terminate(), 0)

    def test_messages_stay_apart_and_inside_the_window(self):
        with Game() as game:
            start_level(game, HEIGHT - 1)  # looking down at the green ground
            game.key(*["F6"] * 8, "F1", delay_ms=80)
            game.wait_log("Help")

            # Once the "VBO" lines have gone, the help lines have moved up into their place.
            def help_lines_only(png):
                rows = column_rows(png)
                white, blue = bands([w for w, _ in rows]), bands([b for _, b in rows])
                return bool(white) and not blue, "help lines %s, VBO lines %s" % (white, blue)
            picture = game.wait_picture(help_lines_only, timeout=10, name="help.png")
            rows = [white for white, _ in column_rows(picture)]
            found = bands(rows)
            cell = int(WIDTH / 50)  # a glyph cell is 2 / 50 of the width, in square pixels
            self.assertFalse(rows[0] or rows[1], "text touches the top edge: %s" % found)
            self.assertEqual(len(found), HELP_LINES, "help lines merged or gone: %s" % found)
            # Play cleared the texts; the column starts at the top again, not a cell lower.
            self.assertLess(found[0][0], cell, "the first line starts below the top line: %s" % found)
            heights = [last - first + 1 for first, last in found]
            self.assertLessEqual(max(heights), cell, "a line taller than a cell: %s" % found)
            self.assertLessEqual(max(heights) - min(heights), 3, "a line cut off: %s" % found)
            self.assertEqual(game.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
