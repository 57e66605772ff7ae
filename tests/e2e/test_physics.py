"""Physics in the real game: level1 cooks its collision bodies, the loose bodies (crates, rocks,
meals) fall onto the meadow and come to rest inside the field, the creature stands on the ground,
and SIGTERM still ends the game cleanly. Positions come from the physics layer's debugger stream on
port 5425: one line per actor and simulation step ("label group x y z")."""

import os
import select
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game, isolate_network, owner_of  # noqa: E402
from menu_screen import choose_play  # noqa: E402

DEBUGGER_PORT = 5425
PORT_WAIT = 180     # seconds
CREATURE_GROUP = 0  # the capsules of the head and the segments
FIELD = 3.37        # the invisible field walls stand at +-3.37, against the fences


class Stream:
    """The debugger connections, read into frames {label: (group, x, y, z)} per process."""

    def __init__(self):
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        # Another game test on the machine may be listening on the port for a while: wait for it.
        deadline = time.time() + PORT_WAIT
        while True:
            try:
                self.server.bind(("127.0.0.1", DEBUGGER_PORT))
                break
            except OSError as error:
                if time.time() > deadline:
                    raise AssertionError("port %d stayed busy for %d s: %s" % (DEBUGGER_PORT, PORT_WAIT, error))
                time.sleep(0.2)
        self.server.listen(64)
        self.server.setblocking(False)
        self.clients = {}

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            readable, _, _ = select.select([self.server, *self.clients], [], [], 0.05)
            for ready in readable:
                if ready is self.server:
                    client, _ = self.server.accept()
                    self.clients[client] = {"text": "", "frames": [], "frame": {}, "pid": owner_of(client)}
                    continue
                data = ready.recv(1 << 20)
                if not data:
                    continue
                state = self.clients[ready]
                state["text"] += data.decode(errors="replace")
                *lines, state["text"] = state["text"].split("\n")
                for line in lines:
                    fields = line.split()
                    if len(fields) != 5:
                        continue
                    label, group, x, y, z = fields
                    if label in state["frame"]:  # a label seen again starts the next step
                        state["frames"].append(state["frame"])
                        state["frame"] = {}
                    state["frame"][label] = (int(group), float(x), float(y), float(z))

    def frames_of(self, pid):
        return [frame for state in self.clients.values() if state["pid"] == pid for frame in state["frames"]]

    def close(self):
        for client in self.clients:
            client.close()
        self.server.close()


class PhysicsInLevel(unittest.TestCase):
    @staticmethod
    def moving(frames):
        """Bodies (not the creature) that moved more than 2 mm over the last 20 steps."""
        if len(frames) < 20:
            return ["not enough steps"]
        first, last = frames[-20], frames[-1]
        result = []
        for label, (group, x1, y1, z1) in last.items():
            if group == CREATURE_GROUP or label not in first:
                continue
            _, x0, y0, z0 = first[label]
            if ((x1 - x0) ** 2 + (y1 - y0) ** 2 + (z1 - z0) ** 2) ** 0.5 > 0.002:
                result.append((label, first[label], last[label]))
        return result

    def test_loose_bodies_settle_inside_the_field_and_the_game_ends_cleanly(self):
        stream = Stream()
        try:
            with Game() as game:
                game.wait_window()
                game.wait_log("Cam after: 0x", timeout=60)
                self.assertNotIn("[ERROR]", game.stderr(), "every collision model was built")
                choose_play(game)
                # Falling, rolling, coming to rest: watched until still (a slow machine steps slowly).
                deadline = time.time() + 60
                while True:
                    stream.pump(2)
                    frames = stream.frames_of(game.process.pid)
                    moving = self.moving(frames)
                    if (len(frames) > 40 and not moving) or time.time() > deadline:
                        break
                self.assertGreater(len(frames), 40, "the game streams its steps")
                self.assertEqual(moving, [], "bodies still moving")
                last = frames[-1]
                bodies = [label for label, (group, *_) in last.items() if group != CREATURE_GROUP]
                self.assertGreater(len(bodies), 70, "the level's collision models are in the scene")
                creature = [p for p in last.values() if p[0] == CREATURE_GROUP and p[1:] != (0.0, 0.0, 0.0)]
                self.assertEqual(len(creature), 5, "the head and four segments")
                for _, x, y, z in creature:
                    self.assertLess(abs(z), 0.25, "the creature stands on the meadow")
                    self.assertLess(max(abs(x), abs(y)), FIELD)
                self.assertEqual(game.terminate(), 0)
                game.expect_log_order(["Stopping...", "Cleanup...", "Ended..."])
        finally:
            stream.close()


if __name__ == "__main__":
    isolate_network()
    unittest.main()
