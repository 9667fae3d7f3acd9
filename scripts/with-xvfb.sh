#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb with two screens of
# different heights (1280x720 and 1024x768), then stops the server.
# HALCYONITE_XVFB_SCREENS replaces the screens (e.g. "-screen 0 1280x720x24").
set -euo pipefail
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
read -r -a screens <<< "${HALCYONITE_XVFB_SCREENS:--screen 0 1280x720x24 -screen 1 1024x768x24}"
Xvfb "$display" "${screens[@]}" +extension RANDR +extension GLX -nolisten tcp >/tmp/xvfb-${display#:}.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
DISPLAY="$display" "$@"
