#!/usr/bin/env bash
# Installs what is missing, builds Tesmo and starts it on the user's display.
# Without a display it runs Tesmo on a virtual one and writes a screenshot of
# it every few seconds to a file whose path it prints, until Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/install-deps.sh

build=${TESMO_BUILD_DIR:-$root/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target tesmo tesob tesmo_assets

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/tesmo" "$@"
fi

# No display: a virtual one, with screenshots to look at.
shots=${TESMO_SCREENSHOT_DIR:-$(mktemp -d /tmp/tesmo-screens.XXXXXX)}
mkdir -p "$shots"
interval=${TESMO_SCREENSHOT_SECONDS:-5}
echo "No display: Tesmo runs on a virtual display."
echo "Its screenshot is written every ${interval} s to: $shots/tesmo.png (Ctrl+C stops)"
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  "$0" "${@:3}" &
  host=$!
  trap "kill $host 2>/dev/null; exit 0" INT TERM
  while kill -0 $host 2>/dev/null; do
    sleep "$2"
    import -window root "png:$1/tesmo.png.part" 2>/dev/null && mv "$1/tesmo.png.part" "$1/tesmo.png"
  done
  wait $host
' "$build/bin/tesmo" "$shots" "$interval" "$@"
