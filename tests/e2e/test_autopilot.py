"""An autopilot plays the shipped level1 through in the real game: it reads the level's scene and
models (meals, sizes, obstacles), plans each leg with the creature's turning circle, drives with the
configured keys through xdotool while the cursor looks ahead, follows the creature on the physics
debugger stream, eats 30 meals, touches the goal, sees the win screen and ends the game with code 0.

The forward key held for 3 s of wall time with less than 0.02 of movement is a freeze and fails the
test, with the spot and what was near it."""

import math
import os
import re
import select
import shutil
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, isolate_network, key_name, owner_of, parse_settings  # noqa: E402
from levelmap import GOAL_SIZE, MEALS_TO_WIN, SPEED, TURN_RADIUS, TURN_RATE, Growth, LevelMap  # noqa: E402
from autopilot import Planner, angle_difference  # noqa: E402
from menu_screen import choose_play  # noqa: E402

WIDTH, HEIGHT = 1024, 768
LOOK_ROW = HEIGHT // 2 + round(85 * HEIGHT / 768)  # the cursor a little low: the camera looks ahead
DEBUGGER_PORT = 5425
PORT_WAIT = 180  # seconds
CREATURE_GROUP, MEAL_GROUP = "0", "3"   # collision groups as the stream writes them
FREEZE_SECONDS, FREEZE_DISTANCE = 3.0, 0.02
LOOKAHEAD = 0.3
STRAY = 0.25
PLAY_SECONDS = 540
# For looking at a run: GRUMBIT_AUTOPILOT_TRACE=FILE logs every steering decision,
# GRUMBIT_AUTOPILOT_SHOTS=FOLDER keeps a screenshot of the start of every few legs.
TRACE = open(os.environ["GRUMBIT_AUTOPILOT_TRACE"], "w") if os.environ.get("GRUMBIT_AUTOPILOT_TRACE") else None
SHOTS = os.environ.get("GRUMBIT_AUTOPILOT_SHOTS")


class Freeze(AssertionError):
    """The creature did not move although the forward key was held."""


class DebuggerStream:
    """The game's debugger connection: the latest step's creature parts and how many meal bodies
    (goal included) are still in the scene. Connections from other games are closed."""

    def __init__(self):
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        deadline = time.monotonic() + PORT_WAIT
        while True:  # without a network namespace of its own, another test may hold the port a while
            try:
                self.server.bind(("127.0.0.1", DEBUGGER_PORT))
                break
            except OSError as error:
                if time.monotonic() > deadline:
                    raise AssertionError("port %d stayed busy for %d s: %s" % (DEBUGGER_PORT, PORT_WAIT, error))
                time.sleep(0.2)
        self.server.listen(16)
        self.game = None
        self.client = None
        self.text = ""
        self.frame = []

    def pump(self, seconds):
        """Reads for up to seconds; returns the steps completed meanwhile as
        (wall time, creature parts [(x, y, z)], meal bodies)."""
        end = time.monotonic() + seconds
        done = []
        while not done:
            wait = max(0.0, end - time.monotonic())
            readable, _, _ = select.select([self.client] if self.client else [self.server], [], [], wait)
            if not readable:
                break
            if self.client is None:
                client, _ = self.server.accept()
                if self.game is not None and owner_of(client) == self.game.process.pid:
                    self.client = client
                else:
                    client.close()
                continue
            data = self.client.recv(1 << 20)
            if not data:
                raise AssertionError("the game closed the debugger connection")
            *lines, self.text = (self.text + data.decode(errors="replace")).split("\n")
            for line in lines:
                if line.startswith("actor0 ") and self.frame:
                    done.append(self._finish())
                self.frame.append(line)
        return done

    def _finish(self):
        parts, meals = [], 0
        for line in self.frame:
            fields = line.split()
            if len(fields) != 5:
                continue
            if fields[1] == CREATURE_GROUP:
                parts.append((float(fields[2]), float(fields[3]), float(fields[4])))
            elif fields[1] == MEAL_GROUP:
                meals += 1
        self.frame = []
        return time.monotonic(), parts, meals

    def close(self):
        if self.client:
            self.client.close()
        self.server.close()


