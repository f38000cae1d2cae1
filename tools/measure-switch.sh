#!/usr/bin/env bash
# Measures object switches by tile clicks on a virtual display: a first start
# of tesmo with the real runner and its four standard objects, from a private
# copy of the program folder, in a 640 x 480 window. After the demo is
# stopped, the tiles are clicked in turn, CLICKS times (default 12), 3 s
# apart. Reports the time from each click to the new object's first frame:
# median, fastest and slowest. With a second argument "stopped", the shown
# object's runner is stopped (SIGSTOP) before each click: the switch then
# waits once for the stopped thing, and starts a new runner.
# Needs a build; installs xdotool when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
clicks=${1:-12}
source "$(dirname "$0")/script-helpers.sh"
need_command xdotool xdotool
program_scratch "$build" 10,10,640,480
scratch=$SCRATCH
export TESMO_REPORT_FRAMES=1
export TESMO_TOOLS="$root/tools" CLICKS="$clicks"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  "$SCRATCH/program/tesmo" 2> "$SCRATCH/frames.log" &
  host=$!
  sleep 8
  # A left click in the view switches the demo off.
  xdotool mousemove 330 250 click 1
  sleep 3
  for i in $(seq 1 "$CLICKS"); do
    tile=$(( i % 4 + 1 ))
    xdotool mousemove 35 $(( 73 + 50 * (tile - 1) )) click 1
    sleep 3
  done
  stop_tesmo $host "$SCRATCH/program"
  # From each tile click to the first frame after the switch it asked for.
  awk "/^tesmo: asked / {start=\$3} /^tesmo: switched/ {done=1}
       /^tesmo: frame/ && done && start {print \$3 - start; done=0; start=0}" \
    "$SCRATCH/frames.log" > "$SCRATCH/switches"
  awk -v median="$(median "$SCRATCH/switches")" "
    NR == 1 || \$1 < low {low = \$1} \$1 > high {high = \$1}
    END {printf \"tile click to first frame: %d switches, median %d ms (from %d to %d ms)\\n\", NR, median, low, high}" \
    "$SCRATCH/switches"
'
