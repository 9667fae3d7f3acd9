#!/usr/bin/env bash
# What the wallpaper costs while the user works: CPU over 10 s running,
# with every screen covered by the frontmost application's windows, and
# paused (see idle_cpu.cpp). Builds first; runs under a private Xvfb of one
# 1280x720 screen unless DISPLAY is set: the engine reads the window stack of
# the X screen it runs on, so only a single-screen server (or one root with
# several monitors) can be covered whole. Takes about two minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${HALCYONITE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bench/engine/idle_cpu"
fi
HALCYONITE_XVFB_SCREENS="-screen 0 1280x720x24" exec bash "$root/scripts/with-xvfb.sh" "$build/bench/engine/idle_cpu"
