"""What the menu draws, for the scenarios that read it off a screenshot: where each item's text sits,
its colours, and which item is selected. Coordinates are for a 1024x768 window at the screen's corner.

    from menu_screen import HOVER_Y, selected_item
    game.mouse_move(600, HOVER_Y["Play"])
    game.wait_picture(lambda png: (selected_item(png) == "Play", "Play not selected"))
"""

import subprocess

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


def choose_play(game, timeout=60):
    """Waits for the menu to take input, puts the cursor on Play, waits until the menu shows Play
    selected and presses Enter once."""
    game.wait_log("Menu ready", timeout=timeout)
    game.mouse_move(WIDTH // 2, HOVER_Y["Play"])
    game.wait_picture(lambda png: (selected_item(png) == "Play", "Play is not selected: %s" % item_colours(png)),
                      name="play-selected.png")
    game.key("Return")
