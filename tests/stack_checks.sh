#!/bin/sh
# The two stack checks run on small source trees: each case is one file with one include, and
# the check must pass it or refuse it.
#
# Usage: tests/stack_checks.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cases=0

# check FILE INCLUDE VERDICT: a tree holding only FILE, which includes INCLUDE ("\n" in INCLUDE
# starts a line of its own).
try() {
  check=$1 file=$2 include=$3 verdict=$4
  cases=$((cases + 1))
  tree="$work/$cases"
  mkdir -p "$tree/tools" "$tree/$(dirname "$file")"
  cp "$source_dir/tools/$check" "$tree/tools/"
  printf '#include %b\n' "$include" >"$tree/$file"
  if sh "$tree/tools/$check" >/dev/null 2>"$tree/said"; then got=pass; else got=refuse; fi
  if [ "$got" != "$verdict" ]; then
    echo "FAIL: $check on $file including $include: $got, expected $verdict" >&2
    cat "$tree/said" >&2
    failures=$((failures + 1))
  elif [ "$got" = refuse ] && ! grep -q "$file" "$tree/said"; then
    echo "FAIL: $check refused $file without naming it" >&2
    failures=$((failures + 1))
  fi
}

while read -r check file include verdict; do
  [ -n "$check" ] && try "$check" "$file" "$include" "$verdict"
done <<'CASES'
check-layers.sh src/rules/a.cpp "platform/screen.h" pass
check-layers.sh src/game/a.cpp "engine/evaluation.h" pass
check-layers.sh src/rules/a.cpp "display/figures.h" refuse
check-layers.sh src/engine/a.cpp "moves/move_entry.h" refuse
check-layers.sh src/engine/a.cpp "display/board_drawing.h" refuse
check-layers.sh src/moves/a.cpp "display/figures.h" refuse
check-layers.sh src/game/a.cpp "display/board_drawing.h" pass
check-layers.sh src/platform/a.cpp "rules/state.h" refuse
check-layers.sh src/backends/sdl/a.cpp "platform/screen.h" pass
check-layers.sh src/backends/sdl/a.cpp "backends/sdl/sdl_window.h" pass
check-layers.sh src/backends/web/a.cpp "backends/headless/headless.h" refuse
check-layers.sh src/backends/web/a.h "backends/sdl/settings.h" refuse
check-layers.sh src/backends/engine/a.cpp "rules/game.h" refuse
check-layers.sh src/game/a.cpp "backends/headless/headless.h" refuse
check-layers.sh src/rules/a.h "backends/headless/quiet_platform.h" refuse
check-layers.sh src/platform/a.cpp "backends/sdl/sdl_platform.h" refuse
check-layers.sh src/engine/a.cpp "engine/private/node_search.h" pass
check-layers.sh src/engine/private/a.h "engine/private/static_terms.h" pass
check-layers.sh tests/a.cpp "engine/private/static_score.h" pass
check-layers.sh src/game/a.cpp "engine/private/node_search.h" refuse
check-layers.sh apps/a.cpp "engine/private/static_terms.h" refuse
check-layers.sh bench/a.cpp "engine/private/thinking_keys.h" refuse
check-platform-door.sh src/backends/sdl/a.cpp <SDL.h> pass
check-platform-door.sh src/backends/web/a.cpp <emscripten.h> pass
check-platform-door.sh src/backends/headless/a.cpp <chrono> pass
check-platform-door.sh src/platform/a.cpp <fstream> pass
check-platform-door.sh src/backends/web/a.cpp <SDL.h> refuse
check-platform-door.sh src/backends/headless/a.cpp <emscripten.h> refuse
check-platform-door.sh src/platform/a.cpp <SDL.h> refuse
check-platform-door.sh src/engine/a.cpp <chrono> refuse
check-platform-door.sh src/game/a.cpp <fstream> refuse
check-platform-door.sh src/rules/a.cpp <random> refuse
check-platform-door.sh src/platform/a.cpp <windows.h> pass
check-platform-door.sh src/game/a.cpp <windows.h> refuse
CASES

# The same for a line asking which system the code is built for.
while IFS=';' read -r check file text verdict; do
  [ -n "$check" ] && try "$check" "$file" "$text" "$verdict"
done <<'CASES'
check-platform-door.sh;src/platform/a.cpp;"x.h"\n#ifdef _WIN32;pass
check-platform-door.sh;src/backends/engine/a.cpp;"x.h"\n#if defined(__linux__);pass
check-platform-door.sh;src/engine/a.cpp;"x.h"\n#ifdef _WIN32;refuse
check-platform-door.sh;apps/a.cpp;"x.h"\n#if defined(_WIN32) || defined(__APPLE__);refuse
CASES

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
