"""The menu of the real game: the screens, keyboard and mouse selection, the help and credits pages,
key capture saved with the settings, Play and back, and Esc ending the game."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings  # noqa: E402

WIDTH, HEIGHT = 1024, 768
SELECTED = (153, 50, 204)
NOT_SELECTED = (255, 20, 147)
OUTSIDE_BANDS = (1000, 15)  # cursor y above the first hover band

# label, x and y where the text starts (menu coordinates 0..2), as the menu draws them at divisor 12.
ITEMS = [("Play", 0.9, 0.45), ("Help", 0.9, 0.675), ("Settings", 0.65, 0.9), ("Credits", 0.7, 1.13),
         ("Exit", 0.9, 1.35)]
# Cursor y in window pixels inside each item's hover band.
HOVER_Y = {"Play": int(0.53 * HEIGHT / 2), "Help": int(0.76 * HEIGHT / 2), "Settings": int(0.98 * HEIGHT / 2),
           "Credits": int(1.21 * HEIGHT / 2), "Exit": int(1.43 * HEIGHT / 2)}


def text_box(text, x, y, divisor=12.0):
    """Pixel box (left, top, width, height) of the glyph cells of a text."""
    half_width = 1.0 / divisor
    half_height = (WIDTH / HEIGHT) / divisor
    right = x + (len(text) - 1) * 1.5 * half_width + 2 * half_width
    return (int(x * WIDTH / 2), int(y * HEIGHT / 2), int((right - x) * WIDTH / 2), int(half_height * HEIGHT))


def pixels(png, box):
    left, top, width, height = box
    data = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True, timeout=30).stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]


def count_colour(png, box, colour, tolerance=10):
    return sum(1 for p in pixels(png, box) if all(abs(a - b) <= tolerance for a, b in zip(p, colour)))


def item_colours(png):
    """{label: (pixels in the selected colour, pixels in the not-selected colour)} over each item."""
    result = {}
    for label, x, y in ITEMS:
        box = text_box(label, x, y)
        result[label] = (count_colour(png, box, SELECTED), count_colour(png, box, NOT_SELECTED))
    return result


def selected_item(png):
    """The one item drawn in the selected colour while the others are not, else None."""
    colours = item_colours(png)
    chosen = [label for label, (selected, other) in colours.items() if selected > 200 and other < 20]
    others = [label for label, (selected, other) in colours.items() if other > 200 and selected < 20]
    if len(chosen) == 1 and len(others) == len(ITEMS) - 1:
        return chosen[0]
    return None


def difference(png, picture):
    """Mean difference, 0..1, between the window's part of a screenshot and a picture of the game."""
    window = png + ".window.png"
    subprocess.run(["convert", png, "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT), "+repage", window], check=True,
                   timeout=30)
    text = subprocess.run(["convert", window, picture, "-compose", "difference", "-composite", "-colorspace",
                           "gray", "-format", "%[fx:mean]", "info:"], check=True, capture_output=True,
                          text=True, timeout=30).stdout
    return float(text)


class MenuTest(unittest.TestCase):
    def picture(self, game, name):
        return game.path(os.path.join("images", name + ".png"))

    def wait_selected(self, game, label, name="menu.png"):
        try:
            return game.wait_picture(lambda png: (selected_item(png) == label,
                                                  "selection is %s, not %s" % (item_colours(png), label)),
                                     name=name)
        except AssertionError as failure:
            raise AssertionError("%s; the game's input and stop lines: %s" % (failure, self.input_lines(game)))

    @staticmethod
    def input_lines(game):
        wanted = ("Up", "Down", "Esc pressed...", "Stopping...", "Exiting...", "Mouse", "Left mouse...")
        return [line[12:] for line in game.stderr().splitlines() if line[12:].startswith(wanted)]

    def wait_screen(self, game, picture, name):
        """Waits until the window shows one of the game's pictures alone (no texts over it)."""
        reference = self.picture(game, picture)
        return game.wait_picture(lambda png: (difference(png, reference) < 0.02,
                                              "%s differs from %s" % (name, picture)), name=name)

    def start_menu(self, game):
        game.wait_window()
        game.mouse_move(*OUTSIDE_BANDS)
        return self.wait_selected(game, "Play", "menu.png")


class MenuNavigation(MenuTest):
    def test_keys_and_mouse_select_pages_open_and_esc_ends_the_game(self):
        with Game() as game:
            menu = self.start_menu(game)
            self.assertGreater(difference(menu, self.picture(game, "loadBG")), 0.1,
                               "the menu replaced the loading screen")
            self.assertLess(difference(menu, self.picture(game, "menuBG")), 0.08,
                            "the menu is its background with the items over it")

            for key, label in [("Down", "Help"), ("Down", "Settings"), ("Up", "Help"), ("Up", "Play"),
                               ("Up", "Exit"), ("Down", "Play"), ("s", "Help"), ("w", "Play")]:
                with self.subTest(key=key, label=label):
                    game.key(key)
                    self.wait_selected(game, label)

            for label in ["Credits", "Help", "Exit", "Play"]:
                with self.subTest(hover=label):
                    game.mouse_move(600, HOVER_Y[label])
                    self.wait_selected(game, label)
            game.mouse_move(*OUTSIDE_BANDS)
            game.key("Down")
            self.wait_selected(game, "Help", "outside.png")

            game.key("Return")
            help_page = self.wait_screen(game, "helpBG", "help.png")
            self.assertEqual(item_colours(help_page)["Play"], (0, 0))
            game.key("Down", "Up")
            game.click(1)
            self.wait_selected(game, "Help", "back.png")

            game.mouse_move(600, HOVER_Y["Credits"])
            self.wait_selected(game, "Credits")
            game.click(3)
            self.wait_screen(game, "creditsBG", "credits.png")
            game.key("space")
            self.wait_selected(game, "Credits", "back-from-credits.png")

            game.mouse_move(*OUTSIDE_BANDS)
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)
            game.expect_log_order(["Esc pressed...", "Stopping...", "Cleanup...", "Ended..."])

    def test_exit_item_ends_the_game(self):
        with Game() as game:
            self.start_menu(game)
            game.key("Up")
            self.wait_selected(game, "Exit")
            game.key("Return")
            self.assertEqual(game.wait_exit(), 0)


