#!/usr/bin/env bash
# The Windows build checked under Wine, beside the Linux build: the zip holds what it should and
# nothing that needs the compiler's DLLs, with a README.txt and COPYING.txt for Windows; unpacked,
# its engine passes the engine dialogues of both protocols, thinks exactly as the Linux engine
# does for the same seed, and finds its books beside itself from any working folder; its tool
# counts perft as the Linux tool does and reads the player's folder and file names in any
# language; its game plays the recorded sessions to the Linux build's very captures, and in its
# window on a virtual display (Xvfb) takes keys, shows what the Linux build shows for them, saves
# and resumes the game in %APPDATA%\korvald\, takes screenshots and keeps its settings. Prints
# the time Wine and each step took.
#
# Usage: tests/windows_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR" >&2
  exit 2
fi
windows=$(realpath "$1")
linux=$(realpath "$2")
zips=("$windows"/korvald-*-windows.zip)
if [[ ${#zips[@]} -ne 1 || ! -f ${zips[0]} ]]; then
  echo "expected one korvald-VERSION-windows.zip in $windows" >&2
  exit 2
fi
zip=${zips[0]}
folder=$(basename "$zip" .zip)

# Wine on its own prefix, made afresh in the build folder; console programs need no display.
# No sound device either: the game must say so in one line and play silent.
export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winealsa.drv=;winepulse.drv="
export LC_ALL=C.UTF-8  # file names in UTF-8 reach Windows programs whole
unset DISPLAY WAYLAND_DISPLAY
work="$windows/test"
rm -rf "$work" "$WINEPREFIX"
mkdir -p "$work/elsewhere" "$work/home"
# A user of our own: Wine makes the prefix's Pictures and the like links into the home, and the
# Linux programs keep their settings there.
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_PICTURES_DIR
trap 'wineserver -k 2>/dev/null || true' EXIT

passed=0 failed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1" >&2; failed=$((failed + 1)); }
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }
no_cr() { tr -d '\r'; }

# ---- The zip ------------------------------------------------------------------------------------
source_dir=$(cd "$(dirname "$0")/.." && pwd)
listing=$(cmake -E tar tf "$zip" | sed 's:/$::' | sort)
expected=$(printf '%s\n' "$folder" "$folder/"{korvald.exe,korvald-engine.exe,korvald-tool.exe,README.txt,COPYING.txt})
for file in "$source_dir"/data/KORVALD.*; do expected+=$'\n'"$folder/$(basename "$file")"; done
if [[ $listing == "$(sort <<<"$expected")" ]]; then
  pass "the zip holds the three programs, the data, README.txt and COPYING.txt ($(stat -c %s "$zip") bytes)"
else
  fail "the zip holds:"$'\n'"$listing"
fi
(cd "$work" && cmake -E tar xf "$zip")
unpacked="$work/$folder"
engine="$unpacked/korvald-engine.exe"
tool="$unpacked/korvald-tool.exe"
game="$unpacked/korvald.exe"

# The compiler's own DLLs (libstdc++, libgcc, winpthread) and the window's (SDL2, libpng, zlib)
# are not on a bare Windows.
for program in "$game" "$engine" "$tool"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if grep -qiE '^(lib|sdl|zlib)' <<<"$dlls"; then
    fail "$(basename "$program") needs $(grep -iE '^(lib|sdl|zlib)' <<<"$dlls" | tr '\n' ' ')"
  else
    pass "$(basename "$program") needs only Windows' own DLLs: $(tr '\n' ' ' <<<"$dlls")"
  fi
done

# The game's subsystem: no console opens beside the window; the other two are console programs.
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p'; }
if [[ $(subsystem "$game") == "Windows GUI" && $(subsystem "$engine") == "Windows CUI" ]]; then
  pass "korvald.exe is a window program, korvald-engine.exe a console program"
else
  fail "the programs' subsystems: $(subsystem "$game"), $(subsystem "$engine")"
fi

# README.txt for Windows users: the README's shared parts as plain text, the strength table
# included, in Windows line ends; nothing of the Linux build (paths, commands, Markdown).
readme="$unpacked/README.txt"
level_9_elo=$(sed -n 's/^| level 9 | \([0-9]*\) |.*/\1/p' "$source_dir/README.md")
linux_words='/usr/|build/|~/|\$XDG|\.local|\.config|bench/|make |sudo|apt-get|`|^#|^\||```|\]\('
if [[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] &&
  grep -q $'^level 9  *'"$level_9_elo"' .*\r$' "$readme" &&
  grep -q $'^Level  *0 to 9, default 9 .*\r$' "$readme" &&
  grep -qF '%APPDATA%\korvald\KORVALD.GAM' "$readme" &&
  grep -q 'GNU General Public License' "$readme" &&
  ! grep -nE "$linux_words" "$readme" >&2; then
  pass "README.txt: the game, the engine's options and strength, the player's folder, the licence; Windows line ends, nothing of Linux"
else
  fail "README.txt lacks a part, a Windows line end, or has Linux paths or Markdown"
fi
copying="$unpacked/COPYING.txt"
if [[ $(grep -c $'\r$' "$copying") == $(wc -l <"$copying") && $(wc -l <"$copying") -gt 600 ]] &&
  grep -q $'GNU GENERAL PUBLIC LICENSE\r$' "$copying" && grep -q $'Version 3, 29 June 2007\r$' "$copying"; then
  pass "COPYING.txt: the GNU GPL version 3, in Windows line ends"
else
  fail "COPYING.txt is not the GPL version 3 in Windows line ends"
fi

# ---- Wine ---------------------------------------------------------------------------------------
start=$(now)
version=$(cd "$work/elsewhere" && wine "$tool" --version | no_cr)
echo "Wine's first start (a fresh prefix): $(took "$start")"
start=$(now)
wine "$tool" --version >/dev/null
echo "Wine's start once the prefix is made: $(took "$start")"
if [[ $version == "$("$linux/korvald-tool" --version)" ]]; then
  pass "korvald-tool.exe --version: $version"
else
  fail "korvald-tool.exe --version says '$version'"
fi

# ---- The engine dialogues, the Linux test runner driving the Windows engine ---------------------
# Every test that runs the engine as a program (tests/engine_transcript_tests.cpp).
engine_process_tests='*/EngineTranscript.*:EngineWhileThinking.*:EngineInput.*:EngineAnswers.*'
engine_process_tests+=':EngineAtEndOfInput.*:EngineStorm.*'
start=$(now)
if (cd "$work/elsewhere" && KORVALD_ENGINE_COMMAND="wine $engine" \
  "$linux/korvald_tests" --gtest_brief=1 \
  --gtest_filter="$engine_process_tests") >"$work/dialogues.log" 2>&1; then
  pass "the engine dialogues and storms of both protocols, from another working folder ($(took "$start"))"
else
  cat "$work/dialogues.log" >&2
  fail "the engine dialogues"
fi

# ---- Its books beside it, whatever the working folder -------------------------------------------
# As Black after 1. d4 the engine answers from its book when it finds it. The answer is waited
# for: a "quit" sent at once would stop the search before it said anything.
book_answer() { # FOLDER ENGINE
  local line books=0
  coproc BOOK { cd "$1" && wine "$2" 2>/dev/null; }
  # An engine without its books ends at once, and bash then forgets the coprocess's names.
  local to=${BOOK[1]-} from=${BOOK[0]-} pid=${BOOK_PID-}
  printf 'uci\r\nsetoption name Level value 1\r\nposition startpos moves d2d4\r\ngo\r\n' \
    2>/dev/null >&"$to" || true
  while IFS= read -r -t 60 line 2>/dev/null <&"$from"; do
    line=${line%$'\r'}
    [[ $line == "info string from the opening book" ]] && books=1
    [[ $line == bestmove* ]] && break
  done
  printf 'quit\r\n' 2>/dev/null >&"$to" || true
  wait "$pid" 2>/dev/null || true
  echo "$books"
}
mkdir -p "$work/alone" "$work/books"
cp "$engine" "$work/alone/"
cp "$unpacked"/KORVALD.* "$work/books/"
if [[ $(book_answer "$work/elsewhere" "$engine") == 1 &&
  $(book_answer "$work/books" "$work/alone/korvald-engine.exe") == 0 ]]; then
  pass "the engine reads the books beside itself, not those of the working folder"
else
  fail "the engine's books: not found beside it, or found in the working folder"
fi

# ---- The same thinking as the Linux engine for the same seed ------------------------------------
# A game of the engine against itself, move by move over UCI at a fixed level: every report of
# every level (score, positions searched, move) and every move must be the same; only the times
# differ. The Windows engine is sent its lines in "\r\n", as Windows programs send them.
self_play() { # SEED END_OF_LINE COMMAND...
  local seed=$1 eol=$2 moves="" line ply
  shift 2
  coproc ENGINE { "$@" 2>/dev/null; }
  local send="${ENGINE[1]}" hear="${ENGINE[0]}"
  printf "uci${eol}setoption name Level value 4${eol}setoption name Seed value %s${eol}ucinewgame${eol}" \
    "$seed" >&"$send"
  for ((ply = 0; ply < 60; ply++)); do
    printf "position startpos moves%s${eol}go${eol}" "$moves" >&"$send"
    while IFS= read -r -t 120 line <&"$hear"; do
      line=${line%$'\r'}
      case $line in
        info\ depth*) echo "${line%% nps *} pv ${line##* pv }" ;;
        info\ string*) echo "$line" ;;
        bestmove*) echo "$line"; break ;;
      esac
    done
    [[ $line == bestmove\ * && $line != "bestmove (none)" ]] || break
    moves+=" ${line#bestmove }"
  done
  printf "quit${eol}" >&"$send"
  wait "$ENGINE_PID" 2>/dev/null || true
}
start=$(now)
same=1
for seed in 1 2; do
  self_play "$seed" '\n' "$linux/korvald-engine" >"$work/linux-$seed.txt"
  self_play "$seed" '\r\n' wine "$engine" >"$work/windows-$seed.txt"
  if ! diff "$work/linux-$seed.txt" "$work/windows-$seed.txt" >&2 ||
    [[ $(grep -c '^bestmove' "$work/linux-$seed.txt") -lt 20 ]]; then
    same=0
  fi
