#!/bin/sh
# Installs the Debian 12 packages that Grumbit 3D needs and that are missing. Idempotent: packages
# already present are skipped. Runs as root, or through sudo.
#   install-deps.sh play   what building and running the game needs (scripts/play.sh)
#   install-deps.sh test   that and what the tests, benchmarks, fuzzers and packaging need (the default)
set -eu

# To build the game and its data, and to run it (Mesa draws without a GPU; Xvfb gives a display
# where there is no desktop).
PLAY="
cmake ninja-build g++ pkg-config
libglfw3-dev libx11-dev libxrandr-dev libglew-dev libglm-dev libfreetype-dev libfreeimage-dev
libopenal-dev libalut-dev libopenal1 libstb-dev libboost-program-options-dev libboost-serialization-dev
libboost-thread-dev libbullet-dev libgl1-mesa-dri fonts-freefont-ttf
xvfb xauth
"
# To test: the unit and GL tests, the end-to-end scenarios, the benchmarks' peers, the fuzzers, the
# install and packaging checks.
TEST="
python3 ccache libgtest-dev libgmock-dev libbenchmark-dev libtinyobjloader-dev libassimp-dev
clang libclang-rt-14-dev
xdotool x11-utils imagemagick sox
desktop-file-utils appstream dpkg-dev debhelper lintian fakeroot man-db binutils
"

case "${1:-test}" in
    play) PACKAGES=$PLAY ;;
    test) PACKAGES="$PLAY $TEST" ;;
    *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
