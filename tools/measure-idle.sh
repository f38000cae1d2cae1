#!/usr/bin/env bash
# Measures what an idle host costs: starts tesmo from a private copy of the
# program folder on a virtual display, has the test thing load a small model,
# keeps the pointer away from the window, and reports the host's CPU time,
# its voluntary wake-ups and its resident memory over SECONDS (default 60).
# Needs a build with tests (build/tests/tesmo-test-thing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
seconds=${1:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime" "$scratch/config" "$scratch/program"
cp "$build/bin/tesmo" "$scratch/program/"
# The window sits in the top-left corner; the virtual display's pointer rests
# in its middle, away from it.
for n in 1 2 3 4 5 6 7 8 9 10; do printf 'COORD%d=10,10,400,300\r\n' "$n"; done \
  > "$scratch/program/Tesmo.ini"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr SECONDS_TO_MEASURE="$seconds"
export TESMO_BUILD="$build" TESMO_ROOT="$root" SCRATCH="$scratch"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$SCRATCH/program/tesmo" > "$SCRATCH/tesmo.log" 2>&1 &
  host=$!
  sleep 2
  "$TESMO_BUILD/tests/tesmo-test-thing" --title Toy --model "$TESMO_ROOT/docs/sample/desk_toy.gkv" \
    --log "$SCRATCH/thing.log" &
  sleep 5
  ticks() { awk "{print \$14+\$15}" /proc/$host/stat; }
  wakeups() { awk "/^voluntary_ctxt_switches/ {print \$2}" /proc/$host/status; }
  t0=$(ticks); w0=$(wakeups)
  sleep "$SECONDS_TO_MEASURE"
  t1=$(ticks); w1=$(wakeups)
  hz=$(getconf CLK_TCK)
  rss=$(awk "/VmRSS/ {print \$2}" /proc/$host/status)
  awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$SECONDS_TO_MEASURE" -v w=$((w1 - w0)) -v rss="$rss" \
    "BEGIN { printf \"host over %d s: %.2f s CPU (%.3f %% of a core), %d wake-ups, %d MiB resident\\n\", s, t / hz, 100 * t / hz / s, w, rss / 1024 }"
  "$TESMO_BUILD/bin/tesmo-send" TForm4 Tesmo 16 0 0 > /dev/null 2>&1 || true
  wait $host
'
