"""Route planning for the creature of a level: legs that respect the turning circle and keep clear of
everything the creature would bump into, from meal to meal, smallest first as growth allows, and
finally to the goal.

    planner = Planner(level)                       # a levelmap.LevelMap
    path = planner.choose(state, growth, alive, eaten)  # the next leg (a Path) from state = (x, y, direction)
    legs = planner.route()                         # the whole play-through, simulated: [(path, meals)]

Directions are angles in radians from +x, counter-clockwise (the game's heading 0 is +y, pi / 2
here). A path is a list of points 0.02 apart; the creature follows it with the forward key held and
the turn keys, so every bend is no tighter than PLAN_RADIUS, a little wider than the tightest circle
the creature can drive.
"""

import heapq
import math

from levelmap import GOAL_SIZE, MEALS_TO_WIN, TURN_RADIUS, Growth

PLAN_RADIUS = TURN_RADIUS * 1.25
STEP = 0.1                 # length of one search move
SAMPLE = 0.02              # spacing of the points of a path and of its collision checks
CELL = 0.05                # search grid: position
HEADINGS = 36              # search grid: direction
BODY_CLEARANCE = 0.09      # kept free around the capsule, beyond its radius
COMFORT = 0.3              # clearance below which a path costs more
MAX_EXPANSIONS = 30000


def angle_difference(a, b):
    """a - b folded into [-pi, pi)."""
    return (a - b + math.pi) % (2 * math.pi) - math.pi


class Path:
    """Points (x, y, direction) 0.02 apart from the start to where the target is touched."""

    def __init__(self, points, target, length):
        self.points, self.target, self.length = points, target, length


def arc_points(x, y, direction, curvature, length):
    """Points every SAMPLE along an arc (a line when the curvature is 0), without the start."""
    count = max(1, int(math.ceil(length / SAMPLE)))
    points = []
    for k in range(1, count + 1):
        s = length * k / count
        if curvature == 0:
            points.append((x + s * math.cos(direction), y + s * math.sin(direction), direction))
        else:
            d = direction + curvature * s
            points.append((x + (math.sin(d) - math.sin(direction)) / curvature,
                           y - (math.cos(d) - math.cos(direction)) / curvature, d))
    return points


def turn_then_straight(x, y, direction, tx, ty, radius):
    """The two ways of turning on a circle of the radius until facing (tx, ty) and then driving
    straight to it, as (length, points); a way is missing when the point lies inside its circle."""
    ways = []
    for side in (1, -1):  # 1 turns left (counter-clockwise)
        cx = x - side * radius * math.sin(direction)
        cy = y + side * radius * math.cos(direction)
        distance = math.hypot(tx - cx, ty - cy)
        if distance < radius:
            continue
        bearing = math.atan2(ty - cy, tx - cx)
        leave = bearing - side * math.acos(radius / distance)   # angle of the tangent point on the circle
        start = direction - side * math.pi / 2
        sweep = ((leave - start) * side) % (2 * math.pi)
        if sweep > 2 * math.pi - 1e-6:
            sweep = 0.0
        straight = math.sqrt(max(0.0, distance * distance - radius * radius))
        points = arc_points(x, y, direction, side / radius, sweep * radius) if sweep > 1e-6 else []
        ex, ey, ed = points[-1] if points else (x, y, direction)
        points += arc_points(ex, ey, ed, 0.0, straight)
        ways.append((sweep * radius + straight, points))
    return sorted(ways, key=lambda way: way[0])


