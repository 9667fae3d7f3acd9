#!/usr/bin/env bash
# Configures (once) and builds everything into build/ with Ninja and ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
build="${HALCYONITE_BUILD_DIR:-$root/build}"
# The pinned web scripts the resources embed (scripts/setup.sh installs them
# too); a checkout made before they existed gets them here.
if [ ! -f "$root/node_modules/mathjax/es5/tex-svg.js" ]; then
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build"
