#!/bin/sh
# Installs what is missing, builds Grumbit 3D and runs every test: unit, GL and end-to-end tests
# under Xvfb, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero when anything fails. JOBS=N limits the parallel build and test jobs.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc)}
"$ROOT/scripts/install-deps.sh" test
# The folders of src/ include each other in one direction only (scripts/check-includes.py).
python3 "$ROOT/scripts/check-includes.py"

# A display of our own unless one is given: the GL tests need a real window. (The end-to-end
# scenarios start an Xvfb per game themselves.)
XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; }
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ -z "${DISPLAY:-}" ]; then
    # The server picks a free display number and writes it once it takes clients: a number chosen here
    # could be taken by another run starting at the same moment, whose server would then serve ours.
    DISPLAY_FILE=$(mktemp)
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 200); do
        grep -q . "$DISPLAY_FILE" && break
        sleep 0.1
    done
    DISPLAY_NUMBER=$(cat "$DISPLAY_FILE")
    rm -f "$DISPLAY_FILE"
    [ -n "$DISPLAY_NUMBER" ] || { echo "Xvfb reported no display within 20 s" >&2; exit 1; }
    export DISPLAY=":$DISPLAY_NUMBER"
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY takes no clients" >&2; exit 1; }
fi
export ALSOFT_DRIVERS=null
# Tests run side by side, each with its own context: llvmpipe's default of one rasteriser thread per core
# would oversubscribe the machine many times over.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# Through the compiler cache: the deliberate-fault check below builds a copy of the tree, whose objects
# are then this build's. Paths below ROOT are hashed relative to the build folder.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
command -v ccache >/dev/null || LAUNCHER=""
# shellcheck disable=SC2086 # LAUNCHER is two arguments or none
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBIT_TESTS=ON \
      -DGRUMBIT_BENCH=ON $LAUNCHER >/dev/null
cmake --build "$ROOT/build" -j "$JOBS"
# Every test passes on its first run: no retry.
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS" --timeout 300)

# The tests catch faults made on purpose, and a call up the layering fails to link (build-faults/).
JOBS=$JOBS python3 "$ROOT/scripts/check-faults.py" "$ROOT/build"

# Sanitizers: only the window-free test programs, once more in a second build directory.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRUMBIT_SANITIZE=ON \
      -DGRUMBIT_BENCH=OFF $LAUNCHER >/dev/null
cmake --build "$ROOT/build-asan" -j "$JOBS" --target unit_tests
(cd "$ROOT/build-asan" && ctest --output-on-failure -j "$JOBS" --timeout 300 -L unit)

# Fuzzing: every libFuzzer target of tests/fuzz/ runs briefly (clang build in build-fuzz), seeded from
# tests/fuzz/corpus/<target> or corpus/<target without "fuzz_">, with <that name>.dict when there is one.
# A crash, leak, hang or undefined behaviour fails the run and leaves the input in build-fuzz/artifacts/.
FUZZ="$ROOT/build-fuzz"
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$FUZZ" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBIT_FUZZ=ON -DGRUMBIT_TESTS=OFF -DGRUMBIT_BENCH=OFF $LAUNCHER >/dev/null
cmake --build "$FUZZ" -j "$JOBS" --target fuzz_all
# The programs that open no window load no GL, GLFW or OpenAL (scripts/check-window-free.py).
python3 "$ROOT/scripts/check-window-free.py" "$ROOT/build" "$FUZZ"
for target in "$FUZZ"/tests/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    short=${name#fuzz_}
    mkdir -p "$FUZZ/corpus/$name" "$FUZZ/artifacts"
    set -- "$FUZZ/corpus/$name"
    for seeds in "$ROOT/tests/fuzz/corpus/$name" "$ROOT/tests/fuzz/corpus/$short"; do
        [ -d "$seeds" ] && set -- "$@" "$seeds"
    done
    [ -f "$ROOT/tests/fuzz/$short.dict" ] && set -- -dict="$ROOT/tests/fuzz/$short.dict" "$@"
    echo "Fuzzing $name..."
    ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time=20 -timeout=5 -rss_limit_mb=2048 -close_fd_mask=3 \
        -artifact_prefix="$FUZZ/artifacts/$name-" "$@"
done
