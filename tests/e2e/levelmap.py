"""What a level holds, read from its scene file and OBJ models the way the game reads them: the
creature's capsule, the meals with their sizes, the eatable groups, the goal and the footprints of
everything the creature can bump into. Used by the autopilot and the layout checks of level1.

    level = LevelMap.load(game_dir)          # scenes/level1.scene and models/ of a game directory
    level.meals, level.groups, level.goal    # Meal(name, x, y, size), Group(x, y, value)
    level.clearance(x, y)                    # distance to the nearest footprint of an obstacle
    level.nearest_obstacle(x, y)             # (distance, "gcollision rock at (1.90, -0.60)")

World up is +z. Sizes follow the game: the larger of the body's x and y extents, taken from the
boxes of the model's material runs under the body's matrix, unless the scene gives one.
"""

import math
import os
import re

SPEED = 0.5                      # units a second while the forward key is held
TURN_RATE = math.radians(60.0)   # radians a second while a turn key is held
TURN_RADIUS = SPEED / TURN_RATE  # the tightest circle the creature can drive
GOAL_SIZE = 2.0
MEALS_TO_WIN = 30
START_SIZE = 0.1

KIND_CODES = {"gcollision": 0, "pcollision": 1, "ecollision": 2, "acollision": 3, "dcollision": 4, "icollision": 5}


# --- matrices: 16 floats, column by column, as the scene file writes them ----------------------

def identity():
    return [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


def multiply(a, b):
    return [sum(a[k * 4 + row] * b[col * 4 + k] for k in range(4)) for col in range(4) for row in range(4)]


def transform(m, p):
    x, y, z = p
    return (m[0] * x + m[4] * y + m[8] * z + m[12],
            m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14])


# --- the scene file ----------------------------------------------------------------------------

_TOKEN = re.compile(r"\s+|#[^\n]*|-?\d+\.\d*|-?\d+(?![A-Za-z0-9_-])|[A-Za-z0-9_-]+|[.,;:(){}\[\]]")
_COLLISIONS = set(KIND_CODES)


class Node:
    """A scene construct: kind is "collision", "mesh", "group" or "eatable"."""

    def __init__(self, kind, model=None, code=None, size=None, value=None, children=()):
        self.kind, self.model, self.code, self.size, self.value = kind, model, code, size, value
        self.children = list(children)
        self.local = identity()