class Planner:
    def __init__(self, level):
        self.level = level
        self.need = level.creature.radius + BODY_CLEARANCE
        self.radius = PLAN_RADIUS

    # --- what is in the way -----------------------------------------------------------------------

    def free(self, x, y, blocked, need):
        """True when the capsule at (x, y) keeps the distance need from the level and the blocked
        circles (x, y, radius): meals too big to eat, the goal while it cannot be touched."""
        if self.level.clearance(x, y) < need:
            return False
        for bx, by, radius in blocked:
            if abs(x - bx) < radius + need and abs(y - by) < radius + need \
                    and math.hypot(x - bx, y - by) < radius + need:
                return False
        return True

    def cost(self, points, blocked, start=None):
        """Length with a surcharge where the path runs close to something; None when it collides.
        Near a start that is itself closer than wanted to something, that closeness is allowed."""
        total = 0.0
        for x, y, _ in points:
            need = self.need
            if start is not None and math.hypot(x - start[0], y - start[1]) < 0.3:
                need = min(need, start[2])
            if not self.free(x, y, blocked, need):
                return None
            clearance = self.level.clearance(x, y)
            total += SAMPLE * (1.0 + 2.0 * max(0.0, COMFORT - clearance) / COMFORT)
        return total

    @staticmethod
    def reach(target, creature_radius):
        """How close the capsule's centre must come to a target's centre to touch it."""
        return target.radius * 0.7 + creature_radius

    # --- one leg ----------------------------------------------------------------------------------

    def leg(self, state, target, blocked):
        """The cheapest path from state to touching the target, or None."""
        reach = self.reach(target, self.level.creature.radius)
        return self._search(state, blocked, target,
                            lambda x, y, d: math.hypot(x - target.x, y - target.y) <= reach)

    def can_circle(self, x, y, d, blocked):
        """True when a whole circle of the planning radius, to the left or the right, is free."""
        for side in (1, -1):
            cx, cy = x - side * self.radius * math.sin(d), y + side * self.radius * math.cos(d)
            room = self.radius + self.need
            if self.level.clearance(cx, cy) >= room and all(
                    math.hypot(cx - bx, cy - by) - r >= room for bx, by, r in blocked):
                return True
        return False

    def escape(self, state, blocked):
        """A path from state to where the creature can drive a whole circle, or None: a leg must
        not end where it cannot turn round."""
        return self._search(state, blocked, None, lambda x, y, d: self.can_circle(x, y, d, blocked), limit=4000)

    def _search(self, state, blocked, target, arrived, limit=MAX_EXPANSIONS):
        """A search over short arcs and lines, with a turn-then-straight shot at the target from
        every node it expands; arrived(x, y) ends it."""
        x0, y0, d0 = state
        room = min([self.level.clearance(x0, y0)] + [math.hypot(x0 - bx, y0 - by) - r for bx, by, r in blocked])
        start_room = (x0, y0, max(0.0, room - 0.01))
        goal_x, goal_y = (target.x, target.y) if target else (x0, y0)
        heuristic = (lambda x, y: math.hypot(goal_x - x, goal_y - y)) if target else (lambda x, y: 0.0)
        start = (x0, y0, d0, None, [], 0.0)
        if arrived(x0, y0, d0):
            return Path([(x0, y0, d0)], target, 0.0)
        heap = [(heuristic(x0, y0), 0, start)]
        counter = 0
        seen = set()
        while heap and len(seen) < limit:
            _, _, node = heapq.heappop(heap)
            x, y, d, parent, points, g = node
            key = (round(x / CELL), round(y / CELL), round(d / (2 * math.pi / HEADINGS)) % HEADINGS)
            if key in seen:
                continue
            seen.add(key)
            if target is not None:
                for _, shot in turn_then_straight(x, y, d, goal_x, goal_y, self.radius):
                    shot = self._until(shot, arrived)
                    if shot is None:
                        continue
                    extra = self.cost(shot, blocked, start_room)
                    if extra is not None:
                        return self._finish(node, shot, target, g + extra)
            for curvature in (0.0, 1.0 / self.radius, -1.0 / self.radius):
                move = arc_points(x, y, d, curvature, STEP)
                extra = self.cost(move, blocked, start_room)
                if extra is None:
                    continue
                if target is None:
                    done = self._until(move, arrived)
                    if done is not None:
                        return self._finish(node, done, None, g + extra)
                nx, ny, nd = move[-1]
                ng = g + extra + (0.01 if curvature else 0.0)
                counter += 1
                heapq.heappush(heap, (ng + heuristic(nx, ny), counter, (nx, ny, nd, node, move, ng)))
        return None

    @staticmethod
    def _until(points, arrived):
        for index, (x, y, d) in enumerate(points):
            if arrived(x, y, d):
                return points[:index + 1]
        return None

    @staticmethod
    def _finish(node, shot, target, cost):
        pieces = [shot]
        while node is not None:
            pieces.append(node[4])
            node = node[3]
        points = [p for piece in reversed(pieces) for p in piece]
        return Path(points, target, cost)

    # --- the whole play-through -------------------------------------------------------------------

    def blocked_for(self, growth, alive, target):
        """Circles the creature must not touch now: meals it cannot eat yet and, until the last meal,
        the goal."""
        blocked = [(m.x, m.y, m.radius) for m in alive if m is not target and not growth.can_eat(m)]
        goal = self.level.goal
        if goal is not None and target is not goal:
            blocked.append((goal.x, goal.y, goal.radius))
        return blocked

    def choose(self, state, growth, alive, eaten_count, candidates=4):
        """The next target and the path to it: the goal after the last meal, otherwise the nearest
        meal that can be eaten now (the nearest few by a turn-and-straight estimate are searched),
        from where the creature can go on. From a tight spot it makes do with less room and the
        tightest turns before it gives up (None)."""
        path = self._choose(state, growth, alive, eaten_count, candidates, True)
        if path is not None:
            return path
        try:
            self.need, self.radius = self.level.creature.radius + BODY_CLEARANCE / 3, TURN_RADIUS * 1.05
            return self._choose(state, growth, alive, eaten_count, 2 * candidates, False)
        finally:
            self.need, self.radius = self.level.creature.radius + BODY_CLEARANCE, PLAN_RADIUS

    def _choose(self, state, growth, alive, eaten_count, candidates, onwards):
        x, y, d = state
        if eaten_count >= MEALS_TO_WIN:
            goal = self.level.goal
            return self.leg(state, goal, self.blocked_for(growth, alive, goal))
        edible = [m for m in alive if growth.can_eat(m)]

        def estimate(meal):
            ways = turn_then_straight(x, y, d, meal.x, meal.y, self.radius)
            return ways[0][0] if ways else math.inf

        best = None
        for meal in sorted(edible, key=estimate)[:candidates]:
            path = self.leg(state, meal, self.blocked_for(growth, alive, meal))
            if path is None or (best is not None and path.length >= best.length):
                continue
            rest = [m for m in alive if m is not meal]
            if not onwards or self.escape(path.points[-1], self.blocked_for(growth, rest, None)) is not None:
                best = path
        return best

    def touched(self, path, growth, alive, groups):
        """What driving the path eats, in order, as the eating rules would: meals the capsule comes
        close enough to (when they are smaller), eatable groups close enough in the plane."""
        radius = self.level.creature.radius
        eaten_meals, eaten_groups = [], []
        for x, y, _ in path.points:
            for meal in alive:
                if meal not in eaten_meals and growth.can_eat(meal) \
                        and math.hypot(x - meal.x, y - meal.y) <= self.reach(meal, radius):
                    eaten_meals.append(meal)
                    growth.eat_meal()
            for group in groups:
                if group not in eaten_groups and group.value <= growth.size \
                        and math.hypot(x - group.x, y - group.y) <= (growth.size + group.value) * 0.6:
                    eaten_groups.append(group)
                    growth.grow(group.value)
        return eaten_meals, eaten_groups

    def route(self, start=None):
        """The whole play-through from the creature's start (facing the game's heading 0):
        [(path, meals eaten on it)], ending with the path to the goal. Raises AssertionError with
        the spot when a leg cannot be planned."""
        creature = self.level.creature
        state = start or (creature.x, creature.y, math.pi / 2)
        growth = Growth()
        alive = list(self.level.meals)
        groups = list(self.level.groups)
        eaten = 0
        legs = []
        while True:
            path = self.choose(state, growth, alive, eaten)
            if path is None:
                raise AssertionError("no way on from (%.2f, %.2f) after %d meals at size %.3f; edible: %s"
                                     % (state[0], state[1], eaten, growth.size,
                                        [m for m in alive if growth.can_eat(m)]))
            if path.target.size == GOAL_SIZE:
                legs.append((path, []))
                return legs
            meals, eaten_groups = self.touched(path, growth, alive, groups)
            for meal in meals:
                alive.remove(meal)
            for group in eaten_groups:
                groups.remove(group)
            eaten += len(meals)
            legs.append((path, meals))
            state = path.points[-1]
