#!/usr/bin/env bash
# Measures how long tesmo takes from its start to the first rendered frame of
# an empty area window, RUNS times (default 5), on a virtual display, with
# xcalc's start to its first mapped window measured in the same run as the
# anchor. Each tesmo start gets a fresh program folder and runtime folder.
# Prints every run and the medians. Installs x11-apps when xcalc is missing.
#
# Usage: tools/measure-start.sh [RUNS] [--installed PREFIX]
# With --installed, each run also starts PREFIX/bin/tesmo (for example after
# `cmake --install build --prefix PREFIX`, or an unpacked package's usr/)
# with fresh user folders, so both layouts are measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESMO_BUILD_DIR:-$root/build}
runs=5
installed=
while [ $# -gt 0 ]; do
  case $1 in
    --installed) installed=$(cd "$2" && pwd); shift 2 ;;
    *) runs=$1; shift ;;
  esac
done
source "$(dirname "$0")/script-helpers.sh"
need_command xcalc x11-apps
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TESMO_BUILD="$build" TESMO_TOOLS="$root/tools" SCRATCH="$scratch" RUNS="$runs"
export TESMO_INSTALLED="$installed"
export LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr TESMO_REPORT_FIRST_FRAME=1
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  source "$TESMO_TOOLS/script-helpers.sh"
  timer="$TESMO_BUILD/bench/tesmo_start_timer"
  : > "$SCRATCH/xcalc"; : > "$SCRATCH/tesmo"; : > "$SCRATCH/tesmo_map"
  : > "$SCRATCH/installed"; : > "$SCRATCH/installed_map"
  for n in $(seq "$RUNS"); do
    x=$("$timer" -- xcalc | sed -n "s/^mapped_ms=\([0-9.]*\).*/\1/p")
    run="$SCRATCH/run$n"
    mkdir -m 700 -p "$run/runtime" "$run/config" "$run/program"
    cp "$TESMO_BUILD/bin/tesmo" "$run/program/"
    out=$(XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/config" \
      "$timer" --line "tesmo: first frame" -- "$run/program/tesmo")
    m=$(echo "$out" | sed -n "s/^mapped_ms=\([0-9.]*\).*/\1/p")
    f=$(echo "$out" | sed -n "s/.*line_ms=\([0-9.]*\).*/\1/p")
    echo "run $n: xcalc mapped after $x ms; tesmo mapped after $m ms, first frame after $f ms"
    echo "$x" >> "$SCRATCH/xcalc"; echo "$f" >> "$SCRATCH/tesmo"; echo "$m" >> "$SCRATCH/tesmo_map"
    if [ -n "$TESMO_INSTALLED" ]; then
      # A first start as well, with user folders of its own; its runner
      # starts after the first frame.
      mkdir -m 700 -p "$run/installed/runtime" "$run/installed/config"
      out=$(XDG_RUNTIME_DIR="$run/installed/runtime" XDG_CONFIG_HOME="$run/installed/config" \
        "$timer" --line "tesmo: first frame" -- "$TESMO_INSTALLED/bin/tesmo")
      im=$(echo "$out" | sed -n "s/^mapped_ms=\([0-9.]*\).*/\1/p")
      if_=$(echo "$out" | sed -n "s/.*line_ms=\([0-9.]*\).*/\1/p")
      echo "run $n: installed tesmo mapped after $im ms, first frame after $if_ ms"
      echo "$if_" >> "$SCRATCH/installed"; echo "$im" >> "$SCRATCH/installed_map"
    fi
  done
  echo "median of $RUNS: xcalc to first map $(median "$SCRATCH/xcalc") ms;" \
    "tesmo to first map $(median "$SCRATCH/tesmo_map") ms, to first frame $(median "$SCRATCH/tesmo") ms"
  if [ -n "$TESMO_INSTALLED" ]; then
    echo "median of $RUNS: installed tesmo to first map $(median "$SCRATCH/installed_map") ms," \
      "to first frame $(median "$SCRATCH/installed") ms"
  fi
'
