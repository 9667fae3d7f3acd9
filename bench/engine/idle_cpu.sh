#!/usr/bin/env bash
# What the wallpaper costs while the user works: CPU over 10 s running,
# with every screen covered by the frontmost application's windows, and
# paused (see idle_cpu.cpp). Builds first; runs under a private Xvfb with the
# test set-up's two screens unless DISPLAY is set. Takes about two minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${HALCYONITE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bench/engine/idle_cpu"
fi
exec bash "$root/scripts/with-xvfb.sh" "$build/bench/engine/idle_cpu"
