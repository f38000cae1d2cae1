#!/usr/bin/env bash
# Installs the Debian 12 packages Tesmo needs to build, run and test, skipping
# the ones already present. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev libqt6opengl6-dev libgl-dev
  libassimp-dev libjpeg-dev libxcb1-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  openbox x11-xserver-utils
  fonts-liberation fonts-urw-base35 fonts-dejavu-core fonts-wine
  libgtest-dev libgmock-dev libbenchmark-dev assimp-testmodels
  hyperfine imagemagick
  dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
