#!/usr/bin/env python3
"""Checks that the tests catch faults: makes each fault of the list below on purpose in a copy of the
tree, one at a time, and fails when the tests that should catch it still pass, or when a call up the
layering still links.

usage: check-faults.py [BUILD_DIR] [--only NAME]...

BUILD_DIR (default build/) is the tree's own build with its staged game: the tests of the copy read
its data and its staged game. The copy lives in build-faults/ beside it (its own build in
build-faults/build/, kept between runs) and compiles through ccache when that is installed, so only
the files a fault touches compile anew. Needs a display for the GL tests (DISPLAY). JOBS=N limits the
build. Prints a line per fault and exits 0 when every fault was caught, else 1.

A fault is a search and replace in one or more files. When the text to replace is no longer in its file
exactly once (the code moved on), the check fails and says so: update the fault to the code.

Two kinds:
- test faults: the tests named with the fault are built and run whole; at least one must fail.
- link faults: the layer check named with the fault (layer_check_NAME, CMakeLists.txt) must fail to
  link, naming the symbols given. Besides the listed ones, every layer calls up on purpose once: a
  function of each layer that it does not link (read from the build's layers.txt), each of which is
  defined in its own layer, so the call links only by way of the layering being broken.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class Fault:
    def __init__(self, name, edits, tests=(), link=None, undefined=()):
        self.name = name
        self.edits = edits            # [(file relative to the tree, text, replacement)]
        self.tests = list(tests)      # test programs, one of which must fail
        self.link = link              # or: a target that must fail to link ...
        self.undefined = list(undefined)  # ... naming these symbols as undefined


FAULTS = [
    # The function keys' toggles go back to a new game's with the level state.
    Fault("level state reset keeps frustum culling as it was",
          [("src/base/LevelState.h", "void reset() { *this = LevelState(); }",
            "void reset() { const bool culling = draw.frustumCulling; *this = LevelState(); "
            "draw.frustumCulling = culling; }")],
          tests=["test_core"]),
    # Key capture takes the keyboard's keys: the gamepad's stick and buttons must not become control keys.
    Fault("gamepad acts during key capture",
          [("src/core/ScreenSwitch.cpp", "} else if (!shown->capturesKeys() || code == keys::Esc) {", "} else {")],
          tests=["test_core"]),
    # GLFW 2 sent no key repeats: a held key counts once.
    Fault("key repeats let through",
          [("src/core/ScreenSwitch.cpp", "    if (glfwAction == GLFW_REPEAT) return false;\n", "")],
          tests=["test_core"]),
    # F12 saves the frame, except in key capture where it may become a control key.
    Fault("F12 saves the frame in key capture",
          [("src/core/ScreenSwitch.cpp", "keys::F12 && !shown->capturesKeys()", "keys::F12")],
          tests=["test_core"]),
    # The turn-left key turns the creature to its own left: a growing heading.
    Fault("turn-left key turns right",
          [("src/physics/SGActor.cpp", "if (held.left) turn(seconds * 60.0f);", "if (held.left) turn(seconds * -60.0f);")],
          tests=["test_physics"]),
    # Standing still the creature turns at most 60 degrees away from its last step.
    Fault("turn limit of a standing creature widened",
          [("src/physics/Creature.cpp", "if (away > 60 && 360 - away > 60)", "if (away > 90 && 360 - away > 90)")],
          tests=["test_physics"]),
    # A growth step is 15 %.
    Fault("growth factor off",
          [("src/physics/Creature.cpp", "steps) * 0.15f + 1.0f", "steps) * 0.5f + 1.0f")],
          tests=["test_physics"]),
    # The refusal shows once when a contact starts, not on every report of a creature pressing on.
    Fault("refusal shown on every contact report",
          [("src/physics/MealRule.cpp", "if (contactStarts) tell(", "tell(")],
          tests=["test_physics"]),
    # A body is eaten only by a creature strictly bigger than it.
    Fault("a body as big as the creature eaten",
          [("src/physics/MealRule.cpp", "if (creature.canEatBody(meal.getSize())) {", "if (creature.size >= meal.getSize()) {")],
          tests=["test_physics"]),
    # A negative OBJ index counts back from the latest vertex (-1 is the latest).
    Fault("negative OBJ index one off",
          [("src/loader/ObjParser.cpp", "count + 1 + written", "count + written")],
          tests=["test_loader_formats"]),
    # A stick held further than the threshold holds its key; at the threshold it does not.
    Fault("stick threshold taken at its edge",
          [("src/platform/GamepadMapping.cpp", "leftX > kMoveThreshold", "leftX >= kMoveThreshold")],
          tests=["test_platform_input"]),
    # The binding cache makes the GL call only when the value differs, and then stores it.
    Fault("binding cache forgets the bound program",
          [("src/platform/BindingCache.cpp", "    program = newProgram;\n", "")],
          tests=["test_platform_gl"]),
    # The cache keeps what glEnable and glDisable set, so the renderer knows blending without asking GL.
    Fault("enable cache forgets a switched capability",
          [("src/platform/BindingCache.cpp", "    if (slot >= 0) capabilities[slot] = on;\n", "")],
          tests=["test_platform_gl"]),
    # In the level's shadow pass the casters gather in the pass, which draws them only where they show.
    Fault("shadow casters drawn at once instead of gathered",
          [("src/scenegraph/SGModel.cpp", "if (context.shadowCasters) context.shadowCasters->add(*subModel, "
            "context.movingCasters);\n        else subModel->drawGeometry(context);", "subModel->drawGeometry(context);")],
          tests=["test_scenegraph_gl"]),
    # Each shadow pass starts from the static casters' layer, brought back where the last pass drew.
    Fault("the shadow map not brought back to the static layer",
          [("src/scenegraph/RenderTargets.cpp", "        restoreShadows(drawn);\n        return;", "        return;")],
          tests=["test_core_gl"]),
    Fault("the shadow map brought back only under the last moving caster drawn",
          [("src/scenegraph/ShadowPass.cpp",
            "drawnOver.low = glm::min(drawnOver.low, glm::max(area.low, receivers.low));",
            "drawnOver.low = glm::max(area.low, receivers.low);"),
           ("src/scenegraph/ShadowPass.cpp",
            "drawnOver.high = glm::max(drawnOver.high, glm::min(area.high, receivers.high));",
            "drawnOver.high = glm::min(area.high, receivers.high);")],
          tests=["test_core_gl"]),
    Fault("the static shadow layer kept when a static caster moves",
          [("src/scenegraph/ShadowPass.cpp", "lightTransformation == layerLight &&\n        standing == layer)",
            "lightTransformation == layerLight)")],
          tests=["test_core_gl"]),
    Fault("loose bodies drawn into the static shadow layer",
          [("src/physics/SGCollisionModel.cpp", "getKind() == kGround || getKind() == kInvisible || context.movingCasters",
            "true")],
          tests=["test_core_gl"]),
    # The level's loose bodies come to rest while it loads, by the steps the game's frames would take.
    Fault("the level starts with its loose bodies still falling",
          [("src/core/LevelScreen.cpp", "PhysicsManager::instance().settleBodies();",
            "PhysicsManager::instance().settleBodies(0);")],
          tests=["test_core_gl"]),
    Fault("loose bodies settled by steps longer than the frames'",
          [("src/physics/PhysicsManager.cpp", "++steps) step(kSettleStepSeconds);",
            "++steps) step(2 * kSettleStepSeconds);")],
          tests=["test_physics"]),
    # Entering the level asks the display nothing it knows already.
    Fault("the first level frame aims by the window's cursor instead of the one just placed",
          [("src/core/DefaultGameDirector.cpp", "    if (placedCursor) {", "    if (false) {")],
          tests=["test_core_gl"]),
    Fault("Esc puts the cursor back where the window had it on entering, not where the menu saw it",
          [("src/core/DefaultGameDirector.cpp", "if (!MenuGameDirector::instance().lastCursor(menuCursorX, menuCursorY))",
            "if (true)")],
          tests=["test_core_gl"]),
    # The glyph cells hold their rows bottom first, as GL takes a texture.
    Fault("glyph cells upside down",
          [("src/scenegraph/GlyphRasteriser.cpp", "const int row = baseline + top - 1 - i;",
            "const int row = cell - (baseline + top - 1 - i) - 1;")],
          tests=["test_scenegraph_nodes"]),
    # The glyph textures hold the outline's and the shadow's taps of the ink; the shadow falls below and to
    # the right of the ink.
    Fault("glyph shadow tapped the wrong way across",
          [("src/scenegraph/GlyphOutline.h", "kShadowOffsetX = -0.035f", "kShadowOffsetX = 0.035f")],
          tests=["test_scenegraph_gl"]),
    # The overlay's bands go together under rectangles as wide as they all reach: drawn one by one, each
    # band's diagonal would double the shading of its blocks.
    Fault("overlay bands drawn one by one",
          [("src/scenegraph/OverlayCover.cpp", "for (std::size_t first = 0; first < last; ++first) {",
            "for (std::size_t first = last - 1; first < last; ++first) {")],
          tests=["test_scenegraph_nodes"]),
    # The scene graph's nodes need no physics: a call from a node up to the creature's rules.
    Fault("a node calls up to the creature",
          [("src/scenegraph/SGObject.cpp", '#include "base/Log.h"\n',
            '#include "base/Log.h"\n#include "physics/Creature.h"\n'),
           ("src/scenegraph/SGObject.cpp", 'logDebug("SG_OBJECT\\n");',
            'logDebug("SG_OBJECT %f\\n", Creature::growthFactor(1));')],
          link="layer_check_nodes", undefined=["vex::scenegraph::Creature::growthFactor(int)"]),
]


def run(command, cwd=None, env=None, log=None, timeout=None):
    """Runs a command; its output goes to the log file (appended). Returns (exit code, output)."""
    done = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace", timeout=timeout)
    if log is not None:
        with open(log, "a") as out:
            out.write("$ " + " ".join(str(c) for c in command) + "\n" + done.stdout + "\n")
    return done.returncode, done.stdout


class Copy:
    """The copy of the tree in build-faults/ with a build of its own."""

    def __init__(self, original_build, jobs):
        self.tree = ROOT / "build-faults"
        self.build = self.tree / "build"
        self.logs = self.tree / "logs"
        self.original_build = original_build
        self.jobs = jobs
        self.env = dict(os.environ)
        # Paths below the base folder are hashed relative to the compile's folder, so the copy's objects
        # are the original's: build-faults/build sits to build-faults/ as build/ sits to the tree.
        self.env.setdefault("CCACHE_BASEDIR", str(ROOT))
        self.env.setdefault("CCACHE_NOHASHDIR", "1")
        self.env.setdefault("ALSOFT_DRIVERS", "null")
        self.env.setdefault("LP_NUM_THREADS", "2")

    def sync(self):
        """Brings the copy to the tree's files as they are now (committed or not); a file already equal
        keeps its time stamp, so the copy's build redoes only what changed."""
        wanted = {name for name in tree_files() if (ROOT / name).is_file()}
        for name in wanted:
            source, target = ROOT / name, self.tree / name
            data = source.read_bytes()
            if target.is_file() and target.read_bytes() == data:
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            shutil.copymode(source, target)
        for path in sorted(self.tree.rglob("*"), reverse=True):
            relative = path.relative_to(self.tree)
            if relative.parts[0] in ("build", "logs"):
                continue
            if path.is_file() and str(relative) not in wanted:
                path.unlink()
            elif path.is_dir() and not any(path.iterdir()):
                path.rmdir()
        self.logs.mkdir(exist_ok=True)
        for log in self.logs.glob("*.log"):
            log.unlink()

    def configure(self):
        command = ["cmake", "-S", str(self.tree), "-B", str(self.build), "-G", "Ninja",
                   "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DGRUMBIT_BENCH=OFF",
                   f"-DGRUMBIT_TEST_SOURCE_DIR={ROOT}", f"-DGRUMBIT_TEST_BINARY_DIR={self.original_build}"]
        if shutil.which("ccache"):
            command += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        code, output = run(command, env=self.env, log=self.logs / "configure.log")
        if code != 0:
            raise SystemExit(f"check-faults: the copy does not configure:\n{output[-3000:]}")

    def layers(self):
        """{layer: (the layers it links, its sources)} from the copy's layers.txt."""
        found = {}
        for line in (self.build / "layers.txt").read_text().splitlines():
            name, links, sources = (part.strip() for part in line.split("|"))
            found[name] = ([l for l in links.split(";") if l], sorted(s for s in sources.split(";") if s))
        return found

    def make(self, targets, log):
        return run(["cmake", "--build", str(self.build), "-j", str(self.jobs), "--target", *targets],
                   env=self.env, log=log)

    def run_test(self, program, log):
        """Runs a test program of the copy whole; its exit code."""
        code, _ = run([str(self.build / "tests" / program)], cwd=self.build / "tests", env=self.env, log=log,
                      timeout=600)
        return code


