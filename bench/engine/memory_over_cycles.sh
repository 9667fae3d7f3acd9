#!/usr/bin/env bash
# An hour of main-window opens and theme changes, the application's memory
# every ten minutes (see memory_over_cycles.py). Builds what it runs unless
# HALCYONITE_BINARY names a binary to measure (e.g. a copy of an older build,
# so the build folder can change while it runs).
set -euo pipefail
source "$(dirname "$0")/app_binary.sh"
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1
HALCYONITE_XVFB_SCREENS="-screen 0 1280x720x24" exec bash "$root/scripts/with-xvfb.sh" /usr/bin/python3 \
  "$root/bench/engine/memory_over_cycles.py" "$binary"
