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

    def wait_options(self, game, name):
        """Waits for the second settings page with its first row selected: the arrow left of it."""
        arrow = text_box("<", 0.1, 0.45, divisor=14)
        return game.wait_picture(lambda png: (count_colour(png, arrow, SELECTED) > 100,
                                              "no second settings page"), name=name)

    def open_key_capture(self, game):
        """Picks Settings with the mouse and waits for the key prompt."""
        game.mouse_move(600, HOVER_Y["Settings"])
        self.wait_selected(game, "Settings")
        game.click(1)
        prompt = text_box("Press key", 0.55, 0.9)
        game.wait_picture(lambda png: (count_colour(png, prompt, SELECTED) > 200, "no key prompt"),
                          name="capture.png")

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

            # With the cursor resting on an item the keys still move the selection.
            game.mouse_move(600, HOVER_Y["Credits"])
            self.wait_selected(game, "Credits")
            game.key("Down")
            self.wait_selected(game, "Exit", "resting-down.png")
            game.key("Up", "Up")
            self.wait_selected(game, "Settings", "resting-up.png")

            for label in ["Help", "Credits", "Exit", "Play"]:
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

            # left, right, forward, backward in turn; an arrow key is a key like any other. The fourth
            # leads to the second settings page, Esc from there to the main menu.
            game.key("j", "l", "Up", "k")
            self.wait_options(game, "captured.png")
            game.key("Escape")
            self.wait_selected(game, "Settings", "back-to-menu.png")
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
            self.open_key_capture(game)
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


# The archive the game shipped and saved before it had the mouse and sound settings (at b792e58).
OLD_ARCHIVE = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\n<!DOCTYPE boost_serialization>\n'
    '<boost_serialization signature="serialization::archive" version="18">\n<keys>\n\t<count>9</count>\n'
    + "".join("\t<item>%d</item>\n" % code for code in (87, 83, 65, 68, 32, 289, 293, 69, 81))
    + "</keys>\n<count>0</count>\n<count>5</count>\n"
    + "".join("<key>%s</key>\n<value>%d</value>\n" % pair
              for pair in (("fullscreen", 0), ("height", 768), ("invert mouse", 0), ("show mouse", 1),
                           ("width", 1024)))
    + "</boost_serialization>\n\n")


class SecondSettingsPage(MenuTest):
    def open_options(self, game):
        """From the main menu through key capture, keeping the four keys, to the second page."""
        game.key("Down", "Down")
        self.wait_selected(game, "Settings")
        game.key("Return")
        game.wait_picture(lambda png: (selected_item(png) is None, "still the main menu"), name="capture.png")
        game.key("a", "d", "w", "s")
        return self.wait_options(game, "options.png")

    def test_old_archive_loads_and_the_new_settings_survive_a_restart(self):
        with Game(files={"cfg/settings.xml": OLD_ARCHIVE}) as game:
            self.start_menu(game)
            self.open_options(game)
            game.key("Left", "Down", "Left", "Left", "Left", "Down", "Left")
            game.wait_log("Effects 90%")
            game.expect_log_order(["Mouse 90%", "Music 90%", "Music 80%", "Music 70%", "Effects 90%"])
            game.key("Escape")
            self.wait_selected(game, "Settings", "back-to-menu.png")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)
            saved = game.read("cfg/settings.xml")
        keys, strings, ints = parse_settings(saved)
        old_keys, old_strings, old_ints = parse_settings(OLD_ARCHIVE)
        self.assertEqual((keys, strings), (old_keys, old_strings))
        self.assertEqual(ints, dict(old_ints, **{"mouse sensitivity": 90, "music volume": 70,
                                                 "effects volume": 90}))

        # The next start reads them back: one step up from each shows what it started from.
        with Game(files={"cfg/settings.xml": saved}) as game:
            self.start_menu(game)
            self.open_options(game)
            game.key("Right", "Down", "Right", "Down", "Right")
            game.wait_log("Effects 100%")
            game.expect_log_order(["Mouse 100%", "Music 80%", "Effects 100%"])
            game.key("Escape")
            self.wait_selected(game, "Settings", "back-again.png")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)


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