def tree_files():
    """The tree's files relative to it: what git tracks or would add, or without git every file outside
    the build folders."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                            capture_output=True)
    if listed.returncode == 0:
        return [name for name in listed.stdout.decode().split("\0") if name]
    return [str(path.relative_to(ROOT)) for path in ROOT.rglob("*")
            if path.is_file() and not path.relative_to(ROOT).parts[0].startswith(("build", ".git"))]


class Edits:
    """Applies a fault's edits to the copy and takes them back."""

    def __init__(self, tree, fault_name, edits):
        self.tree = tree
        self.name = fault_name
        self.edits = edits
        self.saved = {}

    def __enter__(self):
        for relative, text, replacement in self.edits:
            path = self.tree / relative
            if not path.is_file():
                self.__exit__()
                raise FaultOutdated(f"{self.name}: {relative} is gone")
            content = path.read_text()
            self.saved.setdefault(path, content)
            if content.count(text) != 1:
                self.__exit__()
                raise FaultOutdated(f"{self.name}: {relative} holds {content.count(text)} times, not once: {text!r}")
            path.write_text(content.replace(text, replacement))
        return self

    def __exit__(self, *_):
        for path, content in self.saved.items():
            path.write_text(content)
        self.saved.clear()


class FaultOutdated(Exception):
    pass


