#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and starts Halcyonite on the
# current X display (or, with no display, under a private Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
app="${HALCYONITE_BUILD_DIR:-$root/build}/src/app/halcyonite"
# Set up and built as root; run through sudo, the program runs as the
# person who ran it.
as_person=(bash "$root/scripts/as-invoking-user.sh")
if [ -n "${DISPLAY:-}" ]; then
  exec "${as_person[@]}" "$app" "$@"
else
  echo "No DISPLAY: starting under a private Xvfb." >&2
  exec bash "$root/scripts/with-xvfb.sh" "${as_person[@]}" "$app" "$@"
fi
