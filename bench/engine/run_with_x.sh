#!/usr/bin/env bash
# Builds, then runs one of this folder's measuring programs (its name, then
# its arguments) under a private Xvfb of one screen (1280x720, or
# HALCYONITE_BENCH_SCREEN) unless DISPLAY is set: the engine reads the window stack of the X screen it runs on, so only a
# single-screen server (or one root with several monitors) can be covered
# whole.
set -euo pipefail
program=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${HALCYONITE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bench/engine/$program" "$@"
fi
HALCYONITE_XVFB_SCREENS="-screen 0 ${HALCYONITE_BENCH_SCREEN:-1280x720}x24" exec bash "$root/scripts/with-xvfb.sh" "$build/bench/engine/$program" "$@"