class Keys:
    """The forward and turn keys as held, changed with one xdotool call per change."""

    def __init__(self, game, names):
        self.game, self.names = game, names
        self.down = set()

    def hold(self, *wanted):
        wanted = set(wanted)
        command = []
        for role in self.down - wanted:
            command += ["keyup", self.names[role]]
        for role in wanted - self.down:
            command += ["keydown", self.names[role]]
        if command:
            self.game.xdotool(*command)
        self.down = wanted


class Autopilot:
    """Drives the creature along planned legs. It acts once per simulation step: the step's
    position is the result of the frame before, and the keys it sets now are read by the frame
    after, so it steers from where the creature will be one frame on."""

    def __init__(self, game, level, stream, keys):
        self.game, self.level, self.stream, self.keys = game, level, stream, keys
        self.planner = Planner(level)
        self.alive = list(level.meals)
        self.groups = list(level.groups)
        self.misses = {}
        self.growth = Growth()
        self.eaten = 0
        self.log_at = 0
        self.meal_bodies = None
        self.position = None
        self.heading = math.pi / 2   # the game's heading 0 faces +y; measured once it moves
        self.turn_seen = 0           # the turn the last frame applied: 1 left, -1 right
        self.intervals = []
        self.last_step = None
        self.forward_since = None
        self.window = []             # (time, x, y) of the steps while the forward key is held
        self.won = False
        self.began = time.monotonic()
        self.report = []

    # --- what the game tells ------------------------------------------------------------------

    def read_log(self):
        """Eating and growth from the game's log, in the order they happened."""
        text = self.game.stderr()
        for line in text[self.log_at:].splitlines(keepends=True):
            if not line.endswith("\n"):
                break
            self.log_at += len(line)
            if line == "[INFO]      Eating\n":
                self.eaten += 1
                self.growth.eat_meal()
            elif line == "[INFO]      Collision\n" and self.groups and self.position:
                x, y = self.position
                group = min(self.groups, key=lambda g: math.hypot(g.x - x, g.y - y))
                self.groups.remove(group)
                self.growth.grow(group.value)
            elif re.match(r"\[DEBUG\] +Check eatable: [0-9.]+ > 2\.00$", line) and self.eaten >= MEALS_TO_WIN:
                self.won = True

    def wait_step(self, timeout=20.0):
        """Waits for the next simulation step and takes it in; False when none came."""
        deadline = time.monotonic() + timeout
        while True:
            steps = self.stream.pump(min(0.1, max(0.0, deadline - time.monotonic())))
            steps = [step for step in steps if step[1]]
            if steps:
                break
            self.read_log()
            if self.won:  # the win screen: the level no longer steps
                return False
            self._check_freeze(time.monotonic())
            if time.monotonic() >= deadline:
                return False
        for when, parts, meals in steps:
            self._take(when, parts, meals)
        self.read_log()
        self._check_freeze(steps[-1][0])
        return True

    def _take(self, when, parts, meals):
        x, y, _ = parts[0]
        if self.last_step is not None:
            self.intervals = (self.intervals + [when - self.last_step])[-15:]
        self.last_step = when
        if self.position is not None:
            px, py = self.position
            moved = math.hypot(x - px, y - py)
            if moved > 0.004 and "backward" in self.keys.down:
                self.heading = math.atan2(py - y, px - x)
            elif moved > 0.004:
                # The frame moved straight along its heading, then turned by the key it saw.
                self.heading = math.atan2(y - py, x - px) + self.turn_seen * moved / TURN_RADIUS
            elif self.turn_seen and "forward" in self.keys.down:
                self.heading += self.turn_seen * self.frame_time() * TURN_RATE
        self.turn_seen = (1 if "left" in self.keys.down else -1 if "right" in self.keys.down else 0) \
            if "forward" in self.keys.down else 0
        self.position = (x, y)
        if self.meal_bodies is not None and meals < self.meal_bodies:
            # The meals gone are the ones nearest the creature's head or tail.
            for _ in range(self.meal_bodies - meals):
                if self.alive:
                    meal = min(self.alive, key=lambda m: min(math.hypot(m.x - p[0], m.y - p[1]) for p in parts))
                    self.alive.remove(meal)
        self.meal_bodies = meals
        if "forward" in self.keys.down:
            self.window.append((when, x, y))

    def frame_time(self):
        return sorted(self.intervals)[len(self.intervals) // 2] if self.intervals else 0.05

    def _check_freeze(self, now):
        if "forward" not in self.keys.down:
            return
        if self.last_step is not None and now - self.last_step > 20:
            raise Freeze("the game made no simulation step for %.0f s" % (now - self.last_step))
        while len(self.window) > 1 and self.window[1][0] <= now - FREEZE_SECONDS:
            self.window.pop(0)
        # Held for the whole time, and the game stepped meanwhile (a frame longer than that on an
        # overloaded machine is not the creature freezing).
        if now - self.forward_since < FREEZE_SECONDS or len(self.window) < 4 \
                or self.window[0][0] > now - FREEZE_SECONDS + 0.5:
            return
        _, x0, y0 = self.window[0]
        moved = max(math.hypot(x - x0, y - y0) for _, x, y in self.window)
        if moved < FREEZE_DISTANCE:
            distance, name = self.level.nearest_obstacle(x0, y0)
            meals = sorted(self.alive, key=lambda m: math.hypot(m.x - x0, m.y - y0))[:2]
            raise Freeze("freeze at (%.3f, %.3f) heading %.0f degrees after %d meals at size %.3f: forward held "
                         "%.1f s, moved %.4f over %d steps; nearest obstacle %s (%.3f away); nearest meals %s"
                         % (x0, y0, math.degrees(self.heading) - 90, self.eaten, self.growth.size,
                            now - self.forward_since, moved, len(self.window), name, distance, meals))

    def press(self, *roles):
        roles = [role for role in roles if role]
        if "forward" in roles and "forward" not in self.keys.down:
            self.forward_since = time.monotonic()
            self.window = []
        self.keys.hold(*roles)

    # --- driving ---------------------------------------------------------------------------------

    def start(self):
        """Waits for the level's steps, lets the loose bodies settle, then drives straight a little
        to learn the heading."""
        deadline = time.monotonic() + 60
        while self.meal_bodies is None or time.monotonic() < self.began + 1.0:
            self.wait_step()
            if time.monotonic() > deadline:
                raise AssertionError("no creature on the debugger stream")
        x0, y0 = self.position
        self.press("forward")
        while math.hypot(self.position[0] - x0, self.position[1] - y0) < 0.04:
            self.wait_step()
        self.stop()

    def stop(self):
        """Lets go of the keys and waits until a step shows the creature standing."""
        self.press()
        for _ in range(3):
            self.wait_step()

    def predicted(self):
        """Where the creature will be once the frame now running has moved it."""
        x, y = self.position
        if "forward" not in self.keys.down:
            return x, y, self.heading
        step = SPEED * self.frame_time()
        x, y = x + step * math.cos(self.heading), y + step * math.sin(self.heading)
        return x, y, self.heading + self.turn_seen * step / TURN_RADIUS

    def drive_leg(self, path):
        """Follows the path until its target is eaten (or, for the goal, touched); False when the
        creature strayed and a new plan is needed."""
        target, points = path.target, path.points
        index = 0
        self.press("forward")
        while True:
            stepped = self.wait_step()
            if self.won if target.size == GOAL_SIZE else target not in self.alive:
                return True
            if not stepped:
                raise AssertionError("no simulation step for 20 s")
            x, y, heading = self.predicted()
            window = points[index:index + 60]
            index += min(range(len(window)), key=lambda k: (window[k][0] - x) ** 2 + (window[k][1] - y) ** 2)
            error = math.hypot(points[index][0] - x, points[index][1] - y)
            if error > STRAY:
                self.report.append("strayed %.2f from the path at (%.2f, %.2f)" % (error, x, y))
                return False
            if index >= len(points) - 1 and math.hypot(target.x - x, target.y - y) > 0.2:
                self.report.append("passed %s without eating it" % target)
                self.misses[target] = self.misses.get(target, 0) + 1
                return False
            ahead = index + int(LOOKAHEAD / 0.02)
            if ahead < len(points):
                lx, ly = points[ahead][:2]
            else:
                ex, ey, ed = points[-1]
                beyond = (ahead - len(points) + 1) * 0.02
                lx, ly = ex + beyond * math.cos(ed), ey + beyond * math.sin(ed)
            alpha = angle_difference(math.atan2(ly - y, lx - x), heading)
            bend = 2 * math.sin(alpha) / LOOKAHEAD
            # Turning bends the way at 1 / TURN_RADIUS, not turning not at all: take the nearer.
            turn = "left" if bend > 0.5 / TURN_RADIUS else "right" if bend < -0.5 / TURN_RADIUS else None
            if TRACE:
                TRACE.write("%.3f %.3f %.3f h %.1f a %.1f e %.3f i %d/%d %s\n" % (
                    time.monotonic() - self.began, x, y, math.degrees(heading), math.degrees(alpha), error,
                    index, len(points), turn))
            self.press("forward", turn)

    def play(self, seconds):
        deadline = self.began + seconds
        self.start()
        backs = 0
        while not self.won:
            if time.monotonic() > deadline:
                raise AssertionError("not won within %d s: %d meals eaten\n%s"
                                     % (seconds, self.eaten, "\n".join(self.report[-20:])))
            self.stop()
            candidates = [m for m in self.alive if self.misses.get(m, 0) < 2]
            state = (self.position[0], self.position[1], self.heading)
            path = self.planner.choose(state, self.growth, candidates, self.eaten)
            if path is None and backs < 5:
                backs += 1
                self.report.append("no way on from (%.2f, %.2f): backing up" % state[:2])
                self.back_up(0.15 * backs)
                continue
            if path is None:
                raise AssertionError("no way on from (%.2f, %.2f) heading %.0f after %d meals\n%s"
                                     % (state[0], state[1], math.degrees(self.heading) - 90, self.eaten,
                                        "\n".join(self.report[-20:])))
            self.report.append("%.1f s: %d eaten, to %s, %.2f long"
                               % (time.monotonic() - self.began, self.eaten, path.target, path.length))
            if SHOTS and len(self.report) % 4 == 1:
                shutil.copy(self.game.screenshot(), os.path.join(SHOTS, "leg%02d.png" % len(self.report)))
            if self.drive_leg(path):
                backs = 0
        self.press()

    def back_up(self, distance):
        """Drives backwards until the creature has moved the distance (or for 3 s)."""
        x0, y0 = self.position
        self.press("backward")
        deadline = time.monotonic() + 3
        while math.hypot(self.position[0] - x0, self.position[1] - y0) < distance and time.monotonic() < deadline:
            self.wait_step()
        self.stop()


class PlayLevel1(unittest.TestCase):
    def test_the_autopilot_eats_thirty_meals_touches_the_goal_and_wins(self):
        level = LevelMap.load(os.environ["GRUMBIT_GAME_DIR"])
        stream = DebuggerStream()
        try:
            with Game() as game:
                stream.game = game
                keys, _, _ = parse_settings(game.read("cfg/settings.xml"))
                names = {"forward": key_name(keys[0]), "backward": key_name(keys[1]), "left": key_name(keys[2]),
                         "right": key_name(keys[3])}
                game.wait_window()
                game.wait_log("Cam after: 0x", timeout=90)
                choose_play(game)
                game.mouse_move(WIDTH // 2, LOOK_ROW)
                pilot = Autopilot(game, level, stream, Keys(game, names))
                try:
                    pilot.play(PLAY_SECONDS)
                finally:
                    game.xdotool("keyup", *names.values(), check=False)
                    sys.stderr.write("autopilot: %d meals, %.1f s\n%s\n" % (
                        pilot.eaten, time.monotonic() - pilot.began, "\n".join(pilot.report)))
                self.assertGreaterEqual(pilot.eaten, MEALS_TO_WIN)

                def warm_corner(png):  # the win picture is warm orange where the level shows sky
                    r, g, b = game.pixel(png, 20, 20)
                    return r > 200 and b < 140, "corner (20, 20) is %s" % ((r, g, b),)
                game.wait_picture(warm_corner, timeout=30, name="win.png")
                deadline = time.monotonic() + 30
                while game.running() and time.monotonic() < deadline:
                    game.key("x")   # the win screen may ignore keys for a moment
                    try:
                        game.wait_exit(1.5)
                    except AssertionError:
                        pass
                self.assertEqual(game.wait_exit(10), 0)
        finally:
            stream.close()


if __name__ == "__main__":
    isolate_network()
    unittest.main()
