#!/usr/bin/env bash
# Measures how soon the configuration dialog shows after a click on the
# caption bar's "settings" button, on a virtual display: tesmo with the real
# runner and its four standard objects, from a private copy of the program
# folder, in a 640 x 480 window showing the calculator. The host is started
# RUNS times (default 5); in each run the button is clicked twice, 2 s apart:
# the first click opens the dialog for the first time in that process, the
# second shows it again. The calculator answers each click with its settings
# page, which fills the dialog. Reports the time from each click to the
# dialog's first full paint: first opens and second opens apart.
# Needs a build; installs xdotool when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
runs=${1:-5}
source "$(dirname "$0")/script-helpers.sh"
need_command xdotool xdotool
program_scratch "$build" 10,10,640,480
scratch=$SCRATCH
export TESMO_REPORT_FRAMES=1
export TESMO_TOOLS="$root/tools" RUNS="$runs"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  for run in $(seq 1 "$RUNS"); do
    "$SCRATCH/program/tesmo" 2> "$SCRATCH/run$run.log" &
    host=$!
    sleep 8
    # A left click in the view switches the demo off.
    xdotool mousemove 330 250 click 1
    sleep 2
    # The "settings" button: 70 pixels wide, right of the demo button.
    for click in 1 2; do
      xdotool mousemove 576 21 click 1
      sleep 2
    done
    stop_tesmo $host "$SCRATCH/program"
    awk "/^tesmo: settings asked / {start=\$4}
         /^tesmo: dialog shown / && start {n++; print n, \$4 - start; start=0}" \
      "$SCRATCH/run$run.log" >> "$SCRATCH/opens"
  done
  awk "\$1 == 1 {print \$2}" "$SCRATCH/opens" > "$SCRATCH/first"
  awk "\$1 == 2 {print \$2}" "$SCRATCH/opens" > "$SCRATCH/again"
  for kind in first again; do
    awk -v kind="$kind" -v median="$(median "$SCRATCH/$kind")" "
      NR == 1 || \$1 < low {low = \$1} \$1 > high {high = \$1}
      END {printf \"settings click to dialog shown (%s open): %d clicks, median %d ms (from %d to %d ms)\\n\", kind, NR, median, low, high}" \
      "$SCRATCH/$kind"
  done
'
