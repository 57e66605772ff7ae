"""The menu of the real game: the screens, keyboard and mouse selection, the help and credits pages,
key capture saved with the settings, Play and back, and Esc ending the game."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, parse_settings  # noqa: E402
from menu_screen import (HOVER_Y, OUTSIDE_BANDS, SELECTED, count_colour, item_colours,  # noqa: E402
                         selected_item, text_box)

WIDTH, HEIGHT = 1024, 768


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
        game.wait_log("Menu ready", timeout=60)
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

            # A screenshot taken while the window is being redrawn may show the old frame above the new
            # one, so one whole frame of the capture screen is waited for: the prompt without the items.
            def capture_screen(png):
                items = item_colours(png)["Play"]
                return count_colour(png, prompt, SELECTED) > 200 and items == (0, 0), \
                    "no key prompt without the items (Play item pixels %s)" % (items,)
            game.wait_picture(capture_screen, name="capture.png")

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
            # The overlay darkens the corners of every level frame: the level opens looking ahead over the
            # meadow, with sky across the top, darker in the corner than in the middle.
            corner, top = game.pixel(level, 2, 2), game.pixel(level, WIDTH // 2, 40)
            self.assertLess(sum(corner), sum(top))
            game.click(1)
            game.wait_log("Left mouse...")
            game.key("Escape")
            self.wait_selected(game, "Play", "menu-again.png")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
