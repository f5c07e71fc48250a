#!/bin/bash
# The strength of each level, in Elo on the scale of Stockfish's UCI_Elo (itself anchored to
# CCRL 40/4): XBoard matches between neighbouring levels, and of levels 7, 9 and the deeper option
# against Stockfish limited to 1350, 1500 and 1800, then one maximum-likelihood fit over every game.
#
#   bench/engine-strength.sh [levels|deeper|fit]   (default: all three in turn)
#
# korvald-engine plays at its fixed level: a clock of 10 minutes a game (30 with the deeper
# option) never cuts a level short. Stockfish gets a sixtieth of that (a 180th against the deeper
# option at 1500): at these ratings its handicap picks its move at a fixed shallow depth, which it
# reaches in milliseconds, so the short clock leaves its rating as it is. A game it loses on time
# on a busy machine is left out of the fit. Games go to bench/out/strength/, the table to stdout.
set -uo pipefail
cd "$(dirname "$0")/.."
out=bench/out/strength
mkdir -p "$out"
match() { # level deeper opponent games clock [odds]
  nice -n 10 bench/engine-match.sh --engine "${ENGINE:-build/korvald-engine}" --protocol xboard --level "$1" --deeper "$2" --opponent "$3" \
    --games "$4" --tc "$5" --odds "${6:-1}" --pgn "$out/L$1d$2-$(echo "$3" | tr ':' '-').pgn"
}
part=${1:-all}
if [ "$part" = levels ] || [ "$part" = all ]; then
  match 1 0 korvald:3 30 10:00+0
  match 3 0 korvald:5 30 10:00+0
  match 5 0 korvald:7 30 10:00+0
  match 7 0 korvald:9 24 10:00+0
  match 7 0 stockfish:1350 10 10:00+0 60
  match 9 0 stockfish:1350 16 10:00+0 60
  match 9 0 stockfish:1500 12 10:00+0 60
  match 9 0 stockfish:1800 12 10:00+0 60
fi
if [ "$part" = deeper ] || [ "$part" = all ]; then
  match 9 1 stockfish:1500 12 30:00+0 180
  match 9 1 stockfish:1800 8 30:00+0 60
fi
if [ "$part" = fit ] || [ "$part" = all ]; then
  python3 bench/elo_fit.py "$out"/*.pgn
fi
