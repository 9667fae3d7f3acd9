#!/usr/bin/env python3
"""Paired whole-process frame costs: two frame_cost_bench runs started together.

On a shared, loaded machine one run of frame_cost_bench swings by a fifth
from minute to minute, more than most changes it is meant to judge. Two
runs started at the same moment see the same load, so their ratio holds
still where their milliseconds do not. Each round starts both sides
together (which one is started first alternates), reads each side's
whole-process CPU a frame (the bench's process_cpu_us: the render thread
and llvmpipe's threads) and takes their ratio; the rounds give min /
median / max, with the load average beside them.

A side is BINARY:BENCHMARK, e.g.

  frame_cost_pairs.py build/bench/engine/frame_cost_bench:moving/glyphs \\
                      build/bench/engine/frame_cost_bench:moving/contour

for a theme against contour, or two binaries and one benchmark for a build
before a change against one after it; --first-env / --second-env give one
side its own environment (HALCYONITE_SHADER_FOLDER=<folder>: a shader edit
against the shaders built in). The ratio printed is first / second.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile


def parse_side(text):
    binary, sep, benchmark = text.rpartition(":")
    if not sep or not binary or not benchmark:
        raise argparse.ArgumentTypeError(f"{text!r} is not BINARY:BENCHMARK")
    return binary, benchmark


def start(side, frames, out_path, extra_env):
    binary, benchmark = side
    env = dict(os.environ)
    env.update(extra_env)
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    env["HALCYONITE_BENCH_FRAMES"] = str(frames)
    return subprocess.Popen(
        [binary, f"--benchmark_filter=^{benchmark}(/|$)", f"--benchmark_out={out_path}", "--benchmark_out_format=json"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
        env=env,
    )


def per_frame_us(process, out_path, side):
    _, stderr = process.communicate()
    if process.returncode != 0:
        sys.exit(f"{side[0]} {side[1]} failed ({process.returncode}): {stderr.decode(errors='replace')[-2000:]}")
    with open(out_path, encoding="utf-8") as file:
        runs = json.load(file)["benchmarks"]
    for run in runs:
        if run.get("name", "").startswith(side[1]) and "process_cpu_us" in run:
            return float(run["process_cpu_us"])
    sys.exit(f"{side[0]} printed no process_cpu_us for {side[1]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first", type=parse_side)
    parser.add_argument("second", type=parse_side)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--frames", type=int, default=30)
    parser.add_argument("--first-env", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--second-env", action="append", default=[], metavar="NAME=VALUE")
    args = parser.parse_args()
    envs = []
    for pairs in (args.first_env, args.second_env):
        if any("=" not in pair for pair in pairs):
            parser.error("an environment setting is NAME=VALUE")
        envs.append(dict(pair.split("=", 1) for pair in pairs))
    if args.rounds < 1 or args.frames < 1:
        parser.error("rounds and frames must be at least 1")

    ratios = []
    loads = []
    with tempfile.TemporaryDirectory() as folder:
        for index in range(args.rounds):
            sides = [(0, args.first), (1, args.second)]
            if index % 2:
                sides.reverse()
            load = os.getloadavg()[0]
            running = []
            for which, side in sides:
                out = os.path.join(folder, f"{index}-{which}.json")
                running.append((which, side, out, start(side, args.frames, out, envs[which])))
            cost = [0.0, 0.0]
            for which, side, out, process in running:
                cost[which] = per_frame_us(process, out, side)
            load = max(load, os.getloadavg()[0])
            ratio = cost[0] / cost[1] if cost[1] > 0 else float("nan")
            ratios.append(ratio)
            loads.append(load)
            print(f"round {index + 1}: {cost[0] / 1000:.1f} ms / {cost[1] / 1000:.1f} ms = {ratio:.3f}"
                  f"  (load {load:.1f}, {'first' if index % 2 == 0 else 'second'} started first)", flush=True)
    print(f"{args.first[1]} / {args.second[1]}: min {min(ratios):.2f} / median {statistics.median(ratios):.2f}"
          f" / max {max(ratios):.2f} over {len(ratios)} rounds, load {min(loads):.0f}-{max(loads):.0f}")


if __name__ == "__main__":
    main()
