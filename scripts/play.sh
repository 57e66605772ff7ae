#!/bin/sh
# Installs what is missing, builds Grumbit 3D and starts it from the staged game directory.
# Extra arguments go to the game (for example --width 1280 --height 720).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build"
cd "$ROOT/build/game"
exec ./grumbit "$@"
