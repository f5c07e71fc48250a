#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# Plays korvald-engine against another engine in XBoard's match mode, under a virtual X server,
# and checks the games: no illegal move, no protocol error, no loss on time, and for Stockfish the
# line of the UCI adapter's log that shows its strength limit sent.
#
#   bench/engine-match.sh --protocol xboard|uci --opponent NAME --games N [options]
#
# NAME is stockfish:ELO (Stockfish limited to that rating), fairymax, phalanx, or
# korvald:LEVEL[:DEEPER] (the engine itself at another strength).
# Options:
#   --level L, --deeper D   korvald-engine's Level (default 9) and Deeper (default 0)
#   --tc MIN:SEC+INC        a clock for each side (default 0:30+0.3)
#   --st SECONDS            a fixed time per move instead of a clock
#   --odds N                the opponent's clock is the given one divided by N (default 1)
#   --pgn FILE              where the games go (default bench/out/<opponent>-<protocol>.pgn)
#   --engine PATH           the engine to test (default build/korvald-engine)
# Prints one summary line; the exit status is 1 when any game shows a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
export PATH="/usr/games:$PATH"  # where Debian puts polyglot and the engines

protocol=xboard opponent="" games=2 level=9 deeper=0 tc="0:30+0.3" st="" odds=1 pgn=""
engine=build/korvald-engine
while [ $# -gt 0 ]; do
  case "$1" in
    --protocol) protocol=$2 ;;
    --opponent) opponent=$2 ;;
    --games) games=$2 ;;
    --level) level=$2 ;;
    --deeper) deeper=$2 ;;
    --tc) tc=$2 ;;
    --st) st=$2 ;;
    --odds) odds=$2 ;;
    --pgn) pgn=$2 ;;
    --engine) engine=$2 ;;
    *) echo "engine-match: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
[ -n "$opponent" ] || { echo "engine-match: --opponent is required" >&2; exit 2; }
# XBoard, a virtual X server to run it on, polyglot for UCI, the opponents, python for the fit.
sh tools/install-deps.sh xboard polyglot stockfish fairymax phalanx xvfb xauth python3
[ -x "$engine" ] || { echo "engine-match: build $engine first (make test)" >&2; exit 2; }
engine=$(realpath "$engine")
mkdir -p bench/out
[ -n "$pgn" ] || pgn="bench/out/$(echo "$opponent" | tr ':' '-')-$protocol.pgn"
pgn=$(realpath -m "$pgn")
mkdir -p "$(dirname "$pgn")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

korvald_name() { # level deeper
  if [ "$2" = 0 ]; then echo "KORVALD level $1"; else echo "KORVALD level $1 deeper $2"; fi
}

# Each engine runs in a folder of its own, where the UCI adapter (polyglot) keeps its log.
mkdir -p "$work/first" "$work/second"
first=(-fcp "$engine" -fd "$work/first" -fn "$(korvald_name "$level" "$deeper")"
  -firstOptions "Level=$level,Deeper=$deeper,OwnBook=1,Seed=0")
[ "$protocol" = uci ] && first+=(-fUCI)

case "$opponent" in
  stockfish:*)
    elo=${opponent#stockfish:}
    # "=1", not "=true": polyglot drops "true" for a check option as "already the correct value".
    second=(-scp /usr/games/stockfish -sd "$work/second" -sUCI -sn "Stockfish Elo $elo"
      -secondOptions "UCI_LimitStrength=1,UCI_Elo=$elo,Threads=1,Hash=16") ;;
  fairymax) second=(-scp /usr/games/fairymax -sd "$work/second" -sn "Fairy-Max") ;;
  phalanx) second=(-scp "/usr/games/phalanx -l- -r0" -sd "$work/second" -sn "Phalanx") ;;
  korvald:*)
    IFS=: read -r _ other_level other_deeper <<< "$opponent"
    other_deeper=${other_deeper:-0}
    second=(-scp "$engine" -sd "$work/second" -sn "$(korvald_name "$other_level" "$other_deeper")"
      -secondOptions "Level=$other_level,Deeper=$other_deeper,OwnBook=1,Seed=0") ;;
  *) echo "engine-match: unknown opponent $opponent" >&2; exit 2 ;;
esac

# Stockfish reads its network at start; read once beforehand, it starts well within the time
# XBoard waits for an engine's features.
case "$opponent" in stockfish:*) printf 'uci\nisready\nquit\n' | stockfish > /dev/null 2>&1 || true ;; esac

if [ -n "$st" ]; then
  clock=(-st "$st")
