#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The window as a player meets it, measured from outside on a virtual X display (Xvfb):
# time from start to the title's first frame, processor use while the game waits at the menu and
# during a person's move with the clock running (10-second windows), and peak memory, also
# through a game of the computer against itself at level 9; and the processor use while the board
# is drawn, the busiest the window gets. Prints each run and the medians.
#
#   bench/window_bench.sh [GAME [RUNS [GAME OPTIONS...]]]   (build-release/korvald, 5 runs)
#   bench/window_bench.sh build-release/korvald 5 --renderer accelerated
#
# Build the game as players get it first:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release --target korvald
set -eu
cd "$(dirname "$0")/.."
game=${1:-build-release/korvald}
runs=${2:-5}
[ $# -ge 2 ] && shift 2 || shift $#
[ -x "$game" ] || { echo "no game at $game (see the comment at the top)" >&2; exit 1; }
for tool in Xvfb xdotool g++; do
  command -v $tool >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool g++)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

g++ -std=c++20 -O2 -o "$work/window_probe" bench/window/window_probe.cpp -lX11

display=90
while [ -e /tmp/.X$display-lock ] || [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.05; done
export DISPLAY=:$display
# A fresh player: no settings, saves or screenshots of the person running this.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

median() { sort -n | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2"; }

measure() {  # name plan runs [game options]
  name=$1 plan=$2 count=$3
  shift 3
  : >"$work/$name"
  i=0
  while [ $i -lt "$count" ]; do
    "$work/window_probe" "$plan" -- "$game" --mute "$@" | tee -a "$work/$name"
    i=$((i + 1))
  done
}

echo "Waiting: menu, then a two-person game at White's first move ($runs runs)"
measure idle "sleep:3,cpu:10:menu,key:4,cpu:4:drawing,sleep:2,cpu:10:move" "$runs" "$@"
echo "Computer against itself at level 9 for 40 seconds (3 runs)"
measure play "sleep:3,key:3,key:1,key:9,sleep:40" 3 "$@"

echo
echo "Medians of $runs runs ($game $*):"
for name in first_frame_ms cpu_menu_pct cpu_move_pct cpu_drawing_pct peak_mb; do
  echo "  $name $(field $name "$work/idle" | median)"
done
echo "  peak_mb at level 9 $(field peak_mb "$work/play" | median)"
