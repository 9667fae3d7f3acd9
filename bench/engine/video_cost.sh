#!/usr/bin/env bash
# What the video theme costs beside mpv playing the same movie on the same
# software GL (see video_cost.cpp); arguments: another application binary,
# the seconds measured each time. Needs mpv (scripts/packages-bench.txt).
# Takes about four minutes.
set -euo pipefail
exec bash "$(dirname "$0")/run_with_x.sh" video_cost "$@"
