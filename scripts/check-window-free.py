#!/usr/bin/env python3
"""Fails when a program that opens no window loads GL, GLEW, GLFW, OpenAL or ALUT.

usage: check-window-free.py BUILD_DIR [FUZZ_BUILD_DIR]

Looks at the window-free test programs (tests/test_*, less the *_gl ones that open a hidden window),
the data generators (make_*) and the level simulator (grumbit-sim) of BUILD_DIR and the fuzzers (tests/fuzz/fuzz_*) of FUZZ_BUILD_DIR, and
runs ldd on each. The programs named in ALLOWED test classes whose job needs some of these libraries
and may load what is named there. Fails too when a place holds no program (a check of nothing) or when
a program named in ALLOWED is no longer built (a stale exception). A program the build directory's
Ninja files no longer make (left over from an earlier layout) is named and not checked. Prints what it
checked and exits 0, else 1.
"""
import re
import subprocess
import sys
from pathlib import Path

LIBRARIES = {
    "GL": re.compile(r"^lib(GL|GLX|GLdispatch|OpenGL|EGL)\.so"),
    "GLEW": re.compile(r"^libGLEW\.so"),
    "GLFW": re.compile(r"^libglfw\.so"),
    "OpenAL": re.compile(r"^libopenal\.so"),
    "ALUT": re.compile(r"^libalut\.so"),
}

# Programs that test classes whose job needs these libraries, though their cases open no window.
ALLOWED = {
    "test_sound": {"OpenAL", "ALUT"},  # plays through real OpenAL
}


def built_targets(build):
    """What the build directory's Ninja files make now, or None without them: a program left over from
    an earlier layout (a test program whose cases moved elsewhere) is not looked at."""
    if not (build / "build.ninja").is_file():
        return None
    out = subprocess.run(["ninja", "-C", str(build), "-t", "targets", "all"], capture_output=True, text=True,
                         check=True).stdout
    return {(build / line.split(":")[0]).resolve() for line in out.splitlines() if ":" in line}


def programs(build, folder, pattern, skip=None):
    found = sorted(p for p in (build / folder).glob(pattern) if p.is_file() and p.stat().st_mode & 0o111)
    found = [p for p in found if not (skip and skip.search(p.name))]
    targets = built_targets(build)
    if targets is None:
        return found
    for stale in (p for p in found if p.resolve() not in targets):
        print(f"check-window-free: {stale} is no longer built: not checked")
    return [p for p in found if p.resolve() in targets]


def loaded(program):
    out = subprocess.run(["ldd", str(program)], capture_output=True, text=True, check=True).stdout
    names = [line.split()[0] for line in out.splitlines() if line.strip()]
    return {kind for kind, pattern in LIBRARIES.items() for name in names if pattern.match(name)}


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build = Path(argv[1])
    places = [
        ("test programs", programs(build, "tests", "test_*", re.compile(r"_gl$|\."))),
        ("generators", programs(build, ".", "make_*")),
        ("level simulators", programs(build, ".", "grumbit-sim")),
    ]
    if len(argv) == 3:
        places.append(("fuzzers", programs(Path(argv[2]), "tests/fuzz", "fuzz_*")))

    failed = False
    seen = set()
    for place, found in places:
        if not found:
            print(f"check-window-free: no {place} found: build first", file=sys.stderr)
            failed = True
        for program in found:
            seen.add(program.name)
            extra = loaded(program) - ALLOWED.get(program.name, set())
            if extra:
                print(f"check-window-free: {program} loads {', '.join(sorted(extra))}", file=sys.stderr)
                failed = True
    checked_fuzzers = len(argv) == 3
    for name in ALLOWED:
        if name not in seen and (checked_fuzzers or not name.startswith("fuzz_")):
            print(f"check-window-free: {name} is allowed libraries but is not built: drop it from ALLOWED",
                  file=sys.stderr)
            failed = True
    if failed:
        return 1
    print(f"check-window-free: {len(seen)} programs load no GL, GLEW, GLFW, OpenAL or ALUT beyond their allowance")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
