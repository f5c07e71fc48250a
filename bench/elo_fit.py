#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""Elo ratings from XBoard's PGN files: one maximum-likelihood fit over every game, with the
Stockfish players fixed at their UCI_Elo, draws counting half, games lost on time left out, and a
95% interval from the fit's curvature. Beside each KORVALD setting, the median time it took per
move (from the comments XBoard writes after each engine move, "{score/depth seconds}"), and the
number of games it played; then each pairing's score as played, and the games lost on time.

    python3 bench/elo_fit.py GAMES.pgn...
"""
import math
import re
import statistics
import sys
from collections import defaultdict

ANCHOR = re.compile(r"^Stockfish Elo (\d+)$")
SCALE = math.log(10) / 400


def read_games(paths, on_time=None):
    for path in paths:
        text = open(path, encoding="utf-8", errors="replace").read()
        for block in re.split(r"\n(?=\[Event )", text):
            tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
            if "White" not in tags or tags.get("Result") not in ("1-0", "0-1", "1/2-1/2"):
                continue
            # A flag that fell says nothing of the moves: the clocks were short on a busy machine.
            if re.search(r"\{[^}]*on time[^}]*\}\s*(1-0|0-1|1/2-1/2)\s*$", block):
                if on_time is not None:
                    on_time.append(tags)
                continue
            movetext = re.sub(r"^\[.*\]$", "", block, flags=re.M)
            yield tags, movetext


def move_times(movetext):
    """Seconds per move for White and for Black, from the comments after each move."""
    times = {"white": [], "black": []}
    side, last_mover = "white", None
    for token in re.findall(r"\{[^}]*\}|\S+", movetext):
        if token.startswith("{"):
            # XBoard leaves the time out when the move took less than 0.05 s.
            found = re.match(r"\{[+-]?[\d.]+/\d+(?: ([\d.]+))?\}", token)
            if found and last_mover:
                times[last_mover].append(float(found.group(1) or 0))
            continue
        if re.match(r"^\d+\.+$", token) or token in ("1-0", "0-1", "1/2-1/2", "*"):
            last_mover = None
            continue
        last_mover, side = side, ("black" if side == "white" else "white")
    return times


def fit(games, players, anchors):
    free = [p for p in players if p not in anchors]
    rating = {p: anchors.get(p, 1500.0) for p in players}
    for _ in range(200):
        gradient = defaultdict(float)
        hessian = defaultdict(float)
        for white, black, score in games:
            expected = 1 / (1 + 10 ** ((rating[black] - rating[white]) / 400))
            weight = SCALE * SCALE * expected * (1 - expected)
            for player, sign in ((white, 1), (black, -1)):
                gradient[player] += sign * SCALE * (score - expected)
            hessian[white, white] += weight
            hessian[black, black] += weight
            hessian[white, black] -= weight
            hessian[black, white] -= weight
        step = solve([[hessian[a, b] for b in free] for a in free], [gradient[a] for a in free])
        for player, delta in zip(free, step):
            rating[player] += max(-200, min(200, delta))
        if max((abs(d) for d in step), default=0) < 0.01:
            break
    covariance = invert([[hessian[a, b] for b in free] for a in free])
    error = {p: 1.96 * math.sqrt(covariance[i][i]) for i, p in enumerate(free)}
    return rating, error


def solve(matrix, vector):
    inverse = invert(matrix)
    return [sum(inverse[i][j] * vector[j] for j in range(len(vector))) for i in range(len(vector))]


def invert(matrix):
    n = len(matrix)
    a = [row[:] + [1.0 if i == j else 0.0 for j in range(n)] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        div = a[col][col] or 1e-12
        a[col] = [x / div for x in a[col]]
        for r in range(n):
            if r != col and a[r][col]:
                factor = a[r][col]
                a[r] = [x - factor * y for x, y in zip(a[r], a[col])]
    return [row[n:] for row in a]


def main(paths):
    games, players, anchors = [], set(), {}
    times = defaultdict(list)
    counts = defaultdict(int)
    on_time = []
    for tags, movetext in read_games(paths, on_time):
        white, black = tags["White"], tags["Black"]
        score = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[tags["Result"]]
        games.append((white, black, score))
        for name, side in ((white, "white"), (black, "black")):
            players.add(name)
            counts[name] += 1
            if ANCHOR.match(name):
                anchors[name] = float(ANCHOR.match(name).group(1))
        for side, seconds in move_times(movetext).items():
            times[white if side == "white" else black].extend(seconds)
    rating, error = fit(games, sorted(players), anchors)
    print("| setting | Elo | 95% interval | games | median time a move in these games |")
    print("|---|---|---|---|---|")
    for player in sorted(players, key=lambda p: rating[p]):
        if player in anchors:
            continue
        median = statistics.median(times[player]) if times[player] else float("nan")
        shown = "under 0.05 s" if median < 0.05 else f"{median:.1f} s"
        low, high = rating[player] - error[player], rating[player] + error[player]
        print(f"| {player} | {rating[player]:.0f} | {low:.0f} to {high:.0f} | {counts[player]} "
              f"| {shown} |")
    print_pairings(games, on_time)


def print_pairings(games, on_time):
    """Each pairing's score from the side of the KORVALD setting (the lower level of two)."""
    results = defaultdict(lambda: [0, 0, 0])  # wins, draws, losses
    for white, black, score in games:
        first, second = white, black
        if not first.startswith("KORVALD") or (second.startswith("KORVALD") and second < first):
            first, second, score = black, white, 1 - score
        results[first, second][0 if score == 1 else 1 if score == 0.5 else 2] += 1
    print()
    print("| pairing | games | won | drawn | lost | score |")
    print("|---|---|---|---|---|---|")
    for (first, second), (won, drawn, lost) in sorted(results.items()):
        n = won + drawn + lost
        print(f"| {first} vs {second} | {n} | {won} | {drawn} | {lost} | "
              f"{won + drawn / 2:g}/{n} ({100 * (won + drawn / 2) / n:.0f}%) |")
    if on_time:
        print()
        print(f"Left out, lost on time: {len(on_time)} game(s):",
              "; ".join(f'{t["White"]} - {t["Black"]} {t["Result"]}' for t in on_time))


if __name__ == "__main__":
    main(sys.argv[1:])
