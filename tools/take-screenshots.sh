#!/usr/bin/env bash
# Takes the README's screenshots of the area window on a virtual display:
#   docs/background-sphere.png  the window standing inside the background
#                               sphere, painted with the desktop wallpaper;
#   docs/demo-mode.png          the window after a first start with the
#                               runner, demo mode explaining a calculator key
#                               with its hint panel and the green cone;
#   docs/calculator.png, docs/calendar.png, docs/clock.png, docs/computer.png
#                               the four standard things after a first start
#                               with the runner, each picked from its tile;
#   docs/calculator-again.png, docs/calendar-again.png, docs/clock-again.png,
#   docs/computer-again.png     each of them picked again after the others,
#                               so with its default settings applied.
#   docs/desktop-ring.png       the desktop ring made from a desktop folder
#                               with a few sample entries.
#   docs/high-density.png       the calculator on a screen of two device
#                               pixels to the logical pixel (Qt's scale
#                               factor 2).
# Each run uses a private program folder, home, runtime and config folder.
# Needs a build with tests (build/tests/tesmo-test-thing) and ImageMagick;
# installs xdotool when it is missing.
set -euo pipefail
source "$(dirname "$0")/script-helpers.sh"
need_command xdotool xdotool
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TESMO_BUILD="$build" TESMO_ROOT="$root" TESMO_TOOLS="$root/tools" SCRATCH="$scratch" OUT="$out"
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  set -euo pipefail
  # A fresh program folder, home and registry for one shot.
  prepare() {
    rm -rf "$SCRATCH/run"
    mkdir -p "$SCRATCH/run/program" "$SCRATCH/run/home" "$SCRATCH/run/config/Tesmo Software"
    mkdir -m 700 "$SCRATCH/run/runtime"
    cp "$TESMO_BUILD/bin/tesmo" "$SCRATCH/run/program/"
    export HOME="$SCRATCH/run/home" XDG_RUNTIME_DIR="$SCRATCH/run/runtime"
    export XDG_CONFIG_HOME="$SCRATCH/run/config" XDG_CURRENT_DESKTOP=
    # The desktop wallpaper: a soft cloudy picture.
    convert -seed 7 -size 1024x512 plasma:skyblue-steelblue -blur 0x3 "$HOME/.background.png"
    mv "$HOME/.background.png" "$HOME/.background"
  }
  shoot() {
    sleep "$2"
    import -window root -crop 640x480+20+20 +repage "$OUT/$1"
    echo "wrote $OUT/$1"
  }
  ini() { write_window_ini "$SCRATCH/run/program/Tesmo.ini" 20,20,640,480 "$@"; }
  registry() {
    { echo "[Software]"; for line in "$@"; do echo "Tesmo%20Software\\Tesmo\\$line"; done; } \
      > "$XDG_CONFIG_HOME/Tesmo Software/Tesmo.conf"
  }

  # 1. Inside the background sphere with the wallpaper; not a first start.
  prepare
  ini "BACKOBSHP=2" "BACKOBTXT=Desktop Wallpaper" "HIDEPANEL1=0"
  registry "%25PATH%25=$SCRATCH/run/program/"
  "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo1.log" 2>&1 &
  host=$!
  sleep 2
  "$TESMO_BUILD/tests/tesmo-test-thing" --title Toy --model "$TESMO_ROOT/docs/sample/desk_toy.gkv" &
  # The pointer rests in the window, so the bars show.
  shoot background-sphere.png 4
  stop_tesmo $host "$TESMO_BUILD/bin"

  # 2. A first start with the runner: demo mode explains the calculator, a
  # hint every 3 s; after the display come the keys.
  prepare
  cp -r "$TESMO_BUILD/bin/." "$SCRATCH/run/program/"
  ini "BACKOBSHP=0"
  "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo2.log" 2>&1 &
  host=$!
  shoot demo-mode.png 10
  stop_tesmo $host "$TESMO_BUILD/bin"

  # 3. The standard things: a first start with the runner, then each tile.
  prepare
  cp -r "$TESMO_BUILD/bin/." "$SCRATCH/run/program/"
  ini "BACKOBSHP=0"
  "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo3.log" 2>&1 &
  host=$!
  sleep 10
  n=0
  for name in calculator calendar clock computer; do
    n=$((n + 1))
    # Tile n of the objects bar; a tile click also stops the demo. The
    # pointer then rests outside the window, so no hint shows.
    xdotool mousemove 46 $((84 + (n - 1) * 50)) click 1
    xdotool mousemove 900 700
    shoot "$name.png" 6
  done
  # Each again: leaving it saved its default settings, which it now applies.
  n=0
  for name in calculator calendar clock computer; do
    n=$((n + 1))
    xdotool mousemove 46 $((84 + (n - 1) * 50)) click 1
    xdotool mousemove 900 700
    shoot "$name-again.png" 6
  done
  stop_tesmo $host "$TESMO_BUILD/bin"

  # 4. The desktop ring, from a desktop folder with a few sample entries.
  prepare
  cp -r "$TESMO_BUILD/bin/." "$SCRATCH/run/program/"
  mkdir -p "$HOME/Desktop/Projects"
  echo "Quarterly figures" > "$HOME/Desktop/report.txt"
  echo "Buy milk" > "$HOME/Desktop/notes"
  convert -size 64x48 gradient:orange-purple "$HOME/Desktop/holiday-photos-2026.png"
  printf "#!/bin/sh\n" > "$HOME/Desktop/backup.sh"
  ini "BACKOBSHP=0"
  registry "%25PATH%25=$SCRATCH/run/program/" \
    "DESKTOP-1=name:Desktop|id:DESKTOP-1|run:tesob|clpar:desktop|pic:desktopT1.bmp|dir:$SCRATCH/run/program/"
  "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo4.log" 2>&1 &
  host=$!
  sleep 4
  # Its tile is the only one until the runner enters its standard things.
  xdotool mousemove 46 84 click 1
  xdotool mousemove 900 700
  shoot desktop-ring.png 6
  stop_tesmo $host "$TESMO_BUILD/bin"

  # 5. The calculator at a scale of 2: the window is saved at 10,10 400x300 in
  # logical pixels and covers 800x600 device pixels from 20,20.
  prepare
  cp -r "$TESMO_BUILD/bin/." "$SCRATCH/run/program/"
  write_window_ini "$SCRATCH/run/program/Tesmo.ini" 10,10,400,300 "BACKOBSHP=0"
  QT_SCALE_FACTOR=2 "$SCRATCH/run/program/tesmo" > "$SCRATCH/tesmo5.log" 2>&1 &
  host=$!
  sleep 10
  # Tile 1 (the calculator) at 36,74 logical; it also stops the demo.
  xdotool mousemove 72 148 click 1
  xdotool mousemove 900 700
  sleep 6
  import -window root -crop 800x600+20+20 +repage "$OUT/high-density.png"
  echo "wrote $OUT/high-density.png"
  stop_tesmo $host "$TESMO_BUILD/bin"
'
