#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The median time korvald-engine takes for a move at each strength, as it reports it in its last
# "info" line, over the positions of bench/positions.txt: opening, middlegame, endgame and
# tactics, each a set-up, so no book move.
#
#   bench/engine-move-times.sh [ENGINE]   (default build/korvald-engine)
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build/korvald-engine}
fens=$(grep -v '^#' bench/positions.txt | grep ' | ' | sed 's/.* | //')
for setting in "1 0" "3 0" "5 0" "7 0" "9 0" "9 1"; do
  set -- $setting
  coproc ENGINE { "$engine"; }
  echo "uci" >&"${ENGINE[1]}"
  echo "setoption name Level value $1" >&"${ENGINE[1]}"
  echo "setoption name Deeper value $2" >&"${ENGINE[1]}"
  times=()
  while IFS= read -r fen; do
    echo "position fen $fen" >&"${ENGINE[1]}"
    echo "go" >&"${ENGINE[1]}"
    last=""
    while IFS= read -r line <&"${ENGINE[0]}"; do
      case "$line" in
        "info depth"*) last=$line ;;
        bestmove*) break ;;
      esac
    done
    [ -n "$last" ] && times+=("$(echo "$last" | sed 's/.* time \([0-9]*\) .*/\1/')")
  done <<< "$fens"
  echo "quit" >&"${ENGINE[1]}"
  wait "$ENGINE_PID" 2>/dev/null || true
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }')
  label="level $1"; [ "$2" != 0 ] && label="level $1 deeper $2"
  echo "KORVALD $label: median ${median} ms a move over ${#times[@]} positions"
done
