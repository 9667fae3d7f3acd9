#!/usr/bin/env bash
# What the wallpaper costs while the user works: CPU and wake-ups by thread
# under openbox (running with the pointer at rest; covered by a maximised
# terminal, paused by the hot key, and both, with the pointer moving), then
# without a window manager (see idle_cpu.cpp). Takes about six minutes;
# "openbox" as the first argument measures only the first part (three);
# "costs [other application binary]" measures at rest and under load, that
# build beside this one (some 25 minutes with another build; see idle_cpu.cpp).
set -euo pipefail
exec bash "$(dirname "$0")/run_with_x.sh" idle_cpu "$@"