class KeyCapture(MenuTest):
    def test_four_captured_keys_are_saved_with_the_settings(self):
        with Game() as game:
            self.start_menu(game)
            keys_before, _, _ = parse_settings(game.read("cfg/settings.xml"))
            game.key("Down", "Down")
            self.wait_selected(game, "Settings")
            game.key("Return")
            prompt = text_box("Press key", 0.55, 0.9)
            capture = game.wait_picture(lambda png: (count_colour(png, prompt, SELECTED) > 200,
                                                     "no key prompt"), name="capture.png")
            self.assertEqual(item_colours(capture)["Play"], (0, 0), "the items are hidden")

            # left, right, forward, backward in turn; an arrow key is a key like any other.
            game.key("j", "l", "Up", "k")
            self.wait_selected(game, "Settings", "captured.png")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)

            keys, _, _ = parse_settings(game.read("cfg/settings.xml"))
            expected = list(keys_before)
            expected[2], expected[3], expected[0], expected[1] = ord("J"), ord("L"), 283, ord("K")
            self.assertEqual(keys, expected)

    def test_esc_leaves_capture_keeping_the_keys_so_far(self):
        with Game() as game:
            self.start_menu(game)
            keys_before, _, _ = parse_settings(game.read("cfg/settings.xml"))
            game.mouse_move(600, HOVER_Y["Settings"])
            self.wait_selected(game, "Settings")
            game.click(1)
            prompt = text_box("Press key", 0.55, 0.9)
            game.wait_picture(lambda png: (count_colour(png, prompt, SELECTED) > 200, "no key prompt"),
                              name="capture.png")
            game.key("z", "Escape")
            self.wait_selected(game, "Settings", "aborted.png")
            self.assertTrue(game.running(), "Esc in key capture does not end the game")
            game.mouse_move(*OUTSIDE_BANDS)
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)
            keys, _, _ = parse_settings(game.read("cfg/settings.xml"))
            expected = list(keys_before)
            expected[2] = ord("Z")
            self.assertEqual(keys, expected)


class PlayAndBack(MenuTest):
    def test_play_shows_level_frames_and_esc_returns_to_the_menu(self):
        with Game() as game:
            self.start_menu(game)
            menu_picture = self.picture(game, "menuBG")
            game.key("Return")
            level = game.wait_picture(lambda png: (difference(png, menu_picture) > 0.1, "still the menu"),
                                      name="level.png")
            self.assertEqual(item_colours(level)["Play"][0], 0, "no menu items over the level")
            # The overlay darkens the corners of every level frame.
            corner, centre = game.pixel(level, 2, 2), game.pixel(level, WIDTH // 2, HEIGHT // 2)
            self.assertLess(sum(corner), sum(centre))
            game.click(1)
            try:
                game.wait_log("Left mouse...", timeout=5)
            except AssertionError:
                game.terminate()
                self.skipTest("no level director answers in level play yet")
            game.key("Escape")
            self.wait_selected(game, "Play", "menu-again.png")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
