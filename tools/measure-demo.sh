#!/usr/bin/env bash
# Measures demo mode on a virtual display: a first start of tesmo from a
# private program folder, with a catalogue of two test-thing entries (the desk
# toy and the 300-part keypad), a 640 x 480 window and the pointer away from
# it. Reports, over SECONDS each (default 20):
#   - frames per second and CPU use while the demo swings the camera;
#   - the same after a click in the view switched the demo off;
#   - object switch times (switch start to the new object's first frame)
#     of the demo's object changes, which come every 6 s here.
# Needs a build with tests; installs xdotool when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
seconds=${1:-20}
source "$(dirname "$0")/script-helpers.sh"
need_command xdotool xdotool
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/program" "$scratch/config/Tesmo Software"
mkdir -m 700 "$scratch/runtime"
cp "$build/bin/tesmo" "$scratch/program/"
write_window_ini "$scratch/program/Tesmo.ini" 10,10,640,480 DEMOTMOB=6000
thing="$build/tests/tesmo-test-thing"
{ echo "[Software]"
  echo "Tesmo%20Software\\Tesmo\\A=name:Desk toy|id:TOY|run:$thing|clpar:--title Toy --model $root/docs/sample/desk_toy.gkv|dir:$scratch/program/"
  echo "Tesmo%20Software\\Tesmo\\B=name:Keypad|id:KEYPAD|run:$thing|clpar:--title Keypad --model $root/docs/sample/keypad_300.gkv|dir:$scratch/program/"
} > "$scratch/config/Tesmo Software/Tesmo.conf"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr TESMO_REPORT_FRAMES=1
export TESMO_BUILD="$build" TESMO_TOOLS="$root/tools" SCRATCH="$scratch" SECONDS_TO_MEASURE="$seconds"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  "$SCRATCH/program/tesmo" 2> "$SCRATCH/frames.log" &
  host=$!
  sleep 8
  frames() { grep -c "^tesmo: frame" "$SCRATCH/frames.log" || true; }
  measure() {
    local t0 f0 t1 f1
    t0=$(cpu_ticks $host); f0=$(frames)
    sleep "$SECONDS_TO_MEASURE"
    t1=$(cpu_ticks $host); f1=$(frames)
    awk -v what="$1" -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v hz="$(getconf CLK_TCK)" \
      -v s="$SECONDS_TO_MEASURE" \
      "BEGIN { printf \"%s: %.1f frames/s, %.1f %% of a core over %d s\\n\", what, f / s, 100 * t / hz / s, s }"
  }
  measure "demo on, 640 x 480"
  # A left click in the view switches the demo off.
  xdotool mousemove 330 250 click 1
  sleep 0.5
  xdotool mousemove 1500 1100
  # An object change the click came in the middle of finishes first.
  sleep 5
  measure "demo off"
  stop_tesmo $host "$TESMO_BUILD/bin"
  # Switch times: from each "switch" to the first frame after its "switched".
  awk "/^tesmo: switch / {start=\$3} /^tesmo: switched/ {done=1}
       /^tesmo: frame/ && done {print \$3 - start; done=0}" "$SCRATCH/frames.log" \
    | sort -n | awk "{v[NR]=\$1} END {if (NR) printf \"object switches: %d, median %d ms (from %d to %d ms)\\n\", NR, (NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2, v[1], v[NR]}"
'