done
if [[ $same == 1 ]]; then
  pass "the same games as the Linux engine for seeds 1 and 2, $(cat "$work"/linux-*.txt | grep -c '^bestmove') moves ($(took "$start"))"
else
  fail "the Windows engine's games differ from the Linux engine's"
fi

# ---- The tool: perft, the player's folder, names in any language --------------------------------
start=$(now)
perft_same=1
for fen in "" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"; do
  args=(perft --depth 3)
  [[ -n $fen ]] && args+=(--fen "$fen")
  if ! diff <("$linux/korvald-tool" "${args[@]}") <(wine "$tool" "${args[@]}" | no_cr) >&2; then
    perft_same=0
  fi
done
if [[ $perft_same == 1 ]]; then
  pass "korvald-tool.exe perft gives the Linux counts ($(took "$start"))"
else
  fail "korvald-tool.exe perft differs from the Linux counts"
fi

# A game saved by the Linux build, in the player's folder under Windows: %APPDATA%\korvald\.
XDG_DATA_HOME="$work/linux-data" "$linux/korvald" --headless \
  --keys "1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}M{wait 2}" >/dev/null
appdata=$(wine cmd /c 'echo %APPDATA%' | no_cr)
player_folder="$(winepath -u "$appdata" | no_cr)/korvald"
mkdir -p "$player_folder"
cp "$work/linux-data/korvald/KORVALD.GAM" "$player_folder/"
XDG_DATA_HOME="$work/linux-data" "$linux/korvald-tool" pgn >"$work/linux.pgn"
if (cd "$work/elsewhere" && wine "$tool" pgn | no_cr) | diff "$work/linux.pgn" - >&2 &&
  grep -q '1\. e4' "$work/linux.pgn"; then
  pass "korvald-tool.exe pgn reads the saved game in %APPDATA%\\korvald"
