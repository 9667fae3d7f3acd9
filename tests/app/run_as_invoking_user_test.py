#!/usr/bin/python3
"""The program started by scripts/run.sh through sudo runs as the person who
ran it, on their display: scripts/as-invoking-user.sh run as root with the
variables sudo sets, the command it starts telling who it runs as.

    /usr/bin/python3 run_as_invoking_user_test.py SOURCE_DIR

Exits 0 when every check holds, 1 on a failure, 77 (skipped) where the test
does not run as root.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
# Prints what the program would see, one "name=value" a line.
PROBE = r'''#!/bin/sh
echo "uid=$(id -u)"
echo "groups=$(id -G)"
echo "HOME=$HOME"
echo "USER=${USER-}"
echo "DISPLAY=${DISPLAY-}"
echo "XAUTHORITY=${XAUTHORITY-}"
echo "XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR-unset}"
echo "SUDO_USER=${SUDO_USER-unset}"
'''


def run(script, probe, extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": ":7", "XAUTHORITY": "/run/user/1000/xauth",
           "XDG_RUNTIME_DIR": "/run/user/0"}
    env.update(extra)
    done = subprocess.run(["bash", script, probe, "--an-argument"], env=env, capture_output=True, text=True,
                          timeout=60)
    seen = dict(line.split("=", 1) for line in done.stdout.splitlines() if "=" in line)
    return done.returncode, seen, done.stderr


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.geteuid() != 0:
        print("Skipped cases (none failed):\n  the helper needs root to change to another user; not run as root")
        return SKIPPED
    script = os.path.join(sys.argv[1], "scripts", "as-invoking-user.sh")
    person = pwd.getpwnam("nobody")
    sudo = {"SUDO_USER": "nobody", "SUDO_UID": str(person.pw_uid), "SUDO_GID": str(person.pw_gid),
            "SUDO_COMMAND": "/usr/bin/bash scripts/run.sh"}
    failures = []

    def check(what, ok, seen):
        print("%s %s%s" % ("ok  " if ok else "FAIL", what, "" if ok else ": %s" % seen))
        if not ok:
            failures.append(what)

    folder = tempfile.mkdtemp(prefix="halcyonite-run-as-")
    try:
        os.chmod(folder, 0o755)
        open_probe = os.path.join(folder, "probe")
        closed = os.path.join(folder, "closed")
        os.mkdir(closed, 0o700)
        closed_probe = os.path.join(closed, "probe")
        for path in (open_probe, closed_probe):
            with open(path, "w") as f:
                f.write(PROBE)
            os.chmod(path, 0o755)

        status, seen, errors = run(script, open_probe, sudo)
        check("through sudo: runs as that person", status == 0 and seen.get("uid") == str(person.pw_uid),
              (status, seen, errors))
        check("with no group of root's", "0" not in seen.get("groups", "0").split(), seen.get("groups"))
        check("in their own home", seen.get("HOME") == person.pw_dir and seen.get("USER") == "nobody", seen)
        check("on the display sudo kept", seen.get("DISPLAY") == ":7"
              and seen.get("XAUTHORITY") == "/run/user/1000/xauth", seen)
        check("not with root's runtime folder", seen.get("XDG_RUNTIME_DIR") != "/run/user/0", seen)
        check("without sudo's variables", seen.get("SUDO_USER") == "unset", seen)

        status, seen, errors = run(script, closed_probe, sudo)
        check("a program that person cannot reach runs as root and says why",
              status == 0 and seen.get("uid") == "0" and "cannot run" in errors, (status, seen, errors))

        status, seen, errors = run(script, open_probe, {})
        check("without sudo: runs as it is", status == 0 and seen.get("uid") == "0"
              and seen.get("XDG_RUNTIME_DIR") == "/run/user/0", (status, seen, errors))

        status, seen, errors = run(script, open_probe, dict(sudo, SUDO_USER="root", SUDO_UID="0", SUDO_GID="0"))
        check("root's own sudo: runs as root", status == 0 and seen.get("uid") == "0", (status, seen, errors))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
