#!/usr/bin/env bash
# Runs a command as the person who ran the calling script through sudo:
# setting up and building need root, the program does not, and as root the
# web engine can keep none of its pages in its sandbox. Without sudo (or
# from root's own sudo) the command runs as it is.
#
#     bash scripts/as-invoking-user.sh COMMAND [ARGUMENT...]
#
# The display stays the person's: DISPLAY and XAUTHORITY as sudo kept them,
# HOME their own (X's default authority file is ~/.Xauthority), and their
# session's runtime folder and bus where they are there. Where that person
# cannot run the command (it lies under a folder closed to them, such as
# /root), it runs as root and says why.
set -euo pipefail
if [ "$(id -u)" != 0 ] || [ -z "${SUDO_USER:-}" ] || [ -z "${SUDO_UID:-}" ] || [ "$SUDO_UID" = 0 ]; then
  exec "$@"
fi
uid=$SUDO_UID
gid=${SUDO_GID:-$(id -g "$uid")}
as_person=(setpriv "--reuid=$uid" "--regid=$gid" --init-groups)
if ! "${as_person[@]}" test -x "$1"; then
  echo "$SUDO_USER cannot run $1 (a folder on its way is closed to them); starting it as root." >&2
  exec "$@"
fi
home=$(getent passwd "$uid" | cut -d: -f6)
settings=(HOME="${home:-/}" USER="$SUDO_USER" LOGNAME="$SUDO_USER")
runtime=/run/user/$uid
unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS SUDO_USER SUDO_UID SUDO_GID SUDO_COMMAND
if [ -d "$runtime" ]; then
  settings+=(XDG_RUNTIME_DIR="$runtime")
  [ -S "$runtime/bus" ] && settings+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")
fi
exec "${as_person[@]}" env "${settings[@]}" "$@"
