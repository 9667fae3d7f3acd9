#!/usr/bin/env bash
# What starting the wallpaper costs: first picture with an empty and a warm
# shader cache, resident memory by mapping (see start_cost.cpp); an argument
# names another application binary to compare. Takes about a minute.
set -euo pipefail
exec bash "$(dirname "$0")/run_with_x.sh" start_cost "$@"
