#!/usr/bin/env bash
# The real program's window under Wine, driven with xdotool as a user drives it: the window at
# its stored place and size, typing beyond the byte limit, the focus order with its wrap, the
# size check on leaving the crop width, list completion, and the save that writes nine keys; and
# a close with Alt+F4 that leaves the settings file as it was.
#   program_window_test.sh PATH/TO/velmora.exe     (DISPLAY and the Wine prefix set by the caller)
set -euo pipefail
exe=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
program=
end() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  rm -rf "$work"
}
trap end EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the program in a folder of its own with that settings file, and waits for its window.
start() {
  local folder=$work/$1 ini=$2
  mkdir -p "$folder"
  cp "$exe" "$folder/velmora.exe"
  printf '%b' "$ini" >"$folder/velmora.ini"
  "$root/scripts/wine.sh" "$folder/velmora.exe" >"$folder/out.txt" 2>&1 &
  program=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^velmora$' | head -n1)
  [ -n "$window" ] || fail "the window did not open"
  # Keys go to the window that has the X input focus.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
}

# Waits for the program to end by itself.
ended() {
  for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || { program=; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for a second window captioned like the program: a message box.
box_opened() {
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '^velmora$' | wc -l)" -ge 2 ] && return 0
    sleep 0.1
  done
  return 1
}

key() { xdotool key --delay 80 "$@"; sleep 0.2; }
type_text() { xdotool type --delay 80 "$1"; sleep 0.2; }

echo "== the window at its stored place, typed into, walked by Tab and saved"
start save '[main]\r\nleft=300\r\ntop=200\r\nx=0\r\ny=0\r\nxx=100\r\nyy=100\r\n'
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 144 ] && [ "$HEIGHT" = 235 ] || fail "client area ${WIDTH}x$HEIGHT, not 144x235"
# The X window is the client area: right of the left border and below the title bar.
[ $((X - 300)) -ge 0 ] && [ $((X - 300)) -le 10 ] || fail "client left $X for a window left 300"
[ $((Y - 200)) -ge 10 ] && [ $((Y - 200)) -le 60 ] || fail "client top $Y for a window top 200"

type_text 123456      # xx, its text selected at the first activation: the limit keeps four
key Tab
type_text 78          # yy
key Tab
type_text 5000        # sizeX, corrected when the focus leaves it
key Tab
type_text abc         # sizeY, corrected when the focus leaves it
key Tab
type_text _0          # cbNM: "_" completes to "_x", "0" then to "_0"
key Tab
type_text I           # cbFT: completes to "Img", the typed capital kept
key Tab space         # chkKOMOJI
key Tab Tab           # Button1, then around to xx
type_text 9           # xx again, its text selected by Tab
key shift+Tab         # back around to Button1
key Return
box_opened || fail "the instruction box did not open"
key Return
ended || fail "the program did not end after the save"

ini=$work/save/velmora.ini
expected=$'[main]\nleft=300\ntop=200\nx=9\ny=78\nxx=2048\nyy=0\nname_bottom=_0\nname_top=Img\nkomoji=1'
actual=$(tr -d '\r' <"$ini")
[ "$actual" = "$expected" ] || fail "velmora.ini holds:
$actual
expected:
$expected"

echo "== Alt+F4 ends the program without a check or a save"
start close '[main]\r\nxx=100\r\n'
before=$(cat "$work/close/velmora.ini")
key Tab Tab
type_text 5000
key alt+F4
ended || fail "Alt+F4 did not end the program"
[ "$(cat "$work/close/velmora.ini")" = "$before" ] || fail "closing changed velmora.ini"

echo "PASS"
