#!/usr/bin/env python3
"""Takes the pictures at the top of the README: builds the game, runs a copy of the staged game
directory under an Xvfb of its own and saves the game's own F12 screenshots of the menu, the level
(looking ahead after the first meal: the counter with its label, the growth meter, the glow on the meals
the creature can eat now and the pointer over the nearest) and the win screen as docs/menu.png,
docs/level.png and docs/win.png.

    ./scripts/readme-pictures.py
"""

import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
os.environ.setdefault("GRUMBIT_GAME_DIR", os.path.join(BUILD, "game"))
os.environ.setdefault("GRUMBIT_SOURCE_DIR", ROOT)

from harness import Game  # noqa: E402
from menu_screen import HOVER_Y, choose_play, selected_item  # noqa: E402
from test_level import LOOK_AHEAD, WIDTH, counter_shown, difference, wait_steady  # noqa: E402

SAVED = re.compile(r"Screenshot saved to (\S+\.png)$")


def build():
    if not os.path.isfile(os.path.join(BUILD, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD], check=True)


def screenshot(game, target):
    """Presses F12, waits for the game to save the frame and copies it to docs/target."""
    def saved():
        return [m.group(1) for m in map(SAVED.search, game.stderr().splitlines()) if m]
    before = len(saved())
    game.key("F12")
    deadline = time.monotonic() + 30
    while len(saved()) == before:
        if time.monotonic() > deadline:
            raise AssertionError("no screenshot saved for %s" % target)
        time.sleep(0.05)
    destination = os.path.join(ROOT, "docs", target)
    shutil.copyfile(game.path(saved()[-1]), destination)
    print("wrote", os.path.relpath(destination, ROOT))


def main():
    build()
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    with Game() as game:
        game.wait_window()
        game.wait_log("Menu ready", timeout=60)
        game.mouse_move(WIDTH // 2 - 90, HOVER_Y["Play"])  # the cursor mark beside "Play", not over it
        game.wait_picture(lambda png: (selected_item(png) == "Play", "Play not selected"))
        screenshot(game, "menu.png")

        choose_play(game)
        game.wait_picture(counter_shown)
        game.mouse_move(*LOOK_AHEAD)  # the cursor held low looks ahead over the creature
        # Straight ahead lies a blueberry: crawl until it is eaten, so the meter shows its first meal.
        game.key_down("w")
        try:
            game.wait_log("Eating", timeout=15)
        finally:
            game.key_up("w")
        level = wait_steady(game, "level.png")
        screenshot(game, "level.png")

        game.key("F7")
        game.wait_picture(lambda png: (difference(level, png) > 0.3, "no win screen"))
        screenshot(game, "win.png")
        if game.terminate() != 0:
            raise AssertionError("the game did not end cleanly:\n" + game.stderr()[-2000:])


if __name__ == "__main__":
    main()
