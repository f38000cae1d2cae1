#!/usr/bin/env bash
# Installs what is missing, builds Tesmo and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/install-deps.sh

build=${TESMO_BUILD_DIR:-$root/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target tesmo tesob tesmo_assets

exec "$build/bin/tesmo" "$@"
