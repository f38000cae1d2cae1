#!/usr/bin/env bash
# Measures the things on a virtual display, from a private copy of the built
# program folder: a first start (the runner enters its four things and the
# calculator shows), then the clock picked from its tile with the pointer away.
# Reports over SECONDS (default 60) the CPU use of host and runner together
# with xclock -update 1 measured in the same interval as the anchor, then the
# runner's resident memory once it serves the four standard things.
# Installs x11-apps and xdotool when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
seconds=${1:-60}
source "$(dirname "$0")/script-helpers.sh"
need_command xclock x11-apps
need_command xdotool xdotool
program_scratch "$build" 20,20,640,480
scratch=$SCRATCH
mkdir "$scratch/home"
export HOME="$scratch/home" SECONDS_TO_MEASURE="$seconds" TESMO_TOOLS="$root/tools"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  "$SCRATCH/program/tesmo" > "$SCRATCH/tesmo.log" 2>&1 &
  host=$!
  sleep 10
  # The clock tile (the third); the click also stops the demo. The runner
  # that served the calculator ends with it; a new one serves the clock.
  xdotool mousemove 46 184 click 1
  xdotool mousemove 1200 1000
  sleep 8
  runner=$(pgrep -f "^$SCRATCH/program/tesob" | head -1)
  echo "host $host, runner $runner: $(pgrep -fc "^$SCRATCH/program/tesob") runner process(es)"
  xclock -update 1 -geometry 100x100+1100+10 &
  clock=$!
  sleep 2
  t0=$(( $(cpu_ticks $host) + $(cpu_ticks $runner) )); c0=$(cpu_ticks $clock)
  sleep "$SECONDS_TO_MEASURE"
  t1=$(( $(cpu_ticks $host) + $(cpu_ticks $runner) )); c1=$(cpu_ticks $clock)
  hz=$(getconf CLK_TCK)
  awk -v t=$((t1 - t0)) -v c=$((c1 - c0)) -v hz="$hz" -v s="$SECONDS_TO_MEASURE" "BEGIN {
    printf \"clock shown, host + runner over %d s: %.2f s CPU (%.3f %% of a core)\\n\", s, t / hz, 100 * t / hz / s
    printf \"xclock -update 1 (anchor) over %d s: %.2f s CPU (%.3f %% of a core)\\n\", s, c / hz, 100 * c / hz / s }"
  kill $clock
  # The other three standard things, handed over to the running runner.
  for model in calcT1.gkv calendT1.gkv compT1.gkv; do
    (cd "$SCRATCH/program" && ./tesob "$model")
    sleep 3
  done
  sleep 3
  echo "runner serving four things: $(awk "/VmRSS/ {printf \"%.1f\", \$2 / 1024}" /proc/$runner/status) MiB resident"
  stop_tesmo $host "$SCRATCH/program"
'