else
  fail "korvald-tool.exe pgn and the player's folder"
fi

name="Zoë's партия ♞"
cp "$work/linux-data/korvald/KORVALD.GAM" "$work/$name.gam"
cp "$work/linux.pgn" "$work/$name.pgn"
refusal=$(cd "$work" && wine "$tool" pgn "$name.missing" 2>&1 | no_cr || true)
if (cd "$work" && wine "$tool" pgn "$name.gam" | no_cr) | diff "$work/linux.pgn" - >&2 &&
  (cd "$work" && wine "$tool" pgn --check "$name.pgn" >/dev/null) &&
  [[ $refusal == "korvald-tool: cannot read $name.missing: no such file" ]]; then
  pass "korvald-tool.exe reads and names files in any language"
else
  fail "korvald-tool.exe and files named '$name' (a missing one: '$refusal')"
fi

# ---- The game, headless -------------------------------------------------------------------------
version=$(wine "$game" --version | no_cr)
help=$(wine "$game" --help | no_cr)
if [[ $version == "$("$linux/korvald" --version)" ]] && grep -qF '%APPDATA%\korvald\korvald.cfg' <<<"$help"; then
  pass "korvald.exe --version and --help answer on its standard output: ${version%%$'\n'*}"
else
  fail "korvald.exe --version says '$version', --help: $help"
