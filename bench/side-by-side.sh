#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# This build against an older commit, side by side on one pinned core: the computer's in-game
# move times at levels 5 to 9 (CPU per move over the same self-played games, which both builds
# play alike), the first searched move against the later ones, and perft 6 from the start
# against Stockfish's (Debian's stockfish package, when installed). Runs alternate old and new,
# and every figure is a median over the rounds.
#
#   bench/side-by-side.sh OLD_COMMIT [CORE] [ROUNDS]     (default core 2, 3 rounds)
#
# Both are built under build-side-by-side/: the older commit unpacked there, this tree as it
# stands. Environment: LEVELS (default "5 6 7 8 9", empty for perft alone), GAMES (default 4),
# MOVES (default 40 full moves a game), PERFT_DEPTH (default 6), JOBS (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
old=${1:?usage: bench/side-by-side.sh OLD_COMMIT [CORE] [ROUNDS]}
core=${2:-2}
rounds=${3:-3}
levels=${LEVELS-5 6 7 8 9}
games=${GAMES:-4}
moves=${MOVES:-40}
depth=${PERFT_DEPTH:-6}
jobs=${JOBS:-4}

work=build-side-by-side
mkdir -p "$work"
old_tree=$work/tree-$old
if [ ! -d "$old_tree" ]; then
  mkdir -p "$old_tree"
  git archive "$old" | tar -x -C "$old_tree"
fi

build_tree() {  # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" -j "$jobs" --target korvald-tool korvald_game korvald_backend_headless \
    korvald_data >/dev/null
  # The same driver for both builds, compiled alike.
  g++ -std=c++20 -O2 -I "$1/src" -I "$2/generated" bench/side_by_side/move_times.cpp \
    -Wl,--start-group "$2"/libkorvald_*.a -Wl,--end-group -lpng -lz -o "$2/move-times"
}
build_tree . "$work/build-new"
build_tree "$old_tree" "$work/build-$old"

declare -A program=([new]=$work/build-new [old]=$work/build-$old)
results=$work/results
rm -rf "$results"
mkdir -p "$results"

for round in $(seq 1 "$rounds"); do
  for side in old new; do
    for level in $levels; do
      taskset -c "$core" "${program[$side]}/move-times" "$level" 1 "$games" "$moves" \
        >"$results/$side-level$level-round$round.txt"
    done
    /usr/bin/time -f "%U %S" -o "$results/$side-perft-round$round.txt" \
      taskset -c "$core" "${program[$side]}/korvald-tool" perft --depth "$depth" >/dev/null
  done
  if command -v stockfish >/dev/null || [ -x /usr/games/stockfish ]; then
    fish=$(command -v stockfish || echo /usr/games/stockfish)
    printf 'position startpos\ngo perft %s\nquit\n' "$depth" |
      /usr/bin/time -f "%U %S" -o "$results/stockfish-perft-round$round.txt" \
        taskset -c "$core" "$fish" >/dev/null
  fi
done

python3 - "$results" "$rounds" "$levels" "$old" <<'EOF'
import glob, statistics, sys
results, rounds, levels, old = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(), sys.argv[4]

def moves(side, level, round_):
    rows = []
    with open(f"{results}/{side}-level{level}-round{round_}.txt") as f:
        for line in f:
            _, game, _, n, cpu, faults = line.split()
            rows.append((int(game), int(n), int(cpu), int(faults)))
    return rows

def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]

def median_of_rounds(side, level, pick):
    return statistics.median(pick(moves(side, level, r)) for r in range(1, rounds + 1))

# LEVELS="" measures perft alone.
if levels:
    print(f"In-game CPU per computer move (ms), this build against {old}, medians of {rounds} rounds")
    print("| level | moves | old median | new median | old p90 | new p90 | old max | new max |")
    print("|---|---|---|---|---|---|---|---|")
    for level in levels:
        count = len(moves("new", level, 1))
        cells = []
        for stat in (lambda r: statistics.median(m[2] for m in r), lambda r: pct([m[2] for m in r], 0.9),
                     lambda r: max(m[2] for m in r)):
            cells += [median_of_rounds(s, level, stat) / 1000 for s in ("old", "new")]
        print(f"| {level} | {count} | " + " | ".join(f"{c:.1f}" for c in cells) + " |")

    # The first searched move of each game (the first that faulted in any page of the tables or took
    # more than a millisecond) against that game's later moves.
    print("\nFirst searched move against the later ones, level 9 (median over games and rounds)")
    print("| build | first move ms | its page faults | later median ms | later median faults |")
    print("|---|---|---|---|---|")
    for side in ("old", "new"):
        firsts, first_faults, laters, later_faults = [], [], [], []
        for r in range(1, rounds + 1):
            by_game = {}
            for game, n, cpu, faults in moves(side, levels[-1], r):
                by_game.setdefault(game, []).append((cpu, faults))
            for rows in by_game.values():
                searched = [i for i, (cpu, faults) in enumerate(rows) if cpu > 1000 or faults > 50]
                if not searched:
                    continue
                i = searched[0]
                firsts.append(rows[i][0]); first_faults.append(rows[i][1])
                laters += [c for c, _ in rows[i + 1:]]; later_faults += [f for _, f in rows[i + 1:]]
        print(f"| {side} | {statistics.median(firsts) / 1000:.1f} | {statistics.median(first_faults):.0f}"
              f" | {statistics.median(laters) / 1000:.1f} | {statistics.median(later_faults):.0f} |")

def cpu(name):
    times = []
    for path in sorted(glob.glob(f"{results}/{name}-perft-round*.txt")):
        user, system = open(path).read().split()[-2:]
        times.append(float(user) + float(system))
    return statistics.median(times) if times else None

print("\nPerft from the start, CPU seconds (median of rounds)")
fish = cpu("stockfish")
for side in ("old", "new"):
    t = cpu(side)
    ratio = f", {t / fish:.1f} times Stockfish's {fish:.2f} s" if fish else ""
    print(f"{side}: {t:.2f} s{ratio}")
EOF
