#!/bin/sh
# The game in a real window on a virtual X display (Xvfb), typed at with xdotool: a recorded
# session replays headless to the same screen, F12 saves it, the window's settings stay, a
# missing sound device costs one line, and the panel beside the picture (F1) leaves the picture
# as the game drew it. Skips (status 77) where Xvfb, xdotool, xwd or python3 is missing.
#
#   tests/window_tests.sh path/to/korvald
set -u
game=$1
for tool in Xvfb xdotool xwininfo xwd python3; do
  command -v $tool >/dev/null || { echo "SKIP: needs $tool (sh tools/install-deps.sh test)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
wide_xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wide_xvfb_pid" ] && kill "$wide_xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and says which, so runs side by side never meet. Without
# -noreset it would reset each time the last game closes, and the next game could come
# knocking while it does.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=$(head -n 1 "$work/display")
[ -n "$display" ] || { echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.05; done
export DISPLAY=:$display
# A player of our own: no settings, saves or pictures of whoever runs the tests.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_PICTURES_DIR="$work/pictures"
# For the sanitizer build: what the desktop's libraries keep to the end is theirs.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/fixtures/desktop_leaks.supp:print_suppressions=0"
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
settings="$XDG_CONFIG_HOME/korvald/korvald.cfg"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Starts the game in the background with the given arguments; waits for its window.
start_game() {
  "$game" "$@" >"$work/out" 2>"$work/err" &
  game_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^KORVALD Chess' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "no window for $*: $(cat "$work/err")"; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 2.5  # the title
}

# Closes the window as its close button would and waits for the game to end.
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null
  wait "$game_pid"
  status=$?
  game_pid=""
  [ $status = 0 ] || fail "the game ended with status $status"
}

window_width() { xwininfo -id "$window" | sed -n 's/.*Width: *//p'; }

# Waits until the window is the given width (a few seconds at most); a busy machine may take a
# while to fill the screen.
await_width() {
  for _ in $(seq 50); do [ "$(window_width)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Waits until a file exists (a few seconds at most).
await_file() {
  for _ in $(seq 50); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}

echo "A session recorded in the window replays headless to the same screen"
start_game --mute --record "$work/session.keys" && {
  xdotool key 1; sleep 0.5   # the person plays White
  xdotool key 1; sleep 0.5   # colour monitor
  xdotool key 0; sleep 5     # level 0, then the board is drawn
  xdotool type --delay 150 e2e4; sleep 2  # Black answers from its book, by a random draw
  xdotool type --delay 150 g1f3; sleep 2
  xdotool key Escape; sleep 0.5
  xdotool key F12
  await_file "$XDG_PICTURES_DIR"/korvald-*.png || fail "F12 saved no screenshot in the window"
  stop_game
  shots=$(ls "$XDG_PICTURES_DIR")
  [ "$(echo "$shots" | wc -l)" = 1 ] || fail "expected one screenshot, found: $shots"
  grep -q "screenshot saved as $XDG_PICTURES_DIR/korvald-" "$work/out" || fail "F12 told nothing"
  mv "$XDG_PICTURES_DIR"/korvald-*.png "$work/window.png"
  # The replay takes its own screenshot where the recording ends.
  "$game" --headless --keys "$(cat "$work/session.keys"){f12}" --text "$work/replay.txt" >/dev/null ||
    fail "the recording did not replay: $(cat "$work/session.keys")"
  grep -q "GAME OVER" "$work/replay.txt" || fail "the replay did not reach the end of the session"
  cmp -s "$work/window.png" "$XDG_PICTURES_DIR"/korvald-*.png ||
    fail "the replay's screen differs from the window's; keys: $(cat "$work/session.keys")"
  rm -f "$XDG_PICTURES_DIR"/*
}

echo "F9 and Alt+Enter are kept; the command line overrides them for one run"
start_game && {
  xdotool key F9
  xdotool key alt+Return
  await_width 1280 || fail "Alt+Enter did not fill the screen"
  stop_game
  grep -qx "mute = yes" "$settings" || fail "F9 was not kept: $(cat "$settings")"
  grep -qx "fullscreen = yes" "$settings" || fail "full screen was not kept: $(cat "$settings")"
}
start_game && {
  await_width 1280 || fail "the kept full screen was not used"
  [ -s "$work/err" ] && fail "a muted game said: $(cat "$work/err")"
  stop_game
}
start_game --windowed --scale 2 && {
  await_width 640 || fail "--windowed --scale 2 gave a width of $(window_width)"
  stop_game
  grep -qx "fullscreen = yes" "$settings" || fail "a one-run option was kept: $(cat "$settings")"
}

echo "A damaged settings file gives one warning"
printf 'mute = maybe\nscale = 2\nwhatever\n' >"$settings"
start_game --mute && {
  stop_game
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "ignored 2 damaged" "$work/err" ||
    fail "expected one warning, got: $(cat "$work/err")"
}
rm -f "$settings"

echo "Without a sound device the game says so in one line"
SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device start_game && {
  stop_game
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "runs silent" "$work/err" ||
    fail "expected one line about the sound, got: $(cat "$work/err")"
}

echo "F1 shows the panel beside the picture and is kept; the picture stays as the game drew it"
# At scale 5 every screen pixel is a whole block of 5 by 6, so the window's picture is exactly
# the F12 picture of a headless replay. The picture and the panel need a wide screen of their own.
Xvfb -displayfd 4 -noreset -screen 0 3000x1300x24 -nolisten tcp 4>"$work/wide-display" >"$work/wide-xvfb.log" 2>&1 &
wide_xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/wide-display" ] && break; sleep 0.05; done
wide_display=$(head -n 1 "$work/wide-display")
[ -n "$wide_display" ] || fail "the wide Xvfb did not start: $(cat "$work/wide-xvfb.log")"
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$wide_display ] && break; sleep 0.05; done
narrow_display=$DISPLAY
export DISPLAY=:$wide_display
rm -f "$settings" "$XDG_PICTURES_DIR"/*
start_game --mute --scale 5 --record "$work/panel.keys" && {
  xdotool getwindowname "$window" | grep -q F1 || fail "the title does not name F1: $(xdotool getwindowname "$window")"
  window_width | grep -qx 1600 || fail "the panel was shown before F1: width $(window_width)"
  xdotool key F1
  await_width 2880 || fail "F1 did not widen the window for the panel: width $(window_width)"
  xdotool key 1; sleep 0.5
  xdotool key 1; sleep 0.5
  xdotool key 0; sleep 5
  xdotool type --delay 150 e2e4; sleep 2
  xdotool type --delay 150 e1e3; sleep 1  # refused, which the panel tells
  xdotool type --delay 150 g1f3; sleep 2
  xdotool key Escape; sleep 1.5
  xwd -id "$window" -silent >"$work/panel-window.xwd" || fail "xwd could not read the window"
  stop_game
  grep -qx "panel = yes" "$settings" || fail "F1 was not kept: $(cat "$settings")"
  "$game" --headless --keys "$(cat "$work/panel.keys"){f12}" >/dev/null ||
    fail "the recording did not replay: $(cat "$work/panel.keys")"
  compare="python3 $(dirname "$0")/window_picture.py $work/panel-window.xwd"
  difference=$($compare 0 0 "$XDG_PICTURES_DIR"/korvald-*.png) ||
    fail "the picture beside the panel differs from the replay's ($difference); keys: $(cat "$work/panel.keys")"
  $compare 1600 0 1280 1200 --lit >/dev/null || fail "the panel beside the picture is empty"
  rm -f "$XDG_PICTURES_DIR"/*
}
start_game --mute && {
  await_width 2880 || fail "the kept panel was not shown: width $(window_width)"
  xdotool key F1
  await_width 1600 || fail "F1 did not hide the panel: width $(window_width)"
  stop_game
  grep -qx "panel = no" "$settings" || fail "hiding the panel was not kept: $(cat "$settings")"
}
export DISPLAY=$narrow_display
rm -f "$settings"

[ $failures = 0 ] && echo "window tests passed"
exit $((failures > 0))
