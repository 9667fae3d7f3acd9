#!/usr/bin/env python3
"""The instructions a frame of one callgrind dump spent outside the GL driver.

    python3 bench/engine/callgrind_outside_gl.py <dump> [frames]

A dump of frame_cost_callgrind.sh (KEEP=<dir>: <dir>/<theme>/cg.out.<n>-01,
one measured frame of the render thread each, its side named in the dump's
"desc: Trigger" line; frames is then 1) counts the driver's work too, and
that part is not the same from run to run: a fence wait costs more when the
thread must sleep until the driver's threads are done. This
subtracts, from the dump's total, the inclusive cost of every call made from
outside the driver into it (GL's entry points are stubs with no object of
their own, in libglapi or in Mesa's driver), and prints per frame: the total,
the driver's part and the rest - our own code and the C library it calls.
"""
import re
import subprocess
import sys


def in_driver(name):
    return '[???]' in name or 'swrast' in name or 'libglapi' in name


def main():
    path = sys.argv[1]
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    tree = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--tree=calling', '--threshold=100',
                           '--auto=no', path], capture_output=True, text=True, check=True).stdout
    total = 0
    driver = 0
    caller = None
    for line in tree.splitlines():
        if 'PROGRAM TOTALS' in line:
            total = int(line.split()[0].replace(',', ''))
            continue
        match = re.match(r'\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+([*>])\s+(.*)', line)
        if not match:
            continue
        cost, kind, name = int(match.group(1).replace(',', '')), match.group(2), match.group(3)
        if kind == '*':
            caller = name
        elif caller is not None and not in_driver(caller) and in_driver(name):
            driver += cost
    print(f"total {total / frames:.0f} driver {driver / frames:.0f} outside {(total - driver) / frames:.0f}")


if __name__ == '__main__':
    main()
