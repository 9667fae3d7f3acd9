#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole test
# suite (GPU tests on Mesa's software renderer, X tests under Xvfb).
#
#     scripts/test.sh [ctest arguments]
#     scripts/test.sh --sanitize [ctest arguments]
#
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (HALCYONITE_SANITIZE_BUILD_DIR) and runs the logic tests
# under them: the platform, settings, scenes and app labels, every fuzz
# target over its seeds and the curve expression tests
# (scripts/sanitize-selection.sh). Only the targets those tests need are
# built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_DISABLE_SANDBOX=1

# Ends a run with what it skipped and why. CTest shows a skipped test as
# "Skipped" and lists it under "The following tests did not run", without the
# reason; a test that skips prints its skipped cases, each with its reason,
# under "Skipped cases (none failed):" (tests/support/TestRun.cpp), and CTest's
# log of the run holds every test's output.
list_skips() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; listing = 0; next }
    $0 == "Skipped cases (none failed):" { if (!found++) print "Skipped:"; print "  " name; listing = 1; next }
    listing && /^  / { print "  " $0; next }
    { listing = 0 }
    END { if (!found) print "No test skipped a case." }
  ' "$log"
}

if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="${HALCYONITE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # Configured every time (a few seconds), so tests added since the last run
  # are listed below.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYONITE_SANITIZE=ON > /dev/null
  source "$root/scripts/sanitize-selection.sh"
  labels=$sanitize_labels
  names=$sanitize_names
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
  bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" -L "$labels" -E "$sanitize_excluded" "$@" \
    || status=$?
  list_skips "$build"
  bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" -R "$names" "$@" || status=$?
  list_skips "$build"
  exit $status
fi

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${HALCYONITE_BUILD_DIR:-$root/build}"
cd "$build"
status=0
bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
list_skips "$build"
exit $status
