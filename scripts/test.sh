#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test
# suite (GPU tests on Mesa's software renderer, X tests under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${HALCYONITE_BUILD_DIR:-$root/build}"
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "$@"
