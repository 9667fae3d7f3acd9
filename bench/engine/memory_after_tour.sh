#!/usr/bin/env bash
# What the application keeps after a tour of every theme against a fresh
# start, and both against a bare Qt Quick program (see memory_after_tour.py).
# Builds what it runs; about six minutes a round (ROUNDS=3).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${HALCYONITE_BUILD_DIR:-$root/build}"
cmake --build "$build" -j 3 --target halcyonite bare_quick_window >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1
HALCYONITE_XVFB_SCREENS="-screen 0 1280x720x24" exec bash "$root/scripts/with-xvfb.sh" /usr/bin/python3 \
  "$root/bench/engine/memory_after_tour.py" "$build/src/app/halcyonite" "$build/bench/engine/bare_quick_window"
