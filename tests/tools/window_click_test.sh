#!/bin/sh
# Plays the real SDL window under Xvfb with xdotool's instant clicks and taps, whose press and
# release reach the game between two frames: a click on "start" opens the level browser, a double
# click on world_1.lvl starts it, an Escape tap leaves it, and Escape held in the menu quits. The
# dump written at the end tells what happened. Exits 77 (skipped) without Xvfb or xdotool.
# Usage: window_click_test.sh TANDEM GAMEDATA
set -eu
TANDEM="$1"
GAMEDATA="$2"

for tool in Xvfb xdotool timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: skipped"
    exit 77
  fi
done

WORK=$(mktemp -d)
XVFB=""
GAME=""
cleanup() {
  [ -n "$GAME" ] && kill "$GAME" 2>/dev/null || true
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$WORK/end.json" ] && head -c 600 "$WORK/end.json" && echo
  exit 1
}

# A display nobody uses.
NUMBER=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    NUMBER=$n
    break
  fi
done
[ -n "$NUMBER" ] || fail "no free X display"
# The screen's only mode is the game's size, so the settings keep it and the window shows the
# game's pixels one to one.
Xvfb ":$NUMBER" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
export DISPLAY=":$NUMBER"
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 100 ] || fail "Xvfb did not start"
  sleep 0.1
done

mkdir -p "$WORK/data"
cp -R "$GAMEDATA"/. "$WORK/data"
printf 'ScreenSolution(1280,1024)\r\nWindowed(1)\r\n' >"$WORK/data/settings.ini"
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$TANDEM" --data "$WORK/data" --dump "$WORK/end.json" >"$WORK/game.log" 2>&1 &
GAME=$!

WINDOW=$(timeout 60 xdotool search --sync --name "Bad Solution Window" | head -n 1) ||
  fail "the game window did not open"
# Game pixels to window pixels: the 1280 x 1024 picture is stretched over the window.
GEOMETRY=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: *\([0-9]*\)x\([0-9]*\).*/\1 \2/p')
WIDTH=${GEOMETRY% *}
HEIGHT=${GEOMETRY#* }
at() {
  xdotool mousemove --window "$WINDOW" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 1024))
}

sleep 4                    # the menu runs
at 300 150                 # over "start"
sleep 1
xdotool click 1            # press and release at once
sleep 3
at 500 386                 # world_1.lvl, the second row of the browser's list
sleep 1
xdotool click --repeat 2 --delay 1 1
sleep 5                    # the level runs
xdotool key Escape         # press and release at once: back to the menu
sleep 4
xdotool keydown Escape     # held in the menu: quit
sleep 2
xdotool keyup Escape

tries=0
while kill -0 "$GAME" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || fail "the game did not quit (Escape never left the level?)"
  sleep 0.1
done
GAME=""

[ -f "$WORK/end.json" ] || fail "no dump written; game output: $(cat "$WORK/game.log")"
grep -q '"runEnd":{"reason":"quit"' "$WORK/end.json" || fail "the run did not end by quitting"
grep -q '"levelPath":"levels\\\\world_1.lvl"' "$WORK/end.json" || fail "world_1.lvl was not chosen"
grep -q '"levelFrame":0,' "$WORK/end.json" && fail "the level never ran"
grep -q '"type":"start"' "$WORK/end.json" || fail "the menu was not rebuilt after the level"
echo "menu click, level double click, Escape tap and quit all seen"
