#!/usr/bin/env bash
# The real program's window under Wine, driven with xdotool: it opens at the place stored in
# velmora.ini with the layout's client size, Tab and Shift+Tab wrap around its focus order, the
# prefix list completes a capital letter keeping its case, and the save writes the window's
# place back as it was read.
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

# Waits for the program to end by itself.
ended() {
  for _ in $(seq 300); do
    kill -0 "$program" 2>/dev/null || { program=; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for a second window captioned like the program, a message box, and prints its id.
box_opened() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^velmora$' 2>/dev/null | grep -vx "$window" | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Presses Return in the box until it has gone: a key can arrive before the focus does.
answer_box() {
  for _ in $(seq 5); do
    xdotool windowfocus --sync "$1" key Return 2>/dev/null || true
    for _ in $(seq 20); do
      xdotool search --onlyvisible --name '^velmora$' 2>/dev/null | grep -qx "$1" || return 0
      sleep 0.1
    done
  done
  return 1
}

key() { xdotool key --delay 80 "$@"; sleep 0.2; }
type_text() { xdotool type --delay 80 "$1"; sleep 0.2; }

cp "$exe" "$work/velmora.exe"
printf '[main]\r\nleft=300\r\ntop=200\r\nx=0\r\ny=0\r\nxx=100\r\nyy=100\r\nname_bottom=_x\r\n' >"$work/velmora.ini"
"$root/scripts/wine.sh" "$work/velmora.exe" >"$work/out.txt" 2>&1 &
program=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^velmora$' | head -n1)
[ -n "$window" ] || fail "the window did not open"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 144 ] && [ "$HEIGHT" = 235 ] || fail "client area ${WIDTH}x$HEIGHT, not 144x235"
# The X window is the client area: right of the left border and below the title bar.
[ $((X - 300)) -ge 0 ] && [ $((X - 300)) -le 10 ] || fail "client left $X for a window left 300"
[ $((Y - 200)) -ge 10 ] && [ $((Y - 200)) -le 60 ] || fail "client top $Y for a window top 200"

key Tab Tab Tab Tab Tab   # xx, yy, sizeX, sizeY, cbNM to cbFT
type_text I               # completed to "Img" from the list's "img"
key Tab Tab Tab           # chkKOMOJI, Button1, around to xx
type_text 9               # xx, its text selected by Tab
key shift+Tab             # back around to Button1
key Return
box=$(box_opened) || fail "the instruction box did not open"
answer_box "$box" || fail "the instruction box did not close"
ended || fail "the program did not end after the save"

expected=$'[main]\nleft=300\ntop=200\nx=9\ny=0\nxx=100\nyy=100\nname_bottom=_x\nname_top=Img\nkomoji=0'
actual=$(tr -d '\r' <"$work/velmora.ini")
[ "$actual" = "$expected" ] || fail "velmora.ini holds:
$actual
expected:
$expected"
echo "PASS"
