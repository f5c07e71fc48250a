#!/usr/bin/env bash
# Plays one recorded session of the game headless and compares every capture with the expected
# files kept beside it, byte for byte; with --record it writes them there instead.
#
# Usage: golden_session.sh [--record] KORVALD SESSION_DIR OUT_DIR
#
# SESSION_DIR/session is a small bash file in three words, read in order:
#   seed N        the random seed of the next run (without it the program's own default)
#   keys 'TEXT'   appends TEXT to the keys of the next run (same syntax as --keys)
#   run NAME      plays the game with those keys and captures NAME.txt, NAME.png, NAME.tones.log
#                 and, for every file left in the player's folder, NAME.<file>
# The runs of one session share one fresh player's folder, so a later run can resume a game that
# an earlier one saved. Every run must end with status 0.
#
# The Windows build plays the same sessions under Wine: KORVALD_RUNNER=wine runs the program
# through it, and KORVALD_PLAYER_FOLDER names the player's folder the program keeps its files in
# (%APPDATA%\korvald\ in the Wine prefix), which is emptied first.
set -euo pipefail

record=0
if [[ ${1:-} == --record ]]; then
  record=1
  shift
fi
if [[ $# -ne 3 ]]; then
  echo "usage: $0 [--record] KORVALD SESSION_DIR OUT_DIR" >&2
  exit 2
fi
korvald=$(realpath "$1")
session_dir=$(realpath "$2")
out_dir=$3
name=$(basename "$session_dir")

[[ -x $korvald ]] || { echo "$name: no game at $korvald" >&2; exit 2; }
[[ -f $session_dir/session ]] || { echo "$name: no $session_dir/session" >&2; exit 2; }

rm -rf "$out_dir"
mkdir -p "$out_dir"
out_dir=$(realpath "$out_dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/cwd"
player_folder=${KORVALD_PLAYER_FOLDER:-$work/data/korvald}
rm -rf "$player_folder"
read -r -a runner <<<"${KORVALD_RUNNER:-}"

next_seed=()
next_keys=""

seed() { next_seed=(--seed "$1"); }
keys() { next_keys+="$*"; }
run() {
  local run_name=$1 status=0
  (cd "$work/cwd" && XDG_DATA_HOME="$work/data" timeout 60 "${runner[@]}" "$korvald" --headless \
    "${next_seed[@]}" --keys "$next_keys" --screenshot "$out_dir/$run_name.png" \
    --text "$out_dir/$run_name.txt" --tones "$out_dir/$run_name.tones.log") || status=$?
  if [[ $status -ne 0 ]]; then
    echo "$name: run '$run_name' ended with status $status" >&2
    exit 1
  fi
  local saved
  for saved in "$player_folder"/*; do
    [[ -f $saved ]] && cp "$saved" "$out_dir/$run_name.$(basename "$saved")"
  done
  next_seed=()
  next_keys=""
}

# shellcheck source=/dev/null
source "$session_dir/session"

# The captures in a folder: every file but the session itself, which holds the keys.
captures() {
  find "$1" -maxdepth 1 -type f ! -name session -printf '%f\n' | sort
}

if [[ $record -eq 1 ]]; then
  captures "$session_dir" | while read -r file; do rm -f "$session_dir/$file"; done
  cp "$out_dir"/* "$session_dir"/
  echo "$name: recorded $(captures "$out_dir" | wc -l) files"
  exit 0
fi

failed=0
actual=$(captures "$out_dir")
expected=$(captures "$session_dir")
if [[ $actual != "$expected" ]]; then
  echo "$name: the session captures other files than those expected:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  failed=1
fi
while read -r file; do
  [[ -f $out_dir/$file ]] || continue
  if ! cmp -s "$session_dir/$file" "$out_dir/$file"; then
    echo "$name: $file differs from the expected one" >&2
    case $file in
      *.png) cmp "$session_dir/$file" "$out_dir/$file" >&2 || true ;;
      *) diff "$session_dir/$file" "$out_dir/$file" | head -40 >&2 || true ;;
    esac
    failed=1
  fi
done <<<"$expected"
if [[ $failed -ne 0 ]]; then
  echo "$name: the captures of this run are in $out_dir; after an intended change," >&2
  echo "record them again with tools/refresh-golden.sh $name" >&2
  exit 1
fi
echo "$name: all $(echo "$expected" | wc -l) captures match"
