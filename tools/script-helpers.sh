# Sourced by the measuring and screenshot scripts, and again by path inside
# the shells they run on a virtual display (functions do not cross into
# those shells).

# need_command COMMAND PACKAGE: installs the Debian package when the command
# is missing (through sudo when not root).
need_command() {
  command -v "$1" > /dev/null && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "$2"
}

# write_window_ini FILE FRAME [LINE...]: a Tesmo.ini that places all ten area
# windows at FRAME ("x,y,width,height"), then the further lines.
write_window_ini() {
  local file=$1 frame=$2 n
  shift 2
  {
    for n in 1 2 3 4 5 6 7 8 9 10; do printf 'COORD%d=%s\r\n' "$n" "$frame"; done
    if [ $# -gt 0 ]; then printf '%s\r\n' "$@"; fi
  } > "$file"
}

# program_scratch BUILD FRAME: makes the scratch folder SCRATCH (exported)
# with a private copy of BUILD's program folder, whose Tesmo.ini places the
# windows at FRAME, and runtime and config folders of its own (HOME is the
# scratch folder). When the script ends, every program started from that copy
# is killed and the folder removed.
program_scratch() {
  SCRATCH=$(mktemp -d)
  trap 'pkill -KILL -f "$SCRATCH/program/" 2> /dev/null || true; rm -rf "$SCRATCH"' EXIT
  mkdir -p "$SCRATCH/program" "$SCRATCH/config"
  mkdir -m 700 "$SCRATCH/runtime"
  cp -r "$1/bin/." "$SCRATCH/program/"
  write_window_ini "$SCRATCH/program/Tesmo.ini" "$2"
  export SCRATCH XDG_RUNTIME_DIR="$SCRATCH/runtime" XDG_CONFIG_HOME="$SCRATCH/config"
  export HOME="$SCRATCH" LIBGL_ALWAYS_SOFTWARE=1 TESMO_MESSAGE_BOXES=stderr
}

# cpu_ticks PID: the clock ticks of CPU (user and system) the process used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# stop_tesmo PID PROGRAM_DIR: asks the host to close, through PROGRAM_DIR's
# tesmo-send, and waits until process PID has ended.
stop_tesmo() {
  "$2/tesmo-send" TForm4 Tesmo 16 0 0 > /dev/null 2>&1 || true
  wait "$1" 2> /dev/null || true
}

# median FILE: the median of the numbers in FILE, one a line.
median() {
  sort -n "$1" | awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
