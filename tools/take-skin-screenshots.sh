#!/usr/bin/env bash
# Takes the README's screenshots of the skins and the configuration dialog on
# a virtual display, each start from a private program folder with the real
# runner, home, runtime and config folder:
#   docs/skin-default.png, docs/skin-skin1.png, docs/skin-skin2.png
#                               the area window with the calculator in each
#                               of the three skins a first start makes;
#   docs/dialog-main.png, docs/dialog-object.png, docs/dialog-demo.png
#                               the configuration dialog's three tabs, opened
#                               by the "settings" button while the clock is
#                               shown (its own options on the object's tab).
# Needs a build and ImageMagick; installs xdotool when it is missing.
set -euo pipefail
source "$(dirname "$0")/script-helpers.sh"
need_command xdotool xdotool
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'pkill -KILL -f "$scratch/run/program/" 2> /dev/null || true; rm -rf "$scratch"' EXIT
export TESMO_BUILD="$build" TESMO_TOOLS="$root/tools" SCRATCH="$scratch" OUT="$out"
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  set -euo pipefail
  start() {
    rm -rf "$SCRATCH/run"
    mkdir -p "$SCRATCH/run/program" "$SCRATCH/run/home" "$SCRATCH/run/config/Tesmo Software"
    mkdir -m 700 "$SCRATCH/run/runtime"
    cp -r "$TESMO_BUILD/bin/." "$SCRATCH/run/program/"
    export HOME="$SCRATCH/run/home" XDG_RUNTIME_DIR="$SCRATCH/run/runtime"
    export XDG_CONFIG_HOME="$SCRATCH/run/config" XDG_CURRENT_DESKTOP=
    write_window_ini "$SCRATCH/run/program/Tesmo.ini" 20,20,640,480 BACKOBSHP=0 "$@"
    "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo.log" 2>&1 &
    host=$!
    sleep 10
    # A click in the view stops the demo; the pointer then rests on the
    # view, so the bars stay shown.
    xdotool mousemove 600 90 click 1
    sleep 3
  }
  # The dialog window, cropped from the screen.
  shoot_dialog() {
    local id geometry
    id=$(xdotool search --name "^Configuration$" | head -1)
    geometry=$(xdotool getwindowgeometry --shell "$id")
    eval "$geometry"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT/$1"
    echo "wrote $OUT/$1"
  }

  for skin in default skin1 skin2; do
    start "SKINID=$skin"
    import -window root -crop 640x480+20+20 +repage "$OUT/skin-$skin.png"
    echo "wrote $OUT/skin-$skin.png"
    stop_tesmo $host "$SCRATCH/run/program"
  done

  start
  # The clock from its tile, then the "settings" button.
  xdotool mousemove 46 184 click 1
  sleep 5
  xdotool mousemove 586 31 click 1
  sleep 3
  shoot_dialog dialog-object.png
  id=$(xdotool search --name "^Configuration$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # The tabs sit on one row 36 pixels below the dialog top edge: the first
  # near the left, the last near the right.
  xdotool mousemove $((X + 40)) $((Y + 38)) click 1
  sleep 1
  shoot_dialog dialog-main.png
  xdotool mousemove $((X + WIDTH - 30)) $((Y + 38)) click 1
  sleep 1
  shoot_dialog dialog-demo.png
  stop_tesmo $host "$SCRATCH/run/program"
'
