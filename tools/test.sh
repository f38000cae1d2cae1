#!/usr/bin/env bash
# Installs what is missing, builds Tesmo with its tests and runs every test.
# Runs under a virtual X display when none is available.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/install-deps.sh

build=${TESMO_BUILD_DIR:-$root/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

# The logic tests run a second time built with AddressSanitizer and
# UndefinedBehaviorSanitizer (TESMO_SANITIZE=0 skips that pass).
sanitize=${TESMO_SANITIZE:-1}
asan_build=${TESMO_ASAN_BUILD_DIR:-$root/build-asan}
if [ "$sanitize" = 1 ]; then
  cmake -S . -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESMO_SANITIZE=ON \
    -DTESMO_BUILD_BENCH=OFF -DTESMO_GUI_TESTS=OFF
  cmake --build "$asan_build" -j"$(nproc)"
fi

# Tests never see the user's own runtime or config folders.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
mkdir -m 700 "$scratch/runtime" "$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb} LIBGL_ALWAYS_SOFTWARE=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The virtual X server runs with -noreset: without it the server resets each
# time its last client leaves, and a test connecting at that moment is refused.
run_tests() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}

status=0
if [ "$sanitize" = 1 ]; then
  echo "== Logic tests built with AddressSanitizer and UndefinedBehaviorSanitizer"
  # Logic tests run on Qt's offscreen platform and need no display; so does
  # listing them, which starts some of the test programs.
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$asan_build" --output-on-failure -j"$(nproc)" \
    -L unit || status=1
fi
echo "== All tests"
run_tests ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=1
exit $status
