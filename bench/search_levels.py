#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""Median and longest time of a computer's move per level, from one or more builds of
korvald_bench, runs interleaved so that a busy machine weighs on each build alike.

  bench/search_levels.py build-rel/korvald_bench [OTHER/korvald_bench ...] [--runs N]

Each run times every position of bench/positions.txt at levels 0 to 9 (FastMove); the figure for
a position is its median over the runs, then the median and the maximum over the positions."""
import json
import statistics
import subprocess
import sys


def one_run(bench):
    out = subprocess.run(
        [bench, "--benchmark_filter=FastMove/", "--benchmark_format=json",
         "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        _, level, position = entry["run_name"].split("/")[:3]
        times[(int(level), position)] = entry["real_time"]  # milliseconds
    return times


def main():
    args = sys.argv[1:]
    runs = 3
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    samples = {bench: {} for bench in args}
    for _ in range(runs):
        for bench in args:
            for key, ms in one_run(bench).items():
                samples[bench].setdefault(key, []).append(ms)
    print("level  " + "  ".join(f"{b[-40:]:>40}" for b in args))
    for level in range(10):
        cells = []
        for bench in args:
            per_position = [statistics.median(v) for (l, _), v in samples[bench].items()
                            if l == level]
            cells.append(f"median {statistics.median(per_position):9.2f} ms "
                         f"max {max(per_position):9.2f} ms")
        print(f"{level:5}  " + "  ".join(f"{c:>40}" for c in cells))


if __name__ == "__main__":
    main()
