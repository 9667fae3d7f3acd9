#!/usr/bin/env bash
# Frames the desktop draws after the pointer stops, at a forced low frame
# rate: a 1920x1080 screen, the application held to one core (CORE, default
# 3) and llvmpipe to one thread (see frames_after_motion.py). Builds what it
# runs unless HALCYONITE_BINARY names a binary to measure.
set -euo pipefail
source "$(dirname "$0")/app_binary.sh"
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1 LP_NUM_THREADS=1
HALCYONITE_XVFB_SCREENS="-screen 0 1920x1080x24" exec bash "$root/scripts/with-xvfb.sh" \
  taskset -c "${CORE:-3}" /usr/bin/python3 "$root/bench/engine/frames_after_motion.py" "$binary"