fi

# The recorded sessions, their saved games in the player's folder under Windows.
start=$(now)
golden_failed=()
for session in "$source_dir"/tests/golden/*/; do
  if ! KORVALD_RUNNER=wine KORVALD_PLAYER_FOLDER="$player_folder" bash "$source_dir/tests/golden_session.sh" \
    "$game" "$session" "$work/golden/$(basename "$session")" >"$work/golden.log" 2>&1; then
    cat "$work/golden.log" >&2
    golden_failed+=("$(basename "$session")")
  fi
done
if [[ ${#golden_failed[@]} -eq 0 ]]; then
  pass "korvald.exe --headless plays every recorded session to the Linux build's screenshots, texts, tones and saved games ($(took "$start"))"
else
  fail "korvald.exe --headless differs from the Linux build in: ${golden_failed[*]}"
fi

# A capture named in any language.
keys="1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}"
"$linux/korvald" --headless --keys "$keys" --text "$work/linux-board.txt"
rm -f "$work/$name.txt"
if (cd "$work" && wine "$game" --headless --keys "$keys" --text "$name.txt") &&
  cmp "$work/linux-board.txt" "$work/$name.txt" >&2; then
  pass "korvald.exe writes a capture named '$name'"
else
  fail "korvald.exe and a capture named '$name'"
fi

# ---- The game in its window ---------------------------------------------------------------------
# On a virtual display large enough for scale 5, where each of the game's pixels is a block of
# 5 by 6 in the window: the picture then scales back to the game's 320 by 200 exactly.
display_file="$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1920x1440x24 -nolisten tcp 3>"$display_file" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$display_file")"
# Wine's desktop process, started for the console runs above, knows no display: a new one does.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
window_pid=""
window=""
# Starts the game in its window from another folder and waits for the window.
start_window() {
  (cd "$work/elsewhere" && exec wine "$game" "$@" >"$work/window.out" 2>"$work/window.err") &
  window_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^KORVALD Chess' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.2
  done
  [[ -n $window ]] || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 3  # the title
}
# Ends the game as a player does, with Escape and then N, and waits for it to end.
end_window() {
  xdotool key Escape
  sleep 1
  xdotool key n
  local status=0
  for _ in $(seq 150); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.2; done
  wait "$window_pid" || status=$?
  window_pid=""
  return $status
}
clock_rows() { # TEXT_CAPTURE: the picture's rows of the line with the clocks, "TOP BOTTOM"
  local line
  line=$(grep -n "MOVE" "$1" | head -1 | cut -d: -f1)
  echo "$(((line - 1) * 8)) $((line * 8))"
}
compare_window="python3 $source_dir/tests/window_picture.py"
rm -rf "$player_folder"
settings_file="$player_folder/korvald.cfg"

start=$(now)
if start_window --scale 5 --record "$work/window.keys"; then
  xdotool key 1; sleep 0.5   # White against the computer
  xdotool key 1; sleep 0.5   # the colour monitor
  xdotool key 2; sleep 6     # level 2; the board is drawn
  xdotool type --delay 150 e2e4; sleep 10  # Black answers
  # G1F3 clicked: a square's middle is 12 of the game's pixels right of its anchor and 9 up, and
  # each of those pixels is 5 by 6 of the window's.
  for square in "7 1" "6 3"; do
    read -r file rank <<<"$square"
    xdotool mousemove --window "$window" $((5 * (24 * file + 52) + 2)) $((6 * (157 - 18 * rank) + 3)) click 1
    sleep 0.5
  done
  sleep 10  # Black answers
  xwd -id "$window" -silent >"$work/window.xwd"
  xdotool key M; sleep 1     # saved
  xdotool key F12; sleep 2   # a screenshot
  xdotool key F9; sleep 1    # sound off, kept
  end_window || fail "the game in its window ended with status $?"
  # The same keys, with their timing, headless on Linux.
  played=$(sed 's/M.*//' "$work/window.keys")
  XDG_DATA_HOME="$work/linux-window" "$linux/korvald" --headless --keys "$played" \
    --screenshot "$work/linux-window.png" --text "$work/linux-window.txt"
  if grep -q "e{wait [0-9.]*}2{wait [0-9.]*}e{wait [0-9.]*}4{wait [0-9.]*}G{wait [0-9.]*}1{wait [0-9.]*}F{wait [0-9.]*}3" "$work/window.keys" &&
    grep -q "WHITE'S MOVE" "$work/linux-window.txt" &&
    difference=$($compare_window "$work/window.xwd" --scaled "$work/linux-window.png" $(clock_rows "$work/linux-window.txt")); then
    pass "the window under Wine takes the menu, monitor, level and E2E4 keys and G1F3 clicked, and shows what the Linux build shows for them, outside the clocks ($(took "$start"))"
  else
    fail "the window's picture differs from the Linux build's (${difference:-no picture}); keys: $(cat "$work/window.keys")"
  fi
  if [[ -f $player_folder/KORVALD.GAM ]]; then
    pass "M saved the game in %APPDATA%\korvald\KORVALD.GAM"
  else
    fail "M saved nothing in $player_folder: $(ls "$player_folder" 2>&1)"
  fi
  shot=$(sed -n 's/^korvald: screenshot saved as \(.*\)$/\1/p' "$work/window.out" | no_cr)
  shot_file=$([[ -n $shot ]] && winepath -u "$shot" 2>/dev/null | no_cr)
  if [[ -n $shot_file && -f $shot_file ]] && difference=$($compare_window "$shot_file" \
    --scaled "$work/linux-window.png" $(clock_rows "$work/linux-window.txt")); then
    pass "F12 wrote $shot, the 4:3 picture of the Linux build's screen outside the clocks"
    rm -f "$shot_file"
  else
    fail "F12: '$shot' (${difference:-$(cat "$work/window.out" | no_cr)})"
    [[ -n $shot_file && -f $shot_file ]] && mv "$shot_file" "$work/window-f12.png"
  fi
  if [[ $(no_cr <"$work/window.err") == "korvald: no sound device found, the game runs silent (F9 or --mute)" ]]; then
    pass "without a sound device the window says so in one line and plays silent"
  else
    fail "without a sound device the window said: $(cat "$work/window.err")"
  fi
  if grep -qx "mute = yes" "$settings_file" 2>/dev/null; then
    pass "the settings are written in %APPDATA%\korvald\korvald.cfg"
  else
    fail "F9 was not kept in $settings_file: $(cat "$settings_file" 2>&1)"
  fi
