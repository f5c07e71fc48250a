#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The strength of each level as rating lists measure engines: both sides on the same clock, a
# blitz control of 60 seconds plus 0.6 a move, and each level against Stockfish limited to
# ratings near its own (UCI_Elo, from Stockfish's lowest, 1350 for Stockfish 15.1, up to 1800).
# The levels below Stockfish's lowest rating also meet their neighbours. One maximum-likelihood
# fit over every game of the run (bench/elo_fit.py), each pairing's score beside it.
#
#   bench/engine-strength.sh [options] [PAIRING...]
#
# PAIRING is SETTING-OPPONENT-GAMES: SETTING a level, or LEVEL:DEEPER; OPPONENT stockfish:ELO
# (stockfish:lowest for Stockfish's lowest rating) or korvald:LEVEL[:DEEPER]. Without any, the
# plan below: about 380 games, some four hours on two cores; level 9 plays 150 of them against
# 1350 to 1800, which brings its 95% interval to about +-60.
# Options:
#   --pilot        two games each of level 9 and level 7 against Stockfish's lowest rating, to
#                  see that everything works (a few minutes)
#   --tc CLOCK     the clock of both sides, MIN:SEC+INC (default 1:00+0.6)
#   --jobs N       matches played at once (default 2: one a core; an engine thinks only on its
#                  own clock, so a match keeps one core busy)
#   --chunk N      games a match (default 10): a long pairing is spread over the jobs
#   --out DIR      where everything goes (default bench/out/strength/DATE)
#   --engine PATH  the engine measured (default build/korvald-engine)
# Every match is checked by bench/engine-match.sh: no illegal move, protocol error or loss on
# time by the engine, and Stockfish's strength limit shown in the UCI adapter's log at every
# start. The PGNs, the adapters' logs and run.txt (date, versions, each match's check, the
# table) go to the output folder; games lost on time are left out of the fit.
set -uo pipefail
cd "$(dirname "$0")/.."
export PATH="/usr/games:$PATH"

PLAN=(
  9-stockfish:lowest-40 9-stockfish:1500-50 9-stockfish:1650-40 9-stockfish:1800-20
  7-stockfish:lowest-40 7-stockfish:1500-20
  5-stockfish:lowest-20 5-korvald:7-30
  3-korvald:5-30 1-korvald:3-30
  9:1-stockfish:1500-30 9:1-stockfish:1800-30
)
PILOT=(9-stockfish:lowest-2 7-stockfish:lowest-2)

tc="1:00+0.6" jobs=2 chunk=10 out="" engine=build/korvald-engine pilot=0
pairings=()
while [ $# -gt 0 ]; do
  case "$1" in
    --pilot) pilot=1; shift ;;
    --tc) tc=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --chunk) chunk=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --engine) engine=$2; shift 2 ;;
    -*) echo "engine-strength: unknown option $1" >&2; exit 2 ;;
    *) pairings+=("$1"); shift ;;
  esac
done
if [ ${#pairings[@]} = 0 ]; then
  if [ "$pilot" = 1 ]; then pairings=("${PILOT[@]}"); else pairings=("${PLAN[@]}"); fi
fi
[ -n "$out" ] || out="bench/out/strength/$([ "$pilot" = 1 ] && echo pilot-)$(date -u +%Y%m%d-%H%M%S)"
mkdir -p "$out"
sh tools/install-deps.sh xboard polyglot stockfish xvfb xauth python3
[ -x "$engine" ] || { echo "engine-strength: build $engine first (make test)" >&2; exit 2; }

stockfish_info=$(printf 'uci\nquit\n' | stockfish 2>/dev/null)
lowest=$(echo "$stockfish_info" | sed -n 's/^option name UCI_Elo type spin .* min \([0-9]*\) .*/\1/p')
[ -n "$lowest" ] || { echo "engine-strength: Stockfish offers no UCI_Elo" >&2; exit 2; }

record="$out/run.txt"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "engine: $(git describe --always --dirty 2>/dev/null) ($engine)"
  echo "opponent: $(echo "$stockfish_info" | sed -n 's/^id name //p'), UCI_Elo from $lowest"
  echo "xboard $(dpkg-query -W -f='${Version}' xboard), polyglot $(dpkg-query -W -f='${Version}' polyglot)"
  echo "clock: $tc for both sides; $jobs matches at a time on $(nproc) cores"
  echo "pairings: ${pairings[*]}"
} | tee "$record"

# Every pairing cut into matches of at most $chunk games. A pairing named more than once (to
# interleave the anchors, so that a run cut short is still balanced) goes on numbering its
# matches, and never writes over an earlier one's games.
matches=()
declare -A parts=()
for pairing in "${pairings[@]}"; do
  setting=${pairing%%-*} rest=${pairing#*-}
  opponent=${rest%-*} games=${rest##*-}
  opponent=${opponent/stockfish:lowest/stockfish:$lowest}
  part=${parts["$setting $opponent"]:-1}
  while [ "$games" -gt 0 ]; do
    n=$((games < chunk ? games : chunk))
    matches+=("$setting $opponent $n $part")
    games=$((games - n)) part=$((part + 1))
  done
  parts["$setting $opponent"]=$part
done

play() { # setting opponent games part
  local level=${1%%:*} deeper=0
  [ "$1" != "$level" ] && deeper=${1#*:}
  local name
  name="L${level}d${deeper}-$(echo "$2" | tr ':' '-')-$(printf '%02d' "$4")"
  nice -n 10 bench/engine-match.sh --engine "$engine" --protocol xboard --level "$level" \
    --deeper "$deeper" --opponent "$2" --games "$3" --tc "$tc" --pgn "$out/$name.pgn" \
    > "$out/$name.check" 2>&1
  echo "status $?" >> "$out/$name.check"
}

running=0
for match in "${matches[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  # shellcheck disable=SC2086
  play $match &
  running=$((running + 1))
  sleep 5  # virtual X servers started together can pick the same display
done
wait

{
  echo
  echo "matches:"
  for check in "$out"/*.check; do
    echo "  $(basename "$check" .check):"
    grep -E '^(adapter log|KORVALD)' "$check" | sed 's/^/    /'
  done
  echo
  python3 bench/elo_fit.py "$out"/*.pgn
} | tee -a "$record"
faults=$(grep -L '^status 0$' "$out"/*.check | wc -l)
if [ "$faults" != 0 ]; then
  echo "engine-strength: $faults match(es) with a fault or an unproved handicap; see $out/*.check" |
    tee -a "$record"
  exit 1
fi
