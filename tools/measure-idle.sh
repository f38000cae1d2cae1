#!/usr/bin/env bash
# Measures what an idle host costs. On a virtual display it starts tesmo from
# a private copy of the program folder, has the test thing load a small
# model, stops the demo a first start turns on with a click in the view,
# keeps the pointer away from the window, and reports the host's CPU
# time, its voluntary wake-ups and its resident memory over SECONDS (default
# 60). In the same interval it measures `xclock -update 1` as the anchor.
# Then it starts a fresh host with the 300-part keypad model
# (docs/sample/keypad_300.gkv) and reports its resident memory.
# Needs a build with tests (build/tests/tesmo-test-thing); installs x11-apps
# and xdotool when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
seconds=${1:-60}
source "$(dirname "$0")/script-helpers.sh"
need_command xclock x11-apps
need_command xdotool xdotool
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/program"
cp "$build/bin/tesmo" "$scratch/program/"
# The window sits in the top-left corner; the virtual display's pointer rests
# in its middle, away from it.
write_window_ini "$scratch/program/Tesmo.ini" 10,10,400,300
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr SECONDS_TO_MEASURE="$seconds"
export TESMO_BUILD="$build" TESMO_ROOT="$root" TESMO_TOOLS="$root/tools" SCRATCH="$scratch"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  # Starts a host with its own runtime folder and a thing with MODEL; sets
  # host to the host process.
  start_host() {
    rm -rf "$SCRATCH/runtime" "$SCRATCH/config"
    mkdir -m 700 "$SCRATCH/runtime" "$SCRATCH/config"
    export XDG_RUNTIME_DIR="$SCRATCH/runtime" XDG_CONFIG_HOME="$SCRATCH/config"
    "$SCRATCH/program/tesmo" > "$SCRATCH/tesmo.log" 2>&1 &
    host=$!
    sleep 2
    "$TESMO_BUILD/tests/tesmo-test-thing" --title Toy --model "$1" --log "$SCRATCH/thing.log" &
    sleep 5
    # A first start turns the demo on; a click in the view stops it. The
    # pointer then leaves the window.
    xdotool mousemove 210 160 click 1
    xdotool mousemove 1000 700
    sleep 2
  }
  wakeups() { awk "/^voluntary_ctxt_switches/ {print \$2}" /proc/$1/status; }
  rss() { awk "/VmRSS/ {print int(\$2 / 1024)}" /proc/$1/status; }
  report() {
    awk -v name="$1" -v t="$2" -v hz="$(getconf CLK_TCK)" -v s="$SECONDS_TO_MEASURE" -v w="$3" \
      -v rss="$4" "BEGIN { printf \"%s over %d s: %.2f s CPU (%.3f %% of a core), %d wake-ups (%.2f/s), %d MiB resident\\n\", name, s, t / hz, 100 * t / hz / s, w, w / s, rss }"
  }

  xclock -update 1 -geometry 100x100+600+10 &
  clock=$!
  start_host "$TESMO_ROOT/docs/sample/desk_toy.gkv"
  t0=$(cpu_ticks $host); w0=$(wakeups $host); c0=$(cpu_ticks $clock); d0=$(wakeups $clock)
  sleep "$SECONDS_TO_MEASURE"
  t1=$(cpu_ticks $host); w1=$(wakeups $host); c1=$(cpu_ticks $clock); d1=$(wakeups $clock)
  report "tesmo, idle with a small model" $((t1 - t0)) $((w1 - w0)) "$(rss $host)"
  report "xclock -update 1 (anchor)" $((c1 - c0)) $((d1 - d0)) "$(rss $clock)"
  kill $clock
  stop_tesmo $host "$TESMO_BUILD/bin"

  start_host "$TESMO_ROOT/docs/sample/keypad_300.gkv"
  parts=$(grep -c "^\[ob" "$TESMO_ROOT/docs/sample/keypad_300.gkv")
  echo "tesmo with the $parts-part keypad model loaded: $(rss $host) MiB resident"
  stop_tesmo $host "$TESMO_BUILD/bin"
'
