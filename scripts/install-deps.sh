#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Grumbit 3D need.
# Idempotent: packages already present are skipped. Runs as root, or through sudo.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config python3 ccache
libglfw3-dev libx11-dev libxrandr-dev libglew-dev libglm-dev libfreetype-dev libfreeimage-dev
libopenal-dev libalut-dev libopenal1 libstb-dev libboost-program-options-dev libboost-serialization-dev
libboost-thread-dev libbullet-dev libgl1-mesa-dri fonts-freefont-ttf
libgtest-dev libgmock-dev libbenchmark-dev libtinyobjloader-dev libassimp-dev
clang libclang-rt-14-dev
xvfb xauth xdotool x11-utils imagemagick sox
desktop-file-utils appstream dpkg-dev
"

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
