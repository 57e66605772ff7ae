"""The shipped level1 can be played through, checked on its scene and models without running the
game: every meal lies clear of what the creature bumps into, nothing it cannot eat stands near the
start, and a route that keeps to the creature's turning circle eats 30 meals, smallest first as
growth allows, and reaches the goal."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from autopilot import Planner  # noqa: E402
from levelmap import GOAL_SIZE, MEALS_TO_WIN, START_SIZE, LevelMap  # noqa: E402

MEAL_CLEARANCE = 0.25   # from a meal's edge to the nearest obstacle's footprint
FREE_START = 1.0        # around the start: nothing the creature cannot eat yet


class Level1Layout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.level = LevelMap.load(os.environ["GRUMBIT_GAME_DIR"])

    def test_meals_lie_clear_of_obstacles(self):
        crowded = []
        for meal in self.level.meals:
            distance, name = self.level.nearest_obstacle(meal.x, meal.y)
            if distance - meal.radius < MEAL_CLEARANCE:
                crowded.append("%s: %.3f from %s" % (meal, distance - meal.radius, name))
        self.assertEqual(crowded, [])

    def test_the_start_is_free_of_what_the_creature_cannot_eat(self):
        creature = self.level.creature
        distance, name = self.level.nearest_obstacle(creature.x, creature.y)
        self.assertGreaterEqual(distance, FREE_START, name)
        too_big = [m for m in self.level.meals if m.size >= START_SIZE
                   and math.hypot(m.x - creature.x, m.y - creature.y) - m.radius < FREE_START]
        self.assertEqual(too_big, [])

    def test_the_creature_fits_under_the_caps_of_toadstools(self):
        # Only the stalk is in the way: right under the rim of the cap there is room for the capsule.
        toadstools = [(model, world) for _, model, _, world in self.level.bodies if model == "toadstool"]
        self.assertGreater(len(toadstools), 0)
        for model, world in toadstools:
            low, high = self.level.model(model).world_box(world)
            rim = max(high[0] - low[0], high[1] - low[1]) / 2
            x, y = (low[0] + high[0]) / 2, (low[1] + high[1]) / 2
            for dx, dy in ((rim, 0), (-rim, 0), (0, rim), (0, -rim)):
                self.assertGreater(self.level.clearance(x + dx, y + dy), self.level.creature.radius,
                                   "under the cap of the toadstool at (%.2f, %.2f)" % (x, y))

    def test_a_route_with_the_turning_circle_eats_thirty_meals_and_reaches_the_goal(self):
        legs = Planner(self.level).route()
        eaten = [meal for _, meals in legs for meal in meals]
        self.assertGreaterEqual(len(eaten), MEALS_TO_WIN)
        self.assertEqual(legs[-1][0].target.size, GOAL_SIZE)
        self.assertEqual(len(set(eaten)), len(eaten), "each meal is eaten once")


if __name__ == "__main__":
    unittest.main()
