#!/usr/bin/env bash
# Builds Tesmo's Debian package: installs what is missing, builds the programs
# in build/ and packs them with their data, desktop entry, metainfo and icons.
# Prints the package's path. Usage: tools/make-package.sh [OUTPUT_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/install-deps.sh

build=${TESMO_BUILD_DIR:-$root/build}
out=${1:-$build/package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tesmo tesob tesmo_assets
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >&2
rm -rf "$out/_CPack_Packages"
ls -t "$out"/tesmo_*.deb | head -n 1
