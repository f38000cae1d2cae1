#!/usr/bin/env bash
# Fuzzes every parser and message handler: installs clang with its fuzzing
# runtime when missing, builds the fuzz targets (fuzz/) with AddressSanitizer
# and UndefinedBehaviorSanitizer, runs each for SECONDS (default 60) and ends
# with a table of executions and coverage per target.
#
#   tools/fuzz.sh [SECONDS]
#   TESMO_FUZZ_TARGETS="model_file view_file" tools/fuzz.sh 30
#   TESMO_FUZZ_JOBS=2 tools/fuzz.sh 600     # two targets at a time
#
# Each target grows its own working corpus in the fuzz build folder, starting
# from fuzz/corpus/<target>; inputs that fail land in
# <build>/fuzz-artifacts/<target>/. Copy such an input to
# fuzz/regressions/<target>/ once the fault is mended, so the replay tests
# keep it. Everything runs at low priority, one target at a time unless
# TESMO_FUZZ_JOBS asks for more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=${1:-60}
build=${TESMO_FUZZ_BUILD_DIR:-$root/build-fuzz}

packages=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

nice -n 15 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTESMO_FUZZ=ON \
  -DTESMO_BUILD_TESTS=OFF -DTESMO_BUILD_BENCH=OFF -DTESMO_GUI_TESTS=OFF -DTESMO_CCACHE=OFF >/dev/null
nice -n 15 cmake --build "$build" -j1 --target tesmo_fuzzers

if [ -n "${TESMO_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$TESMO_FUZZ_TARGETS"
else
  targets=()
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

# The fuzzers run in a folder of their own: the targets that load models
# resolve the file names they read against it. It is in memory when the
# machine has /dev/shm: the targets that read files write one per input,
# and on a disk that alone took two thirds of their time.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime" "$scratch/config" "$scratch/tmp"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" TMPDIR="$scratch/tmp"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}

jobs=${TESMO_FUZZ_JOBS:-1}
summary="$scratch/summary"
mkdir "$summary"

# Runs one target and leaves its table line in $summary/<target>.
fuzz_target() {
  local target=$1
  local program="$build/fuzz/fuzz_$target"
  local work="$build/fuzz-work/$target"
  local artifacts="$build/fuzz-artifacts/$target"
  local log="$build/fuzz-logs/$target.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  local dict=()
  if [ -f "fuzz/dict/$target.dict" ]; then dict=(-dict="$root/fuzz/dict/$target.dict"); fi
  echo "== $target: ${seconds}s"
  local result=ok
  # A single input may take 10 s and 2 GB at most; more is a fault too.
  if ! (cd "$scratch" && nice -n 15 "$program" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus/$target") >"$log" 2>&1; then
    result="FAILED (see $log)"
  fi
  local execs last cov ft corpus
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(find "$work" -type f | wc -l)
  printf '%-18s %12s %8s %8s %8s  %s\n' "$target" "${execs:--}" "${cov:--}" \
    "${ft:--}" "$corpus" "$result" >"$summary/$target"
}

running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_target "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  if grep -q FAILED "$summary/$target"; then status=1; fi
done
echo
{
  printf '%-18s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
  for target in "${targets[@]}"; do cat "$summary/$target"; done
} | tee "$build/fuzz-logs/summary-$(date +%Y%m%d-%H%M%S).txt"
exit $status
