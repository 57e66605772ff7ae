#!/bin/sh
# Installs what is missing, builds Grumbit 3D and starts it from the staged game directory.
# Extra arguments go to the game (for example --width 1280 --height 720).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build"
if [ -z "${DISPLAY:-}" ]; then
    echo "No X display (DISPLAY is unset). Without a desktop, run:" >&2
    echo "  xvfb-run -a -s \"-screen 0 1280x1024x24\" $0 $*" >&2
fi
cd "$ROOT/build/game"
exec ./grumbit "$@"
