#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test
# suite (GPU tests on Mesa's software renderer, X tests under Xvfb).
#
#     scripts/test.sh [ctest arguments]
#     scripts/test.sh --sanitize [ctest arguments]
#
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (HALCYONITE_SANITIZE_BUILD_DIR) and runs the logic tests
# under them: the platform, settings, scenes and app labels and the curve
# expression tests. Only the targets those tests need are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1

if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="${HALCYONITE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # Configured every time (a few seconds), so tests added since the last run
  # are listed below.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYONITE_SANITIZE=ON > /dev/null
  labels='^(platform|settings|scenes|app)$'
  names='math_expression'
  cd "$build"
  # A test is built under its own name, except those that run a script
  # against the application (the screen-reader test): keep the names that
  # are targets.
  mapfile -t targets < <({ ctest -N -L "$labels"; ctest -N -R "$names"; } | sed -n 's/^ *Test *#[0-9]*: //p' |
    grep -Fxf <(ninja -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): phony$/\1/p'))
  # The app tests start the application itself.
  cmake --build "$build" --target halcyonite "${targets[@]}"
  # Leaks are not looked for: Qt and the graphics drivers keep caches until
  # exit on purpose. The suppressions name only other projects' libraries.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:suppressions=$root/scripts/sanitizer-suppressions.txt"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  status=0
  bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" -L "$labels" "$@" || status=$?
  bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" -R "$names" "$@" || status=$?
  exit $status
fi

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${HALCYONITE_BUILD_DIR:-$root/build}"
cd "$build"
bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "$@"