class SceneReader:
    """A recursive-descent reader of the scene grammar that keeps what geometry needs."""

    def __init__(self, text, source):
        self.source = source
        self.tokens = []
        position = 0
        while position < len(text):
            match = _TOKEN.match(text, position)
            if not match:
                raise ValueError("%s: unmatched %r" % (source, text[position]))
            token = match.group(0)
            position = match.end()
            if not token[0].isspace() and token[0] != "#":
                self.tokens.append(token if token not in (";", ":") else ",")
        self.at = 0

    def peek(self, ahead=0):
        index = self.at + ahead
        return self.tokens[index] if index < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise ValueError("%s: expected %r, found %r" % (self.source, expected, token))
        self.at += 1
        return token

    def number(self):
        return float(self.take())

    def vector(self):
        closing = {"[": "]", "(": ")"}[self.take()]
        values = [self.number()]
        while self.peek() == ",":
            self.take()
            values.append(self.number())
        self.take(closing)
        return values + [1.0] if len(values) == 3 else values

    def matrix(self):
        if self.peek() == "perspective":
            self.take()
            self.take("(")
            for index in range(4):
                if index:
                    self.take(",")
                self.number()
            self.take(")")
            return identity()
        closing = {"[": "]", "(": ")"}[self.take()]
        columns = [self.vector()]
        while self.peek() == ",":
            self.take()
            columns.append(self.vector())
        self.take(closing)
        if len(columns) == 3:
            columns.append([0.0, 0.0, 0.0, 1.0])
        return [value for column in columns for value in column]

    def node_list(self):
        if self.peek() != "{":
            node = self.node()
            return [node] if node else []
        self.take("{")
        nodes = [self.node()]
        while self.peek() == ",":
            self.take()
            nodes.append(self.node())
        self.take("}")
        return [node for node in nodes if node]

    def content(self):
        if self.peek() == "group":
            self.take()
            return Node("group", children=self.node_list())
        if self.peek() == "{":
            return Node("group", children=self.node_list())
        return self.node()

    def mesh(self):
        if self.take() not in ("mesh", "m"):
            raise ValueError("%s: a mesh expected" % self.source)
        if self.peek() == "front":
            self.take()
        self.take("(")
        name = self.take()
        self.take(")")
        return name

    def shader_specs(self):
        if self.peek() == "{":
            self.take()
            self.shader_specs()
            while self.peek() == ",":
                self.take()
                self.shader_specs()
            self.take("}")
            return
        self.take("(")
        while self.take() != ")":
            pass

    def node(self):
        token = self.peek()
        if token in _COLLISIONS:
            self.take()
            model = self.mesh()
            size = None
            if token == "ecollision" and self.peek() == "(":
                self.take("(")
                size = self.number()
                self.take(")")
            return Node("collision", model, KIND_CODES[token], size)
        if token in ("mesh", "m"):
            return Node("mesh", self.mesh())
        if token in ("tf", "transform"):
            self.take()
            self.take("(")
            matrix = self.matrix()
            self.take(",")
            node = self.content()
            self.take(")")
            if node:
                node.local = matrix
            return node
        if token == "eatable":
            self.take()
            self.take("(")
            value = 1.0
            if self.peek(1) == ",":
                value = self.number()
                self.take(",")
            children = self.node_list()
            self.take(")")
            return Node("eatable", value=value, children=children)
        if token in ("dlight", "dirlight", "directionallight", "plight", "pointlight"):
            self.take()
            self.take("(")
            depth = 1
            while depth:
                depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(self.take(), 0)
            return None
        if token == "npc":
            for expected in ("npc", "(", None, ",", None, ")"):
                self.take(expected)
            return None
        raise ValueError("%s: unexpected %r" % (self.source, token))

    def scene(self):
        """(camera content, actor nodes)."""
        while self.peek() == "(":
            for expected in ("(", None, ".", None, ",", None, ")"):
                self.take(expected)
        if self.take() not in ("camera", "cam"):
            raise ValueError("%s: the camera statement is missing" % self.source)
        self.take("(")
        if self.peek() in ("[", "(", "perspective"):  # the projection and view matrices
            self.matrix()
            self.take(",")
            self.matrix()
            self.take(",")
        root = self.content()
        self.take(")")
        actor = []
        if self.peek() == "actor":
            self.take()
            self.take("(")
            actor = self.node_list()
            self.take(")")
        return root, actor


# --- OBJ models ----------------------------------------------------------------------------------

class Model:
    """Vertices, triangles and the boxes of the material runs of one OBJ file."""

    def __init__(self, path):
        self.vertices, self.triangles, self.part_boxes = [], [], []
        box = None
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                fields = line.split()
                if not fields:
                    continue
                if fields[0] == "v":
                    self.vertices.append(tuple(float(value) for value in fields[1:4]))
                elif fields[0] == "usemtl":
                    box = [[math.inf] * 3, [-math.inf] * 3]
                    self.part_boxes.append(box)
                elif fields[0] == "f" and box is not None:
                    corners = []
                    for corner in fields[1:]:
                        index = int(corner.split("/")[0])
                        corners.append(index - 1 if index > 0 else len(self.vertices) + index)
                    for index in corners:
                        for axis in range(3):
                            box[0][axis] = min(box[0][axis], self.vertices[index][axis])
                            box[1][axis] = max(box[1][axis], self.vertices[index][axis])
                    for k in range(2, len(corners)):
                        self.triangles.append((corners[0], corners[k - 1], corners[k]))

    def world_box(self, matrix):
        """The box around the eight corners of every part box, as the collision models take it."""
        low, high = [math.inf] * 3, [-math.inf] * 3
        for box in self.part_boxes:
            if box[0][0] == math.inf:
                continue
            for corner in range(8):
                point = transform(matrix, [box[(corner >> axis) & 1][axis] for axis in range(3)])
                for axis in range(3):
                    low[axis] = min(low[axis], point[axis])
                    high[axis] = max(high[axis], point[axis])
        return low, high


