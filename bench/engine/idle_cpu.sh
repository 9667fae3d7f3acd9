#!/usr/bin/env bash
# What the wallpaper costs while the user works: CPU over 10 s running,
# with every screen covered by the frontmost application's windows, and
# paused (see idle_cpu.cpp). Takes about two minutes.
set -euo pipefail
exec bash "$(dirname "$0")/run_with_x.sh" idle_cpu "$@"