else
  fail "no window under Wine: $(cat "$work/window.err")"
fi

# The next start reads them back, and menu key 6 resumes the saved game.
cp "$player_folder/KORVALD.GAM" "$work/saved.gam" 2>/dev/null || true
start=$(now)
if start_window --scale 5; then
  xdotool key 6; sleep 6
  xwd -id "$window" -silent >"$work/resumed.xwd"
  xdotool key F9; sleep 1
  end_window || fail "the resumed game ended with status $?"
  mkdir -p "$work/linux-resume/korvald"
  cp "$work/saved.gam" "$work/linux-resume/korvald/KORVALD.GAM"
  XDG_DATA_HOME="$work/linux-resume" "$linux/korvald" --headless --keys "6{wait 6}" \
    --screenshot "$work/linux-resumed.png" --text "$work/linux-resumed.txt"
  if grep -q "MOVE" "$work/linux-resumed.txt" && difference=$($compare_window "$work/resumed.xwd" \
    --scaled "$work/linux-resumed.png" $(clock_rows "$work/linux-resumed.txt")); then
    pass "menu key 6 resumes the game saved in the window ($(took "$start"))"
  else
    fail "the resumed game differs from the Linux build's (${difference:-no game resumed})"
  fi
  if grep -qx "mute = no" "$settings_file"; then
    pass "the kept settings are read back at the next start (F9 switched the kept sound off back on)"
  else
    fail "the kept settings were not read back: $(cat "$settings_file")"
  fi
else
  fail "no window at the second start: $(cat "$work/window.err")"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
