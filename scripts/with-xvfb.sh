#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb with two screens of
# different heights (1280x720 and 1024x768), then stops the server.
# HALCYONITE_XVFB_SCREENS replaces the screens (e.g. "-screen 0 1280x720x24").
# The server picks a free display number itself and says which once it is
# ready, so runs side by side never share one.
set -euo pipefail
read -r -a screens <<< "${HALCYONITE_XVFB_SCREENS:--screen 0 1280x720x24 -screen 1 1024x768x24}"
ready=$(mktemp)
log=$(mktemp /tmp/xvfb-XXXXXX.log)
# -noreset: the server stays as it is when its last client leaves, rather than
# resetting between tests (a reset with GLX has been seen to abort Xvfb).
Xvfb -displayfd 3 "${screens[@]}" +extension RANDR +extension GLX -nolisten tcp -noreset 3>"$ready" >"$log" 2>&1 &
xvfb=$!
# The command's status is the script's: a server already gone by now must not
# turn a passing run into a failure (errexit applies inside the trap too).
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 200); do
  [ -s "$ready" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb did not start" >&2; cat "$log" >&2; exit 1; }
display=":$(head -n1 "$ready")"
DISPLAY="$display" "$@"
