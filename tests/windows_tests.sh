#!/usr/bin/env bash
# The Windows build checked under Wine, beside the Linux build: the zip holds what it should and
# nothing that needs the compiler's DLLs; unpacked, its engine passes the engine dialogues of both
# protocols, thinks exactly as the Linux engine does for the same seed, and finds its books beside
# itself from any working folder; its tool counts perft as the Linux tool does and reads the
# player's folder and file names in any language. Prints the time Wine and each step took.
#
# Usage: tests/windows_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR" >&2
  exit 2
fi
windows=$(realpath "$1")
linux=$(realpath "$2")
zips=("$windows"/korvald-engine-*-windows.zip)
if [[ ${#zips[@]} -ne 1 || ! -f ${zips[0]} ]]; then
  echo "expected one korvald-engine-VERSION-windows.zip in $windows" >&2
  exit 2
fi
zip=${zips[0]}
folder=$(basename "$zip" .zip)

# Wine on its own prefix, made afresh in the build folder; console programs need no display.
export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export LC_ALL=C.UTF-8  # file names in UTF-8 reach Windows programs whole
unset DISPLAY WAYLAND_DISPLAY
work="$windows/test"
rm -rf "$work" "$WINEPREFIX"
mkdir -p "$work/elsewhere"
trap 'wineserver -k 2>/dev/null || true' EXIT

passed=0 failed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1" >&2; failed=$((failed + 1)); }
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }
no_cr() { tr -d '\r'; }

# ---- The zip ------------------------------------------------------------------------------------
listing=$(cmake -E tar tf "$zip" | sed 's:/$::' | sort)
expected=$(printf '%s\n' "$folder" "$folder/"{korvald-engine.exe,korvald-tool.exe,KORVALD.OB2,KORVALD.OOB,KORVALD.OOF,README.txt})
for licence in LICENSE LICENCE COPYING; do
  for file in "$(dirname "$0")/../$licence"*; do
    [[ -f $file ]] && expected+=$'\n'"$folder/$(basename "$file")"
  done
done
if [[ $listing == "$(sort <<<"$expected")" ]]; then
  pass "the zip holds the two programs, the books and README.txt ($(stat -c %s "$zip") bytes)"
else
  fail "the zip holds:"$'\n'"$listing"
fi
(cd "$work" && cmake -E tar xf "$zip")
unpacked="$work/$folder"
engine="$unpacked/korvald-engine.exe"
tool="$unpacked/korvald-tool.exe"

# The compiler's own DLLs (libstdc++, libgcc, winpthread) are not on a bare Windows.
for program in "$engine" "$tool"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if grep -qiE '^lib' <<<"$dlls"; then
    fail "$(basename "$program") needs $(grep -iE '^lib' <<<"$dlls" | tr '\n' ' ')"
  else
    pass "$(basename "$program") needs only Windows' own DLLs: $(tr '\n' ' ' <<<"$dlls")"
  fi
done

readme="$unpacked/README.txt"
if grep -q $'^| level 9 | .*\r$' "$readme" && grep -q 'korvald-engine.exe' "$readme"; then
  pass "README.txt carries the README's engine section and strength table, in Windows line ends"
else
  fail "README.txt lacks the strength table or Windows line ends"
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

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
