#!/bin/sh
# The game in a real window on a virtual X display (Xvfb), typed at with xdotool: a recorded
# session replays headless to the same screen and keeps the wall clock while the player waits,
# F12 saves it, the window's settings stay, full screen is used only where a window manager
# offers it (none, twm, jwm), a missing sound device or a full disk costs one line, and the panel
# beside the picture (F1) leaves the picture as the game drew it. Skips (status 77) where Xvfb,
# xdotool, xwininfo, xwd or python3 is missing, and when any case had to be left out (a window
# manager not installed, no right to mount a full file system): each says why in a "SKIP:" line.
#
#   tests/window_tests.sh path/to/korvald
set -u
game=$1
# Each tool and the Debian package it comes in, which sh tools/install-deps.sh test installs.
for needed in Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils xwd:x11-apps python3:python3; do
  tool=${needed%%:*}
  command -v $tool >/dev/null ||
    { echo "SKIP: needs $tool, from the package ${needed#*:} (sh tools/install-deps.sh test)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
full=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$full" ] && umount "$full" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and says which, so runs side by side never meet. Without
# -noreset it would reset each time the last game closes, and the next game could come
# knocking while it does. Each window manager gets a server of its own. The screen's size and
# depth may be given; 1280x1024x24 when not.
start_x() {
  Xvfb -displayfd 3 -noreset -screen 0 ${1:-1280x1024x24} -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=$(head -n 1 "$work/display")
  : >"$work/display"
  [ -n "$display" ] || { echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.05; done
  export DISPLAY=:$display
}
stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  wm_pid=""
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
wm_pid=""
start_x
# A player of our own: no settings, saves or pictures of whoever runs the tests.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_PICTURES_DIR="$work/pictures"
# For the sanitizer build: what the desktop's libraries keep to the end is theirs.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/fixtures/desktop_leaks.supp:print_suppressions=0"
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
settings="$XDG_CONFIG_HOME/korvald/korvald.cfg"

failures=0
skips=0
skip() {
  echo "SKIP: $*"
  skips=$((skips + 1))
}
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
# Where the window is and how large: "X Y WIDTH HEIGHT".
window_geometry() {
  xwininfo -id "$window" | sed -n 's/.*Absolute upper-left [XY]: *//p; s/.*Width: *//p; s/.*Height: *//p' | tr '\n' ' '
}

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

echo "While recording, the clocks keep the wall clock as the player waits, and the replay agrees"
start_game --mute --record "$work/clock.keys" && {
  xdotool key 1; sleep 0.5
  xdotool key 1; sleep 0.5
  xdotool key 0; sleep 6       # the board is drawn
  xdotool type --delay 100 e2e4
  started=$(date +%s)
  sleep 90                     # past a minute without a key, when the waiting pace slows down
  waited=$(($(date +%s) - started))
  xdotool type --delay 100 g1f3
  sleep 2
  stop_game
  # The wait recorded before G1F3 is the clock's time as the replay counts it.
  recorded=$(sed -n 's/.*4{wait \([0-9]*\)[.0-9]*}g.*/\1/p' "$work/clock.keys")
  [ -n "$recorded" ] && [ "$recorded" -ge $((waited - 1)) ] && [ "$recorded" -le $((waited + 2)) ] ||
    fail "about $waited s of waiting were recorded as ${recorded:-nothing}: $(cat "$work/clock.keys")"
  "$game" --headless --keys "$(cat "$work/clock.keys")" --text "$work/clock.txt" >/dev/null ||
    fail "the clock recording did not replay"
  grep -q "00:01:[3-5][0-9]    WHITE'S MOVE" "$work/clock.txt" ||
    fail "the replay shows White's clock as $(grep "MOVE" "$work/clock.txt")"
}

echo "A recording that cannot be written says so, leaves no file and sets the exit status"
full_disk_cases="/dev/full"
if [ "$(id -u)" = 0 ] && mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  full="$work/full"
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
  full_disk_cases="$full_disk_cases $full/session.keys"
else
  skip "a recording onto a full file system needs root to mount one"
fi
for target in $full_disk_cases; do
  start_game --mute --record "$target" && {
    xdotool key 1; sleep 0.5
    kill -TERM "$game_pid" 2>/dev/null
    wait "$game_pid"
    status=$?
    game_pid=""
    [ $status = 1 ] || fail "a lost recording onto $target ended with status $status"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q "recording stopped.*No space left on device" "$work/err" ||
      fail "expected one line about the recording onto $target, got: $(cat "$work/err")"
    [ "$target" = /dev/full ] && { [ -c /dev/full ] || fail "/dev/full was removed"; }
    [ "$target" = /dev/full ] || [ ! -e "$target" ] || fail "the partial recording was left: $target"
  }
done

echo "F9 is kept; without a window manager Alt+Enter leaves the window as it was"
start_game && {
  before=$(window_geometry)
  xdotool key F9
  xdotool key alt+Return
  sleep 1
  [ "$(window_geometry)" = "$before" ] || fail "Alt+Enter moved the window: $before to $(window_geometry)"
  stop_game
  grep -qx "mute = yes" "$settings" || fail "F9 was not kept: $(cat "$settings")"
  grep -qx "fullscreen = no" "$settings" || fail "a refused full screen was kept: $(cat "$settings")"
  grep -qx "scale = auto" "$settings" || fail "a scale was kept that nobody chose: $(cat "$settings")"
}
start_game --fullscreen && {
  [ "$(window_geometry)" = "$before" ] || fail "--fullscreen opened $(window_geometry), not $before"
  stop_game
  grep -q "offers no full screen" "$work/err" || fail "--fullscreen said nothing: $(cat "$work/err")"
}
start_game --scale 16 && {
  [ "$(window_width)" -le 1280 ] || fail "--scale 16 opened a window $(window_width) wide"
  stop_game
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "scale 16 does not fit" "$work/err" ||
    fail "expected one line about the scale, got: $(cat "$work/err")"
  grep -qx "scale = auto" "$settings" || fail "the limited scale was kept: $(cat "$settings")"
}

echo "F10 lays the monitor's look over a picture of scale 3, and only there; F12 stays the game's own"
rm -f "$settings" "$XDG_PICTURES_DIR"/*
start_game --mute --scale 3 && {
  xwd -id "$window" -silent >"$work/plain3.xwd" || fail "xwd could not read the window"
  xdotool key F12
  await_file "$XDG_PICTURES_DIR"/korvald-*.png || fail "F12 saved no screenshot"
  mv "$XDG_PICTURES_DIR"/korvald-*.png "$work/plain-shot.png"
  xdotool key F10
  sleep 3  # the notice at the foot of the picture has gone
  xwd -id "$window" -silent >"$work/look3.xwd" || fail "xwd could not read the window"
  xdotool key F12
  await_file "$XDG_PICTURES_DIR"/korvald-*.png || fail "F12 saved no screenshot with the look"
  stop_game
  measured=$(python3 "$(dirname "$0")/window_picture.py" "$work/look3.xwd" 0 0 960 720 \
    --scanlines "$work/plain3.xwd" 3) || fail "scale 3 with the look: $measured"
  echo "  $measured"
  cmp -s "$work/plain-shot.png" "$XDG_PICTURES_DIR"/korvald-*.png ||
    fail "the screenshot took the monitor's look"
  grep -qx "scanlines = yes" "$settings" || fail "F10 was not kept: $(cat "$settings")"
  rm -f "$XDG_PICTURES_DIR"/*
}
# Asked for in the settings file, the screenshots take the look too.
sed -i 's/^scanlines_in_screenshots = no$/scanlines_in_screenshots = yes/' "$settings"
start_game --mute --scale 3 && {
  xdotool key F12
  await_file "$XDG_PICTURES_DIR"/korvald-*.png || fail "F12 saved no screenshot"
  stop_game
  measured=$(python3 "$(dirname "$0")/window_picture.py" "$XDG_PICTURES_DIR"/korvald-*.png 0 0 \
    1600 1200 --scanlines "$work/plain-shot.png" 5) || fail "the screenshot with the look: $measured"
  rm -f "$XDG_PICTURES_DIR"/*
}
# At scale 2 the kept look draws nothing: the picture is the plain one.
start_game --mute --scale 2 --no-scanlines && {
  xwd -id "$window" -silent >"$work/plain2.xwd"
  stop_game
  grep -qx "scanlines = yes" "$settings" || fail "a one-run option was kept: $(cat "$settings")"
}
start_game --mute --scale 2 && {
  xwd -id "$window" -silent >"$work/look2.xwd"
  stop_game
  cmp -s "$work/plain2.xwd" "$work/look2.xwd" || fail "the look was drawn at scale 2"
}
rm -f "$settings"

echo "A damaged settings file gives one warning"
printf 'mute = maybe\nscale = 2\nwhatever\n' >"$settings"
start_game --mute && {
  stop_game
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "ignored 2 damaged" "$work/err" ||
    fail "expected one warning, got: $(cat "$work/err")"
}
rm -f "$settings"

echo "Without a sound device the game says so in one line, and F9 does not say it again"
SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device start_game && {
  for _ in 1 2 3 4; do xdotool key F9; sleep 0.3; done  # off, on, off, on
  stop_game
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q "runs silent" "$work/err" ||
    fail "expected one line about the sound, got: $(cat "$work/err")"
}

echo "With too few file descriptors the game names that, not the display"
(ulimit -n 6 && exec "$game" --mute) >"$work/out" 2>"$work/err"
status=$?
[ $status = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q "Too many open files" "$work/err" ||
  fail "under ulimit -n 6 the game ended with $status and said: $(cat "$work/err")"

# White against the computer at level 0: E2E4, the book's answer, and E1E3, which is refused.
play_to_a_refused_move() {
  xdotool key 1; sleep 0.5
  xdotool key 1; sleep 0.5
  xdotool key 0; sleep 5
  xdotool type --delay 150 e2e4; sleep 2
  xdotool type --delay 150 e1e3; sleep 1
}
window_size() { xwininfo -id "$window" | sed -n 's/.*Width: *//p; s/.*Height: *//p' | paste -sd x; }
await_size() {
  for _ in $(seq 50); do [ "$(window_size)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
# The window lies wholly on a screen of this size ("WIDTHxHEIGHT").
window_on_screen() {
  set -- $(window_geometry) "${1%x*}" "${1#*x}"
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ]
}
# The panel's lines as the window shows them (blank lines dropped), from a dump of the window
# and the panel's place in it: LEFT TOP WIDTH HEIGHT SCALE. The clocks, which run on while the
# test looks, are masked.
panel_lines_shown() {
  python3 "$(dirname "$0")/window_panel_text.py" "$@" | sed '/^$/d; s/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/hh:mm:ss/g'
}

echo "F1 keeps the window on screens of every size, and F1 off gives the player's size back"
# The screen, and the window F1 gives there: a smaller picture with the panel beside it, or the
# picture's size kept with the panel under it, whichever picture is larger.
for case in 1280x720:1152x480 1366x768:1152x480 1600x900:1152x480 1920x1080:1728x720 \
            1280x1024:960x976; do
  screen=${case%%:*}
  stop_x
  start_x "${screen}x24"
  rm -f "$settings"
  start_game --mute && {
    before=$(window_size)
    xdotool key F1
    await_size "${case#*:}" || fail "on a $screen screen F1 gave a window of $(window_size), not ${case#*:}"
    window_on_screen "$screen" || fail "on a $screen screen F1 left the window at $(window_geometry)"
    if [ "$screen" = 1280x1024 ]; then
      sleep 1  # the window's next frame
      xwd -id "$window" -silent >"$work/under.xwd" || fail "xwd could not read the window"
      # Under a picture of scale 3 the panel's text is of scale 2, centred.
      panel_lines_shown "$work/under.xwd" 224 720 512 256 2 | grep -q "^The panel is under the" ||
        fail "the panel's foot does not say it is under the picture: $(panel_lines_shown "$work/under.xwd" 224 720 512 256 2)"
    fi
    xdotool key F1
    await_size "$before" || fail "on a $screen screen F1 off gave $(window_size), not $before"
    stop_game
    grep -qx "scale = auto" "$settings" || fail "on a $screen screen a scale was kept that nobody chose: $(cat "$settings")"
  }
done

echo "On a laptop's screen the panel F1 shows says what the headless game's companion says"
stop_x
start_x 1366x768x24
rm -f "$settings"
start_game --mute --record "$work/fit.keys" && {
  xdotool key F1
  await_size 1152x480 || fail "F1 gave a window of $(window_size)"
  play_to_a_refused_move
  xwd -id "$window" -silent >"$work/fit.xwd" || fail "xwd could not read the window"
  stop_game
  "$game" --headless --keys "$(cat "$work/fit.keys")" --companion "$work/fit-companion.txt" >/dev/null ||
    fail "the recording did not replay: $(cat "$work/fit.keys")"
  # The scale-2 panel beside the scale-2 picture; at its foot the window's word on the scale.
  panel_lines_shown "$work/fit.xwd" 640 0 512 480 2 >"$work/fit-shown.txt"
  sed '/^$/d; s/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/hh:mm:ss/g' "$work/fit-companion.txt" >"$work/fit-expected.txt"
  expected_lines=$(wc -l <"$work/fit-expected.txt")
  head -n "$expected_lines" "$work/fit-shown.txt" | cmp -s - "$work/fit-expected.txt" ||
    fail "the panel shows other lines than the companion: $(diff "$work/fit-shown.txt" "$work/fit-expected.txt")"
  tail -n +$((expected_lines + 1)) "$work/fit-shown.txt" | paste -sd ' ' |
    grep -qx "The picture is at scale 2 to make room for the panel; F1 off gives scale 3 back." ||
    fail "the panel's foot does not tell of the scale: $(tail -n +$((expected_lines + 1)) "$work/fit-shown.txt")"
}

echo "A whole game played by mouse alone types the keys a player types, and its recording replays"
# The window of the screen above: the scale-2 picture at the left, 640 by 480, the panel of
# text scale 2 beside it. A board square's middle is 12 pixels right of its anchor and 9 up.
click_square() {  # FILE RANK white|black (the side at the bottom)
  if [ "$3" = white ]; then x=$((24 * $1 + 52)) y=$((157 - 18 * $2)); else x=$((268 - 24 * $1)) y=$((18 * $2 - 5)); fi
  xdotool mousemove --window "$window" $((2 * x + 1)) $((y * 12 / 5 + 1)) click 1
  sleep 0.3
}
click_move() {  # e.g. h2h4 black
  for square in $(echo "$1" | sed 's/\(..\)\(..\)/\1 \2/'); do
    click_square $(($(printf '%d' "'$(echo "$square" | cut -c1)") - 96)) "$(echo "$square" | cut -c2)" "$2"
  done
}
click_row() {  # ROW [COLUMN] of the panel's lines, from 0
  xdotool mousemove --window "$window" $((672 + 16 * ${2:-0})) $((20 + 18 * $1)) click 1
  sleep 0.3
}
rm -f "$settings" "$XDG_PICTURES_DIR"/*
start_game --mute --record "$work/mouse.keys" && {
  xdotool key F1
  await_size 1152x480 || fail "F1 gave a window of $(window_size)"
  click_row 4; sleep 6  # two players; the board, Black at the bottom
  for move in h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6; do click_move $move black; sleep 2.5; done
  click_move g7h8 black; sleep 1.5
  click_row 1; sleep 2   # the pawn becomes a queen
  click_row 5; sleep 1   # Esc ends the game
  click_row 1; sleep 4   # another game
  click_row 5; sleep 1   # set up a position: three pieces, every other square empty
  for square in $(seq 64); do
    case $square in
      1) click_row 1; click_row 1 ;;  # A1: a white king
      8) click_row 2; click_row 1 ;;  # A8: a black king
      58) click_row 1; click_row 3 ;; # H2: a white rook
      *) click_row 3 ;;
    esac
  done
  sleep 1
  click_row 2; sleep 1   # the computer plays Black, which moves first
  click_row 1 0; sleep 8 # level 0; the board, and the computer's move
  click_move a1b1 white; sleep 3
  xdotool key F12
  await_file "$XDG_PICTURES_DIR"/korvald-*.png || fail "F12 saved no screenshot in the window"
  stop_game
  mv "$XDG_PICTURES_DIR"/korvald-*.png "$work/mouse-window.png"
  spaces() { printf "%$1s" ""; }
  typed="4H2H4G7G5H4G5H7H6G5H6F8G7H6G7G8F6G7H8Q{esc}Y5WK$(spaces 6)BK$(spaces 49)WR$(spaces 6)B0A1B1"
  [ "$(sed 's/{wait [0-9.]*}//g' "$work/mouse.keys")" = "$typed" ] ||
    fail "the clicks typed other keys than a player would: $(cat "$work/mouse.keys")"
  "$game" --headless --keys "$(cat "$work/mouse.keys"){f12}" --text "$work/mouse.txt" >/dev/null ||
    fail "the mouse's recording did not replay: $(cat "$work/mouse.keys")"
  grep -q "'S MOVE" "$work/mouse.txt" ||
    fail "the replay did not end in the game after the set-up: $(cat "$work/mouse.txt")"
  cmp -s "$work/mouse-window.png" "$XDG_PICTURES_DIR"/korvald-*.png ||
    fail "the replay's screen differs from the window's; keys: $(cat "$work/mouse.keys")"
  rm -f "$XDG_PICTURES_DIR"/*
}

echo "A game controller plays the menu, the monitor, the level and E2E4; F12 leaves its highlight out"
# A virtual controller, plugged in once the window looks for controllers. Its first press shows
# the panel; then A answers 1 to the menu, the monitor and the level, where the highlight stays
# on 1; at the first move it stands on E2, and two steps up is E4.
player="$(dirname "$game")/korvald_controller_player"
rm -f "$settings" "$XDG_PICTURES_DIR"/*
"$player" "$work/pad.keys" 'wait:3 a wait:1 a wait:1 a wait:1 a wait:7 a up up a wait:9 f12 quit' \
  >"$work/out" 2>"$work/err" &
game_pid=$!
sleep 22  # Black has answered; White's move, the highlight on E4 again
window=$(xdotool search --name '^KORVALD Chess' 2>/dev/null | head -1)
[ -n "$window" ] && xwd -id "$window" -silent >"$work/pad.xwd" || fail "no window to read for the controller"
wait "$game_pid" || fail "the controller's game ended with status $?: $(cat "$work/err")"
game_pid=""
[ "$(sed 's/{wait [0-9.]*}//g' "$work/pad.keys")" = "111E2E4" ] ||
  fail "the controller typed other keys than a player would: $(cat "$work/pad.keys")"
mv "$XDG_PICTURES_DIR"/korvald-*.png "$work/pad-window.png" 2>/dev/null || fail "F12 saved no screenshot"
"$game" --headless --keys "$(cat "$work/pad.keys"){f12}" >/dev/null ||
  fail "the controller's recording did not replay: $(cat "$work/pad.keys")"
cmp -s "$work/pad-window.png" "$XDG_PICTURES_DIR"/korvald-*.png ||
  fail "F12 with the highlight shown differs from the replay's; keys: $(cat "$work/pad.keys")"
# The highlight is the window's own: a white band at the left edge of E4 (a cyan square), at
# scale 2 from 320 across and 182 down.
python3 -c "
import sys; sys.path.insert(0, '$(dirname "$0")')
from window_picture import read_xwd
_, _, rows = read_xwd('$work/pad.xwd')
sys.exit(rows[200][3 * 320:3 * 322] != b'\xff' * 6)" || fail "the window shows no highlight on E4"
rm -f "$XDG_PICTURES_DIR"/*

echo "F1 shows the panel beside the picture and is kept; the picture stays as the game drew it"
# At scale 5 every screen pixel is a whole block of 5 by 6, so the window's picture is exactly
# the F12 picture of a headless replay. The picture and the panel need a wide screen of their own.
stop_x
start_x 3000x1300x24
rm -f "$settings" "$XDG_PICTURES_DIR"/*
start_game --mute --scale 5 --record "$work/panel.keys" && {
  xdotool getwindowname "$window" | grep -q F1 || fail "the title does not name F1: $(xdotool getwindowname "$window")"
  window_width | grep -qx 1600 || fail "the panel was shown before F1: width $(window_width)"
  xdotool key F1
  await_width 2880 || fail "F1 did not widen the window for the panel: width $(window_width)"
  play_to_a_refused_move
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
rm -f "$settings"
echo "A size the player gives the window is the size it opens with next time"
start_game --scale 2 && {
  xdotool windowsize "$window" 960 720
  await_width 960 || fail "the window was not resized: $(window_geometry)"
  sleep 0.5
  stop_game
  grep -qx "scale = 3" "$settings" || fail "the player's size was not kept: $(cat "$settings")"
}
rm -f "$settings"

# Under a window manager: twm offers no full screen, jwm does.
twm_config="$work/twmrc"
printf 'RandomPlacement\nUsePPosition "on"\nTitleFont "fixed"\nResizeFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nIconManagerFont "fixed"\n' >"$twm_config"
for wm in twm jwm; do
  command -v $wm >/dev/null || { skip "full screen under $wm needs $wm (sh tools/install-deps.sh test)"; continue; }
  stop_x
  start_x
  rm -f "$settings"
  case $wm in
    twm) twm -f "$twm_config" >"$work/wm.log" 2>&1 & ;;
    jwm) jwm >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  sleep 1
  echo "Alt+Enter under $wm"
  start_game --mute && {
    before=$(window_geometry)
    xdotool key alt+Return
    sleep 1.5
    if [ $wm = jwm ]; then
      [ "$(window_geometry)" = "0 0 1280 1024 " ] || fail "jwm's full screen gave $(window_geometry)"
      xdotool key alt+Return
      sleep 1.5
    fi
    [ "$(window_geometry)" = "$before" ] || fail "under $wm the window went from $before to $(window_geometry)"
    stop_game
    # Nothing chosen, nothing kept: no file, or one without a scale or full screen.
    ! grep -q "^scale = [0-9]\|^fullscreen = yes" "$settings" 2>/dev/null ||
      fail "under $wm a setting was kept that nobody chose: $(cat "$settings")"
  }
  if [ $wm = jwm ]; then
    start_game && {
      xdotool key F9
      xdotool key alt+Return
      await_width 1280 || fail "Alt+Enter did not fill the screen under jwm"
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
  fi
done

[ $failures = 0 ] || exit 1
# A case left out is a skip, never a pass: CTest shows it, and CI fails on it.
[ $skips = 0 ] || { echo "window tests passed, $skips case(s) skipped"; exit 77; }
echo "window tests passed"
