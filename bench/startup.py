#!/usr/bin/env python3
"""Start-up time of the game to its first menu frame ("Menu ready"), over several launches.

Run by hand: python3 bench/startup.py build/game [RUNS] [--timeline]. Each launch runs the staged game
in a fresh copy of the game directory, on DISPLAY or on an Xvfb of its own; --timeline prints, for the
first launch, the log lines that came more than 8 ms after the previous one.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def own_display():
    number = 150
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The socket file comes before the server takes clients: wait until one gets an answer.
    for _ in range(200):
        if subprocess.run(["xdpyinfo", "-display", ":%d" % number], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            break
        time.sleep(0.05)
    return server, ":%d" % number


def launch(game_dir, env):
    """Seconds to "Menu ready" and the timed log lines of one launch."""
    work = tempfile.mkdtemp(prefix="grumbit-startup-")
    try:
        shutil.copytree(game_dir, work, dirs_exist_ok=True)
        start = last = time.monotonic()
        game = subprocess.Popen(["./grumbit"], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        lines, ready = [], None
        for line in game.stderr:
            now = time.monotonic()
            lines.append((now - start, now - last, line.rstrip()))
            last = now
            if "Menu ready" in line:
                ready = now - start
                break
        game.terminate()
        game.wait(timeout=60)
        return ready, lines
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        print(__doc__)
        return 2
    game_dir = os.path.abspath(args[0])
    runs = int(args[1]) if len(args) > 1 else 7
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    server = None
    if not env.get("DISPLAY"):
        server, env["DISPLAY"] = own_display()
    try:
        times = []
        for run in range(runs):
            ready, lines = launch(game_dir, env)
            if ready is None:
                print("launch %d ended before the menu" % run)
                return 1
            times.append(ready)
            if run == 0 and "--timeline" in sys.argv:
                for at, gap, line in lines:
                    if gap > 0.008:
                        print("%7.3f s  +%6.3f  %s" % (at, gap, line))
        print("menu ready: median %.3f s, worst %.3f s over %d launches (%s); %s" %
              (statistics.median(times), max(times), runs, " ".join("%.3f" % t for t in times),
               os.popen("uptime").read().strip()))
    finally:
        if server:
            server.terminate()
            server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