def closure(layer, layers):
    """The layers that `layer` links, directly or through others."""
    below, todo = set(), list(layers[layer][0])
    while todo:
        name = todo.pop()
        if name in layers and name not in below:
            below.add(name)
            todo.extend(layers[name][0])
    return below


def probe(layer):
    return f"grumbit_layer_probe_{layer}"


def layer_faults(layers):
    """The definitions of one function per layer, and for each layer a fault that calls, from its first
    source, the functions of every layer it does not link."""
    definitions = []
    faults = []
    for name, (_, sources) in layers.items():
        if not sources:
            continue
        first = os.path.relpath(sources[0], ROOT / "build-faults")
        definitions.append((first, f'extern "C" void {probe(name)}() {{}}\n'))
        above = sorted(other for other in layers if other != name and other not in closure(name, layers)
                       and layers[other][1])
        if not above:
            continue
        calls = "".join(f'extern "C" void {probe(other)}();\n' for other in above)
        calls += f'extern "C" void grumbit_upward_calls_{name}() {{\n'
        calls += "".join(f"    {probe(other)}();\n" for other in above) + "}\n"
        faults.append(Fault(f"layer {name} calls each layer it does not link ({', '.join(above)})",
                            [(first, f'extern "C" void {probe(name)}() {{}}\n',
                              f'extern "C" void {probe(name)}() {{}}\n' + calls)],
                            link=f"layer_check_{name}", undefined=[probe(other) for other in above]))
    return definitions, faults


