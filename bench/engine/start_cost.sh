#!/usr/bin/env bash
# What starting the wallpaper costs and what it keeps: first picture with an
# empty and a warm shader cache, resident memory by mapping in the states a
# person reaches (see start_cost.cpp); an argument names another application
# binary to compare. Takes about five minutes (ROUNDS=3).
set -euo pipefail
exec bash "$(dirname "$0")/run_with_x.sh" start_cost "$@"