# --- plane geometry --------------------------------------------------------------------------------

def convex_hull(points):
    points = sorted(set(points))
    if len(points) <= 2:
        return points

    def half(sequence):
        chain = []
        for p in sequence:
            while len(chain) >= 2 and ((chain[-1][0] - chain[-2][0]) * (p[1] - chain[-2][1])
                                       - (chain[-1][1] - chain[-2][1]) * (p[0] - chain[-2][0])) <= 0:
                chain.pop()
            chain.append(p)
        return chain

    return half(points)[:-1] + half(reversed(points))[:-1]


def polygon_distance(polygon, x, y):
    """Distance from (x, y) to a convex polygon (counter-clockwise), 0 inside."""
    if len(polygon) == 1:
        return math.hypot(x - polygon[0][0], y - polygon[0][1])
    inside = len(polygon) >= 3
    best = math.inf
    for i, (ax, ay) in enumerate(polygon):
        bx, by = polygon[(i + 1) % len(polygon)]
        ex, ey = bx - ax, by - ay
        if ex * (y - ay) - ey * (x - ax) < 0:
            inside = False
        length2 = ex * ex + ey * ey
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / length2))
        best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
    return 0.0 if inside else best


# --- the level -----------------------------------------------------------------------------------------

class Meal:
    """An eatable body (or the goal): where it rests, its size for the eating rule, its half extent."""

    def __init__(self, name, x, y, size, radius):
        self.name, self.x, self.y, self.size, self.radius = name, x, y, size, radius

    def __repr__(self):
        return "%s at (%.2f, %.2f) size %.3f" % (self.name, self.x, self.y, self.size)


class Group:
    """An eatable group: eaten on coming close in the plane once the creature is as big as its value."""

    def __init__(self, x, y, value):
        self.x, self.y, self.value = x, y, value


class Creature:
    """The body's capsule and where it starts."""

    def __init__(self, x, y, z, radius, height):
        self.x, self.y, self.z, self.radius, self.height = x, y, z, radius, height


class Growth:
    """The creature's size as the eating rules grow it."""

    def __init__(self, size=START_SIZE, points=0.0):
        self.size, self.points = size, points

    def copy(self):
        return Growth(self.size, self.points)

    def grow(self, amount):
        self.points += amount * 0.3
        steps = int(self.points * 0.5)
        if steps >= 1:
            self.size *= steps * 0.15 + 1.0
            self.points = 0.0

    def eat_meal(self):
        self.grow(1.1)

    def can_eat(self, meal, margin=1e-4):
        return self.size > meal.size + margin