def log_name(fault):
    return re.sub(r"[^a-z0-9]+", "-", fault.name.lower()).strip("-") + ".log"


def check_test_fault(copy, fault):
    log = copy.logs / log_name(fault)
    with Edits(copy.tree, fault.name, fault.edits):
        code, output = copy.make(fault.tests, log)
        if code != 0:
            return False, f"does not build with the fault (see {log}):\n{tail(output)}"
        failed = [program for program in fault.tests if copy.run_test(program, log) != 0]
    if failed:
        return True, "caught by " + ", ".join(failed)
    return False, f"NOT CAUGHT: {', '.join(fault.tests)} still pass (see {log})"


def check_link_fault(copy, fault):
    log = copy.logs / log_name(fault)
    with Edits(copy.tree, fault.name, fault.edits):
        code, output = copy.make([fault.link], log)
    if code == 0:
        return False, f"NOT CAUGHT: {fault.link} still links (see {log})"
    missing = [symbol for symbol in fault.undefined if f"undefined reference to `{symbol}'" not in output]
    if missing:
        return False, f"{fault.link} fails, but not on {', '.join(missing)} (see {log}):\n{tail(output)}"
    return True, f"{fault.link} does not link"


def tail(text, lines=15):
    return "\n".join(text.splitlines()[-lines:])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build"))
    parser.add_argument("--only", action="append", help="check only the faults whose name contains this")
    args = parser.parse_args(argv[1:])
    original_build = Path(args.build).resolve()
    if not (original_build / "game" / "grumbit").is_file():
        print(f"check-faults: {original_build} holds no staged game: build it first", file=sys.stderr)
        return 2

    copy = Copy(original_build, os.environ.get("JOBS") or os.cpu_count())
    copy.sync()
    copy.configure()
    layers = copy.layers()
    definitions, upward = layer_faults(layers)
    faults = [f for f in FAULTS + upward if not args.only or any(part in f.name for part in args.only)]

    # The unchanged copy first: its tests pass and, with each layer's function defined, every layer check
    # and the game link; so whatever fails below fails because of the fault.
    test_faults = [fault for fault in faults if not fault.link]
    link_faults = [fault for fault in faults if fault.link]
    tests = sorted({program for fault in test_faults for program in fault.tests})
    log = copy.logs / "unchanged.log"
    results = []
    try:
        if tests:
            code, output = copy.make(tests, log)
            if code != 0:
                return complain(f"the unchanged copy does not build (see {log}):\n{tail(output)}")
            broken = [program for program in tests if copy.run_test(program, log) != 0]
            if broken:
                return complain(f"{', '.join(broken)} fail without a fault (see {log})")
        for fault in test_faults:
            results.append(report(fault, check_test_fault, copy))
        if link_faults:
            with LayerFunctions(copy.tree, definitions):
                checks = sorted({f"layer_check_{name}" for name in layers} | {"grumbit"})
                code, output = copy.make(checks, log)
                if code != 0:
                    return complain(f"the layer checks do not link without a fault (see {log}):\n{tail(output)}")
                for fault in link_faults:
                    results.append(report(fault, check_link_fault, copy))
    except subprocess.TimeoutExpired as timeout:
        return complain(f"timed out: {timeout}")
    print(f"check-faults: {results.count(True)} of {len(results)} faults caught")
    return 0 if all(results) else 1


def complain(message):
    print(f"check-faults: {message}", file=sys.stderr)
    return 1


def report(fault, check, copy):
    try:
        caught, what = check(copy, fault)
    except FaultOutdated as outdated:
        caught, what = False, f"no longer applies: {outdated}"
    print(f"{'ok  ' if caught else 'FAIL'} {fault.name}: {what}", flush=True)
    return caught


class LayerFunctions:
    """Appends each layer's own function to the end of its first source while the block runs."""

    def __init__(self, tree, definitions):
        self.tree = tree
        self.definitions = definitions
        self.saved = {}

    def __enter__(self):
        for relative, definition in self.definitions:
            path = self.tree / relative
            content = self.saved.setdefault(path, path.read_text())
            path.write_text(path.read_text() + definition)
        return self

    def __exit__(self, *_):
        for path, content in self.saved.items():
            path.write_text(content)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
