#!/bin/sh
# Installs what is missing to build and run Grumbit 3D, builds the game (not its tests or benchmarks)
# and starts it from the staged game directory. Extra arguments go to the game (for example
# --width 1280 --height 720).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh" play
# The tests and benchmarks stay configured if scripts/test.sh configured them; only the game is built.
if [ -f "$ROOT/build/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$ROOT/build" >/dev/null
else
    cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRUMBIT_TESTS=OFF \
          -DGRUMBIT_BENCH=OFF >/dev/null
fi
cmake --build "$ROOT/build" --target game
if [ -z "${DISPLAY:-}" ]; then
    echo "No X display (DISPLAY is unset). Without a desktop, run:" >&2
    echo "  xvfb-run -a -s \"-screen 0 1280x1024x24\" $0 $*" >&2
fi
cd "$ROOT/build/game"
exec ./grumbit "$@"