class Ground:
    """Heights of the ground body, looked up through a grid of its triangles."""

    CELL = 0.25

    def __init__(self, triangles):
        self.cells = {}
        for triangle in triangles:
            xs, ys = [p[0] for p in triangle], [p[1] for p in triangle]
            for i in range(math.floor(min(xs) / self.CELL), math.floor(max(xs) / self.CELL) + 1):
                for j in range(math.floor(min(ys) / self.CELL), math.floor(max(ys) / self.CELL) + 1):
                    self.cells.setdefault((i, j), []).append(triangle)

    def height(self, x, y):
        best = -math.inf
        for (ax, ay, az), (bx, by, bz), (cx, cy, cz) in self.cells.get(
                (math.floor(x / self.CELL), math.floor(y / self.CELL)), ()):
            d = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
            if abs(d) < 1e-12:
                continue
            u = ((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / d
            v = ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / d
            if u >= -1e-6 and v >= -1e-6 and u + v <= 1 + 1e-6:
                best = max(best, u * az + v * bz + (1 - u - v) * cz)
        return best if best > -math.inf else 0.0


class LevelMap:
    GRID = 0.02

    def __init__(self, scene_text, model_dir, source="level"):
        self.model_dir = model_dir
        self.models = {}
        root, actor = SceneReader(scene_text, source).scene()
        self.bodies = []   # (code, model name, given size, world matrix)
        self.groups = []
        self._collect(root, identity())
        self._read_creature(actor)
        self._read_ground()
        self._read_meals()
        self._read_obstacles()

    @classmethod
    def load(cls, game_dir, level="level1"):
        path = os.path.join(game_dir, "scenes", level + ".scene")
        with open(path, encoding="utf-8") as stream:
            return cls(stream.read(), os.path.join(game_dir, "models"), path)

    def model(self, name):
        if name not in self.models:
            self.models[name] = Model(os.path.join(self.model_dir, name + ".obj"))
        return self.models[name]

    def _collect(self, node, parent):
        world = multiply(parent, node.local)
        if node.kind == "collision":
            self.bodies.append((node.code, node.model, node.size, world))
        elif node.kind == "eatable":
            x, y, _ = transform(world, (0, 0, 0))
            self.groups.append(Group(x, y, node.value))
        elif node.kind == "group":
            for child in node.children:
                self._collect(child, world)

    def _read_creature(self, actor):
        head = actor[0]
        low, high = self.model(head.model).world_box(head.local)
        radius = max(high[0] - low[0], high[1] - low[1]) * 0.5
        x, y, z = transform(head.local, (0, 0, 0))
        self.creature = Creature(x, y, z, radius, high[2] - low[2])

    def _world_triangles(self, model, matrix):
        points = [transform(matrix, v) for v in self.model(model).vertices]
        return points, self.model(model).triangles

    def _read_ground(self):
        # The ground is the widest static body; the creature starts standing on it.
        statics = [b for b in self.bodies if b[0] == 0]
        def area(body):
            low, high = self.model(body[1]).world_box(body[3])
            return (high[0] - low[0]) * (high[1] - low[1])
        ground = max(statics, key=area)
        self.ground_body = ground
        points, triangles = self._world_triangles(ground[1], ground[3])
        self.ground = Ground([(points[a], points[b], points[c]) for a, b, c in triangles])
        start_ground = self.ground.height(self.creature.x, self.creature.y)
        # How high above the ground the capsule reaches, with a little room for slopes.
        self.band = self.creature.z + self.creature.height * 0.5 + self.creature.radius - start_ground + 0.03

    def _read_meals(self):
        self.meals, self.goal = [], None
        for index, (code, model, size, world) in enumerate(self.bodies):
            if code != 2:
                continue
            low, high = self.model(model).world_box(world)
            extent = max(high[0] - low[0], high[1] - low[1])
            meal = Meal("%s#%d" % (model, index), (low[0] + high[0]) / 2, (low[1] + high[1]) / 2,
                        size if size is not None else extent, extent / 2)
            if meal.size == GOAL_SIZE:
                self.goal = meal
            else:
                self.meals.append(meal)

    def _band_triangles(self, model, matrix):
        """The model's triangles cut to the creature's height band, projected to the ground plane
        (each as its corner points inside the band and where its edges leave it)."""
        points, triangles = self._world_triangles(model, matrix)
        above = [p[2] - self.ground.height(p[0], p[1]) - self.band for p in points]
        for triangle in triangles:
            outline = []
            for i in range(3):
                a, b = triangle[i], triangle[(i + 1) % 3]
                if above[a] <= 0:
                    outline.append(points[a][:2])
                if (above[a] <= 0) != (above[b] <= 0):
                    t = above[a] / (above[a] - above[b])
                    outline.append((points[a][0] + t * (points[b][0] - points[a][0]),
                                    points[a][1] + t * (points[b][1] - points[a][1])))
            if outline:
                yield outline

    def _read_obstacles(self):
        """Every level body the creature bumps into, static or loose, as cells of a grid. Meals and
        the goal are kept apart: they are obstacles only while they cannot be eaten or touched."""
        names = {0: "gcollision", 1: "pcollision", 4: "dcollision", 5: "icollision"}
        self.obstacles = []   # (name, movable)
        shapes = []           # (obstacle index, outline)
        for code, model, size, world in self.bodies:
            if code == 2 and size == GOAL_SIZE:
                reach = [math.hypot(p[0] - self.goal.x, p[1] - self.goal.y)
                         for outline in self._band_triangles(model, world) for p in outline]
                self.goal.radius = max(reach, default=self.goal.radius)
            if code not in names or (code, model, size, world) == self.ground_body:
                continue
            x, y, _ = transform(world, (0, 0, 0))
            self.obstacles.append(("%s %s at (%.2f, %.2f)" % (names[code], model, x, y), code in (1, 4)))
            for outline in self._band_triangles(model, world):
                shapes.append((len(self.obstacles) - 1, outline))
        xs = [p[0] for _, outline in shapes for p in outline]
        ys = [p[1] for _, outline in shapes for p in outline]
        self.origin = (min(xs) - 0.1, min(ys) - 0.1)
        self.columns = int((max(xs) + 0.1 - self.origin[0]) / self.GRID) + 2
        self.rows = int((max(ys) + 0.1 - self.origin[1]) / self.GRID) + 2
        self._rasterise(shapes)

    def _rasterise(self, shapes):
        """Marks the cells each outline covers, then spreads to every cell the nearest marked cell
        (two passes of a vector distance transform), so clearance and the nearest body are lookups."""
        columns, rows, grid = self.columns, self.rows, self.GRID
        nearest = [None] * (columns * rows)   # (i, j, obstacle) of the nearest marked cell
        for obstacle, outline in shapes:
            hull = convex_hull(outline)
            xs, ys = [p[0] for p in hull], [p[1] for p in hull]
            for j in range(int((min(ys) - self.origin[1]) / grid), int((max(ys) - self.origin[1]) / grid) + 2):
                for i in range(int((min(xs) - self.origin[0]) / grid), int((max(xs) - self.origin[0]) / grid) + 2):
                    x, y = self.origin[0] + i * grid, self.origin[1] + j * grid
                    if 0 <= i < columns and 0 <= j < rows and polygon_distance(hull, x, y) <= grid * 0.5:
                        nearest[j * columns + i] = (i, j, obstacle)

        def relax(index, i, j, neighbour):
            seed = nearest[neighbour]
            if seed is None:
                return
            mine = nearest[index]
            if mine is None or (seed[0] - i) ** 2 + (seed[1] - j) ** 2 < (mine[0] - i) ** 2 + (mine[1] - j) ** 2:
                nearest[index] = seed

        for j in range(rows):
            for i in range(columns):
                index = j * columns + i
                if i > 0:
                    relax(index, i, j, index - 1)
                if j > 0:
                    relax(index, i, j, index - columns)
                    if i > 0:
                        relax(index, i, j, index - columns - 1)
                    if i + 1 < columns:
                        relax(index, i, j, index - columns + 1)
            for i in range(columns - 2, -1, -1):
                relax(j * columns + i, i, j, j * columns + i + 1)
        for j in range(rows - 1, -1, -1):
            for i in range(columns - 1, -1, -1):
                index = j * columns + i
                if i + 1 < columns:
                    relax(index, i, j, index + 1)
                if j + 1 < rows:
                    relax(index, i, j, index + columns)
                    if i + 1 < columns:
                        relax(index, i, j, index + columns + 1)
                    if i > 0:
                        relax(index, i, j, index + columns - 1)
            for i in range(1, columns):
                relax(j * columns + i, i, j, j * columns + i - 1)
        self.nearest = nearest
        self.grid = [0.0 if seed is None else max(0.0, math.hypot(seed[0] - i, seed[1] - j) * grid - grid * 0.5)
                     for j in range(rows) for i in range(columns)
                     for seed in (nearest[j * columns + i],)]

    def _cell(self, x, y):
        i = int(round((x - self.origin[0]) / self.GRID))
        j = int(round((y - self.origin[1]) / self.GRID))
        if not (0 <= i < self.columns and 0 <= j < self.rows):
            return None
        return j * self.columns + i

    def clearance(self, x, y):
        """Distance from (x, y) to the nearest obstacle cell (0 off the map)."""
        cell = self._cell(x, y)
        return 0.0 if cell is None else self.grid[cell]

    def nearest_obstacle(self, x, y):
        """(distance, name) of the obstacle nearest to (x, y)."""
        cell = self._cell(x, y)
        if cell is None or self.nearest[cell] is None:
            return 0.0, "the edge of the map"
        return self.grid[cell], self.obstacles[self.nearest[cell][2]][0]