else
  base=${tc%+*} inc=${tc#*+}
  clock=(-tc "$base" -inc "$inc")
fi
clock+=(-secondTimeOdds "$odds")

# XBoard keeps its settings in the home folder: give it a private one.
# A game that hangs ends the whole run after ten minutes a game, and counts as a fault.
HOME="$work" timeout $((games * 600)) xvfb-run -a /usr/games/xboard -settingsFile "$work/xboardrc" \
  -saveSettingsFile "$work/xboardrc" -noGUI -popupExitMessage false -autoCallFlag true \
  -ponderNextMove false -soundMove "" -mg "$games" -sgf "$pgn" \
  -debug -nameOfDebugFile "$work/xboard.debug" "${clock[@]}" "${first[@]}" "${second[@]}" \
  -adapterCommand 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"' \
  > "$work/xboard.out" 2>&1 || true

played=$(grep -c '^\[Result ' "$pgn" || true)
# Faults show in the games' closing comments and in what the engine said to XBoard.
illegal=$(grep -ciE '\{[^}]*(illegal|false .* claim)[^}]*\}' "$pgn" || true)
# A loss on time counts against the engine only when the engine lost it.
forfeits=$(awk '
  /^\[White / { white = $0 } /^\[Black / { black = $0 }
  /on time/ {
    loser = /White wins on time/ ? black : /Black wins on time/ ? white : \
            /White loses on time/ ? white : /Black loses on time/ ? black : "KORVALD?"
    if (loser ~ /KORVALD/) n++
  }
  END { print n + 0 }' "$pgn")
said() { grep -E "^[0-9]+ <$1 *:" "$work/xboard.debug" | grep -ciE "$2" || true; }
errors=$(said first 'Error|Illegal move|tellusererror|info string (unknown|illegal|position|go|setoption)')
case "$opponent" in korvald:*)
  errors=$((errors + $(said second 'Error|Illegal move|tellusererror|info string (unknown|illegal)'))) ;;
esac
crashes=$(grep -ciE '\{[^}]*(disconnect|exited|terminated|crash|stall)[^}]*\}' "$pgn" || true)

# Stockfish's handicap: every start of the adapter must have sent the strength limit, and the
# rating either sent or already Stockfish's own default.
handicap="" unproved=0
case "$opponent" in stockfish:*)
  log="$work/second/polyglot.log"
  starts=$(grep -c 'Adapter->Engine: uci$' "$log" 2>/dev/null || true)
  limited=$(grep -c 'Adapter->Engine: setoption name UCI_LimitStrength value true$' "$log" 2>/dev/null || true)
  default_elo=$(grep -m1 -o 'option name UCI_Elo type spin default [0-9]*' "$log" 2>/dev/null | awk '{ print $NF }')
  if [ "$elo" = "$default_elo" ]; then
    rated=$(grep -c 'Not sending option "UCI_Elo" since it already has the correct value' "$log" 2>/dev/null || true)
  else
    rated=$(grep -c "Adapter->Engine: setoption name UCI_Elo value $elo\$" "$log" 2>/dev/null || true)
  fi
  if [ "${starts:-0}" -gt 0 ] && [ "${limited:-0}" -ge "$starts" ] && [ "${rated:-0}" -ge "$starts" ]; then
    handicap=$(grep -m1 'setoption name UCI_LimitStrength value true$' "$log" | cut -d' ' -f2-)
    handicap="$handicap; $(grep -m1 -E "setoption name UCI_Elo value $elo\$|Not sending option \"UCI_Elo\"" "$log" | cut -d' ' -f2-)"
    echo "adapter log, ${starts} start(s): $handicap"
  else
    unproved=1
    echo "adapter log: the strength limit is not shown for every start ($limited of ${starts:-0} limited, $rated rated $elo)"
  fi
  [ -n "$pgn" ] && cp "$log" "${pgn%.pgn}.polyglot.log" 2>/dev/null || true ;;
esac

score=$(awk -v name="$(korvald_name "$level" "$deeper")" '
  /^\[White / { white = ($0 ~ "\"" name "\"") }
  /^\[Result / {
    if ($2 ~ /1-0/) { if (white) w++; else l++ }
    else if ($2 ~ /0-1/) { if (white) l++; else w++ }
    else if ($2 ~ /1\/2/) d++
  }
  END { printf "+%d =%d -%d", w, d, l }' "$pgn")
echo "$(korvald_name "$level" "$deeper") ($protocol) vs $opponent: $played games $score;" \
  "illegal $illegal, protocol errors $errors, time forfeits $forfeits, other faults $crashes"
[ "$played" -ge "$games" ] && [ "$illegal" = 0 ] && [ "$errors" = 0 ] && [ "$forfeits" = 0 ] &&
  [ "$crashes" = 0 ] && [ "$unproved" = 0 ]
