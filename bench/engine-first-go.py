#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""The engine's first "go" against its later ones, position by position.

For each position of bench/positions.txt a fresh engine is started, told the level, and made to
search that position first and then every other one; so each position is searched once as a
fresh engine's first "go" and once after each other position. Reported per engine: the first
go's time and page faults against the same positions searched later (medians of the paired
ratios, and the faults). Time is the engine's own "info ... time" of the go's last line, in ms;
page faults are the engine process's minor faults over the go.

    bench/engine-first-go.py [ENGINE...]     (default build/korvald-engine; LEVEL=9)
"""
import os
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
engines = sys.argv[1:] or [os.path.join(here, "..", "build", "korvald-engine")]
level = os.environ.get("LEVEL", "9")
positions = []
with open(os.path.join(here, "positions.txt")) as f:
    for line in f:
        if " | " in line and not line.startswith("#"):
            positions.append(line.split(" | ", 1)[1].strip())


def minor_faults(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[7])


def session(engine, order):
    """(time ms, faults) of each go, in the order searched."""
    process = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                               bufsize=1)

    def send(command):
        process.stdin.write(command + "\n")
        process.stdin.flush()

    def until(prefix):
        last = None
        for line in process.stdout:
            if line.startswith("info depth"):
                last = line
            if line.startswith(prefix):
                return last
        raise RuntimeError(f"{engine} stopped before {prefix!r}")

    send("uci")
    until("uciok")
    send(f"setoption name Level value {level}")
    send("isready")
    until("readyok")
    results = []
    for fen in order:
        send(f"position fen {fen}")
        send("isready")
        until("readyok")
        before = minor_faults(process.pid)
        send("go")
        last = until("bestmove")
        faults = minor_faults(process.pid) - before
        words = last.split() if last else []
        time_ms = int(words[words.index("time") + 1]) if "time" in words else 0
        results.append((time_ms, faults))
    send("quit")
    process.wait()
    return results


for engine in engines:
    later = {fen: [] for fen in positions}
    first = {}
    for i, fen in enumerate(positions):
        order = [fen] + positions[:i] + positions[i + 1:]
        for searched, result in zip(order, session(engine, order)):
            if searched == fen and fen not in first:
                first[fen] = result
            else:
                later[searched].append(result)
    ratios = [first[fen][0] / statistics.median(t for t, _ in later[fen])
              for fen in positions if statistics.median(t for t, _ in later[fen]) >= 5]
    print(f"{engine} at level {level}: first go median "
          f"{statistics.median(t for t, _ in first.values())} ms, "
          f"{statistics.median(f for _, f in first.values())} page faults; "
          f"the same positions later median {statistics.median(statistics.median(t for t, _ in later[p]) for p in positions)} ms, "
          f"{statistics.median(f for p in positions for _, f in later[p])} page faults; "
          f"first against later, position by position (those of 5 ms or more): median ratio "
          f"{statistics.median(ratios):.2f} over {len(ratios)}")
