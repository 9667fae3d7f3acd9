#!/usr/bin/env bash
# The sanitizer half of scripts/test.sh replays every fuzz target's seeds:
# each test labelled fuzz in this build is among those its label and name
# choice selects. Run from the build folder; a fuzz target added under a
# subsystem label the choice leaves out fails here, not silently.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/sanitize-selection.sh"
names() { sed -n 's/^ *Test *#[0-9]*: //p' | sort -u; }
fuzz=$(ctest -N -L '^fuzz$' | names)
chosen=$({ ctest -N -L "$sanitize_labels" -E "$sanitize_excluded"; ctest -N -R "$sanitize_names"; } | names)
if [ -z "$fuzz" ]; then
  echo "no test is labelled fuzz: the fuzz targets are not registered" >&2
  exit 1
fi
missing=$(comm -23 <(echo "$fuzz") <(echo "$chosen"))
if [ -n "$missing" ]; then
  echo "fuzz targets the sanitizer run leaves out:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "the sanitizer run replays all $(echo "$fuzz" | wc -l) fuzz targets:"
echo "$fuzz"
