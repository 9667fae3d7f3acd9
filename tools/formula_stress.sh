#!/usr/bin/env bash
# Runs tools/formula_stress (the whole application in one process, its math
# formula editor hammered while the wallpaper draws) on a private Xvfb of one
# 1920x1080 screen with a fresh home, under one GL setting, and says whether
# it survived:
#
#     tools/formula_stress.sh plain       [formula_stress arguments]
#     tools/formula_stress.sh mesa-debug  [formula_stress arguments]
#     tools/formula_stress.sh sanitize    [formula_stress arguments]
#
#   plain       the build in build/ (HALCYONITE_BUILD_DIR), GL as found
#   mesa-debug  the same with MESA_DEBUG=1, LIBGL_DEBUG=verbose and
#               LIBGL_ALWAYS_SOFTWARE=1: Mesa reports every GL error and
#               every call made without a current context on stderr
#   sanitize    AddressSanitizer and UBSan, built into build-sanitize/
#               (HALCYONITE_SANITIZE_BUILD_DIR) as scripts/test.sh --sanitize
#               builds it, with LIBGL_ALWAYS_SOFTWARE=1 and MESA_DEBUG=1
#
# e.g. tools/formula_stress.sh sanitize --applies 3000 --seed 7
# Before the setting, two options:
#
#   --openbox    runs openbox on the private display first, so the main
#                window is mapped, focused and moved by a window manager as
#                on a desktop (a bare Xvfb has none)
#   --backtrace  runs the program under gdb, which writes every thread's
#                backtrace to the log if it dies on a signal
#
# The log goes to $FORMULA_STRESS_LOG (default /tmp/formula-stress-<setting>-<pid>.log).
# Exit status: 0 when the run ended by itself with the wallpaper drawing, no
# sanitizer report and no Mesa error line but the expected one; else 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
openbox=false
backtrace=false
while [ "${1:-}" = --openbox ] || [ "${1:-}" = --backtrace ]; do
  case "$1" in
    --openbox) openbox=true ;;
    --backtrace) backtrace=true ;;
  esac
  shift
done
setting=${1:?plain, mesa-debug or sanitize}
shift
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true QTWEBENGINE_DISABLE_SANDBOX=1
case "$setting" in
  plain)
    build="${HALCYONITE_BUILD_DIR:-$root/build}"
    cmake --build "$build" --target formula_stress > /dev/null ;;
  mesa-debug)
    build="${HALCYONITE_BUILD_DIR:-$root/build}"
    cmake --build "$build" --target formula_stress > /dev/null
    export MESA_DEBUG=1 LIBGL_DEBUG=verbose LIBGL_ALWAYS_SOFTWARE=1 ;;
  sanitize)
    build="${HALCYONITE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
    if [ ! -f "$build/build.ninja" ]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYONITE_SANITIZE=ON > /dev/null
    fi
    cmake --build "$build" --target formula_stress > /dev/null
    export MESA_DEBUG=1 LIBGL_ALWAYS_SOFTWARE=1
    # Leaks are not looked for (Qt and the drivers keep caches until exit).
    # The web engine's Chromium frees some objects through another type's
    # delete, which this runtime reports as a size mismatch and cannot
    # suppress by library (scripts/sanitizer-suppressions.txt): the run makes
    # and drops web views all the time, so that one check is off. Every other
    # report stops the run.
    export ASAN_OPTIONS="detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=0:halt_on_error=1:suppressions=$root/scripts/sanitizer-suppressions.txt"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ;;
  *) echo "unknown setting: $setting (plain, mesa-debug or sanitize)" >&2; exit 2 ;;
esac

home=$(mktemp -d /tmp/formula-stress-home-XXXXXX)
log=${FORMULA_STRESS_LOG:-/tmp/formula-stress-$setting-$$.log}
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
export QT_QPA_PLATFORM=xcb

program=("$build/tools/formula_stress" "$@")
if $backtrace; then
  # Only a fatal signal stops the program; the others it uses are passed on.
  program=(gdb -q -batch -return-child-result -ex 'handle all nostop noprint pass'
           -ex 'handle SIGSEGV SIGBUS SIGFPE SIGILL SIGABRT stop print nopass'
           -ex run -ex 'thread apply all bt' --args "${program[@]}")
fi
if $openbox; then
  # openbox says it is up by running its start-up command.
  program=(bash -c '
    started=$(mktemp -u /tmp/formula-stress-openbox-XXXXXX)
    openbox --sm-disable --startup "touch $started" > /dev/null 2>&1 &
    wm=$!
    for _ in $(seq 1 200); do [ -e "$started" ] && break; sleep 0.05; done
    [ -e "$started" ] || { echo "openbox did not start" >&2; kill $wm 2>/dev/null; exit 1; }
    rm -f "$started"
    echo "formula_stress.sh: openbox runs on $DISPLAY"
    status=0
    "$@" || status=$?
    kill $wm 2>/dev/null || true
    wait $wm 2>/dev/null || true
    exit $status' openbox-run "${program[@]}")
fi

status=0
HALCYONITE_XVFB_SCREENS="-screen 0 1920x1080x24" \
  bash "$root/scripts/with-xvfb.sh" "${program[@]}" > "$log" 2>&1 || status=$?
summary=$(grep '^formula_stress: .* formulas applied' "$log" || true)
sanitizer=$(grep -c -E 'ERROR: AddressSanitizer|runtime error:' "$log" || true)
echo "setting: $setting$($openbox && echo ', under openbox'); exit status $status; sanitizer reports $sanitizer; log $log"
echo "${summary:-no summary: the run did not end by itself (see the log)}"
# Mesa's error lines, each kind once with its count. Qt Quick 6.4's OpenGL
# backend enables GL_POINT_SPRITE on every context it sets up (each time a
# window is shown), which the core profile the application asks for refuses:
# that line is expected and harmless; any other is worth a look.
grep -E '^Mesa: User error|without a (current|rendering) context' "$log" | sort | uniq -c || true
unexpected=$(grep -E '^Mesa: User error|without a (current|rendering) context' "$log" | grep -vc 'glEnable(GL_POINT_SPRITE)' || true)
[ "$status" -eq 0 ] && [ -n "$summary" ] && [ "$sanitizer" -eq 0 ] && [ "$unexpected" -eq 0 ]
