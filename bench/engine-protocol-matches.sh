#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The engine in a real chess program: XBoard plays korvald-engine (level 9, its default) over
# xboard protocol 2 natively and over UCI through polyglot, against Stockfish limited to 1350
# Elo and a classic engine, at a blitz clock of 20 seconds plus 0.2 a move. The classic engine is
# Phalanx on both protocols: Debian's Fairy-Max 5.0b often crashes on its first move after
# XBoard's "computer", which would leave a match of forfeits that checks nothing.
#
#   bench/engine-protocol-matches.sh [GAMES_PER_MATCH]   (default 12: 24 games per protocol)
#
# Fails when any game shows an illegal move, a protocol error or a loss on time.
set -uo pipefail
cd "$(dirname "$0")/.."
games=${1:-12}
status=0
for match in "xboard stockfish:1350" "xboard phalanx" "uci stockfish:1350" "uci phalanx"; do
  set -- $match
  bench/engine-match.sh --protocol "$1" --opponent "$2" --games "$games" --tc 0:20+0.2 || status=1
done
exit $status
