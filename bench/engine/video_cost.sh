#!/usr/bin/env bash
# What the video theme costs beside mpv (through OpenGL and through X
# images) playing the same movies on the same software GL (see
# video_cost.cpp), on a private Xvfb of one 1920x1080 screen unless DISPLAY
# is set. Arguments: another application binary ("" for this build's), the
# seconds measured each time, the rounds, the movies (names joined by
# commas). Needs ffmpeg and mpv (scripts/packages-bench.txt). All eight
# movies, three rounds: about 25 minutes.
set -euo pipefail
export HALCYONITE_BENCH_SCREEN="${HALCYONITE_BENCH_SCREEN:-1920x1080}"
exec bash "$(dirname "$0")/run_with_x.sh" video_cost "$@"
