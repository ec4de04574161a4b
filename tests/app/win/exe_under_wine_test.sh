#!/usr/bin/env bash
# The Windows program itself under Wine with a Japanese locale (code page 932).
#   exe_under_wine_test.sh CASE EXE LINUX_PROGRAM
# batch:   files with Japanese, spaced and mixed-case names, cropped with settings from a CP932
#          velmora.ini; the outputs are byte for byte the Linux build's for the same files and
#          settings, under the stored letter case; the text file and the program are skipped.
# failure: a batch that meets a file that is no JPEG shows the error box (its line on stderr),
#          keeps the earlier output, writes nothing after it, opens the window and exits with 1.
# window:  the settings window under Xvfb driven with xdotool: the byte limit, Tab, the size
#          checks, list completion, the check box and the save that writes nine keys in CP932.
# place:   the window opens where velmora.ini puts it with the layout's client size, Tab and
#          Shift+Tab wrap around the focus order, and the save writes the place back as read.
# tooltips: the pointer resting on each combo box shows its hint in a tool tip, and on an edit
#          field none; TOOLTIP_PROBE reads the tool tip that shows.
# palette: on a display of 256 colours the program decodes in palette mode: its crop is byte for
#          byte the Linux build's on the same display, and not the crop of a true-colour display.
#   exe_under_wine_test.sh CASE EXE LINUX_PROGRAM [TOOLTIP_PROBE]
set -euo pipefail
case_name=$1
exe=$2
linux_program=$3
tooltip_probe=${4:-}
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
xvfb_pid=
program_pid=
# A prefix of the window tests' own. Wine's desktop process keeps the display it was started
# on, so each case starts a fresh server on its own display and ends it afterwards.
export VELMORA_WINE_PREFIX=$root/build-windows/wine-window
stop_wine() { WINEPREFIX=$VELMORA_WINE_PREFIX /usr/lib/wine/wineserver64 -k 2>/dev/null || true; }
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  stop_wine
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The Windows path of a file here: drive Z: is the root folder under Wine.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
cp932() { iconv -f UTF-8 -t CP932; }
make_jpeg() {  # a picture of stripes, so a crop's bytes depend on its place
  LC_ALL=C awk 'BEGIN {
    printf "P6\n96 64\n255\n"
    for (y = 0; y < 64; y++) for (x = 0; x < 96; x++) for (c = 0; c < 3; c++)
      printf "%c", (x * 5 + y * 3 + c * 80) % 256
  }' | cjpeg -quality 85 >"$1"
}
start_display() {  # start_display DEPTH
  local display=120
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -nolisten tcp -noreset -screen 0 "1024x768x$1" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  [ -S "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start"
  export DISPLAY=":$display"
  stop_wine
}
# Waits up to 30 s for a visible window of that name, other than the one given second, and
# prints its id.
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Starts the exe without files and gives its settings window, named in form, the focus.
open_settings_window() {
  "$root/scripts/wine.sh" "$windows/velmora.exe" &
  program_pid=$!
  form=$(wait_window velmora) || fail "no settings window"
  xdotool windowfocus --sync "$form"
  sleep 0.5
}
# Waits up to 30 s for the window to be gone from the screen.
wait_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# Presses a key in a window until the window has gone: a key can arrive before the focus does.
press_until_gone() {
  for _ in $(seq 5); do
    xdotool windowfocus --sync "$1" key "$2" 2>/dev/null || true
    wait_gone "$1" && return 0
  done
  return 1
}
wait_exit() {
  for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

windows=$work/windows
mkdir -p "$windows"
cp "$exe" "$windows/velmora.exe"

# The palette case's display has 256 colours; a program reads the depth once, as it starts.
depth=24
[ "$case_name" = palette ] && depth=8
# Every case shows a window, if only for a moment: Wine needs a display for it.
start_display "$depth"

case $case_name in
batch)
  # The same settings for both builds, each in its system's encoding: the suffix is Japanese.
  settings='[main]\nx=7\ny=5\nxx=40\nyy=24\nname_bottom=_切\nname_top=\nkomoji=0\n'
  linux=$work/linux
  mkdir -p "$linux"
  cp "$linux_program" "$linux/velmora"
  printf "$settings" >"$linux/velmora.ini"
  printf "$settings" | cp932 | sed 's/$/\r/' >"$windows/velmora.ini"

  photos="$work/写真 フォルダ"
  mkdir -p "$photos"
  make_jpeg "$photos/IMG 0001.JPG"
  make_jpeg "$photos/表.jpg"        # 表 ends in the byte of "\" in CP932
  cp "$photos/IMG 0001.JPG" "$photos/a b c.Jpg"
  echo "not a picture" >"$photos/notes.txt"
  cp -r "$photos" "$work/linux-photos"

  # The Windows build gets the names in another letter case than they are stored in.
  "$root/scripts/wine.sh" "$windows/velmora.exe" "$(winpath "$photos/img 0001.jpg")" \
    "$(winpath "$photos/表.JPG")" "$(winpath "$photos/A B C.jpg")" "$(winpath "$photos/notes.txt")" \
    || fail "velmora.exe ended with $?"
  QT_QPA_PLATFORM=offscreen "$linux/velmora" "$work/linux-photos/IMG 0001.JPG" "$work/linux-photos/表.jpg" \
    "$work/linux-photos/a b c.Jpg" "$work/linux-photos/notes.txt" || fail "the Linux build ended with $?"

  expected=$(printf '%s\n' "IMG 0001.JPG" "IMG 0001_切.jpg" "a b c.Jpg" "a b c_切.jpg" "notes.txt" "表.jpg" "表_切.jpg")
  [ "$(ls "$photos" | LC_ALL=C sort)" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "written: $(ls "$photos")"
  for name in "IMG 0001_切.jpg" "a b c_切.jpg" "表_切.jpg"; do
    cmp "$photos/$name" "$work/linux-photos/$name" || fail "$name differs from the Linux build's"
  done
  [ "$(djpeg -pnm "$photos/表_切.jpg" | head -n2 | tr '\n' ' ')" = "P6 40 24 " ] || fail "crop size"
  ;;

failure)
  photos=$work/photos
  mkdir -p "$photos"
  make_jpeg "$photos/1.jpg"
  echo "not a picture" >"$photos/2.jpg"
  make_jpeg "$photos/3.jpg"
  "$root/scripts/wine.sh" "$windows/velmora.exe" "$(winpath "$photos/1.jpg")" "$(winpath "$photos/2.jpg")" \
    "$(winpath "$photos/3.jpg")" 2>"$work/stderr" &
  program_pid=$!
  box=$(wait_window velmora) || fail "no error box"
  # The box's text, as the program also writes it to stderr (a Windows text line), "." added.
  for _ in $(seq 100); do [ -s "$work/stderr" ] && break; sleep 0.1; done
  line=$(iconv -f CP932 -t UTF-8 <"$work/stderr" | tr -d '\r')
  # It names the file the batch stopped at, the folder as given and the name as stored.
  [ "$line" = "velmora: $(winpath "$photos/2.jpg"): JPEG エラー #52." ] || fail "stderr: $line"
  [ "$(ls "$photos" | tr '\n' ' ')" = "1.jpg 1_x.jpg 2.jpg 3.jpg " ] || fail "on disk: $(ls "$photos")"
  press_until_gone "$box" Return || fail "the error box did not close"
  # Then the window opens and stays until it is closed.
  form=$(wait_window velmora "$box") || fail "no settings window"
  sleep 1
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the error box"
  press_until_gone "$form" alt+F4 || fail "the window did not close"
  wait_exit || fail "the program did not end when its window was closed"
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" = 1 ] || fail "exit status $status after a failed batch"
  [ ! -e "$windows/velmora.ini" ] || fail "closing the window wrote the settings"
  ;;

window)
  # The Japanese characters get keys of their own before Wine reads the keyboard: typed through
  # a key that xdotool maps on the fly, Wine may take the key before it learns the new mapping.
  free_keys=($(xmodmap -pke | awk 'NF == 3 { print $2 }' | head -n3))
  [ "${#free_keys[@]}" = 3 ] || fail "no free key codes for the Japanese characters"
  xmodmap -e "keycode ${free_keys[0]} = U8868" -e "keycode ${free_keys[1]} = U793A" \
    -e "keycode ${free_keys[2]} = U5B57"  # 表, 示, 字
  open_settings_window
  type_and_tab() { xdotool type --delay 50 "$1"; xdotool key --delay 50 Tab; sleep 0.3; }
  type_and_tab 12345    # xx: a fifth byte does not go in
  type_and_tab 7        # yy
  type_and_tab abc      # sizeX: no integer text, made 0 on leaving it
  type_and_tab 3000     # sizeY: made 2048 on leaving it
  type_and_tab 表示字   # cbNM: two double-byte characters fill the four bytes
  type_and_tab p        # cbFT: completed from the list to pic
  xdotool key space     # chkKOMOJI
  sleep 0.3
  xdotool key Tab Return  # Button1, then the instruction box
  box=$(wait_window velmora "$form") || fail "no instruction box"
  press_until_gone "$box" Return || fail "the instruction box did not close"
  wait_exit || fail "the program did not end after the save"
  wait "$program_pid" || fail "exit status $? after the save"
  program_pid=
  ini=$windows/velmora.ini
  [ -f "$ini" ] || fail "no velmora.ini beside the exe"
  grep -q $'\r$' "$ini" || fail "a new velmora.ini should have CR LF line ends"
  got=$(iconv -f CP932 -t UTF-8 <"$ini" | tr -d '\r' | grep -v '^left=\|^top=')
  want=$(printf '%s\n' '[main]' 'x=1234' 'y=7' 'xx=0' 'yy=2048' 'name_bottom=表示' 'name_top=pic' 'komoji=1')
  [ "$got" = "$want" ] || fail "velmora.ini: $got"
  [ "$(grep -c '=' "$ini")" = 9 ] || fail "velmora.ini should hold nine keys"
  ;;
place)
  printf '[main]\r\nleft=300\r\ntop=200\r\nx=0\r\ny=0\r\nxx=100\r\nyy=100\r\nname_bottom=_x\r\n' \
    >"$windows/velmora.ini"
  open_settings_window
  eval "$(xdotool getwindowgeometry --shell "$form")"
  [ "$WIDTH" = 144 ] && [ "$HEIGHT" = 235 ] || fail "client area ${WIDTH}x$HEIGHT, not 144x235"
  # The X window is the client area: right of the left border and below the title bar.
  [ $((X - 300)) -ge 0 ] && [ $((X - 300)) -le 10 ] || fail "client left $X for a window left 300"
  [ $((Y - 200)) -ge 10 ] && [ $((Y - 200)) -le 60 ] || fail "client top $Y for a window top 200"
  keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
  keys Tab Tab Tab Tab Tab         # xx, yy, sizeX, sizeY, cbNM to cbFT
  xdotool type --delay 80 I        # completed to Img from the list's img, the capital kept
  keys Tab Tab Tab                 # chkKOMOJI, Button1, around to xx
  xdotool type --delay 80 9        # xx again, its text selected by Tab
  keys shift+Tab Return            # back around to Button1, then the instruction box
  box=$(wait_window velmora "$form") || fail "no instruction box"
  press_until_gone "$box" Return || fail "the instruction box did not close"
  wait_exit || fail "the program did not end after the save"
  program_pid=
  got=$(tr -d '\r' <"$windows/velmora.ini")
  want=$(printf '%s\n' '[main]' 'left=300' 'top=200' 'x=9' 'y=0' 'xx=100' 'yy=100' 'name_bottom=_x' \
    'name_top=Img' 'komoji=0')
  [ "$got" = "$want" ] || fail "velmora.ini: $got"
  ;;
tooltips)
  cp "$tooltip_probe" "$windows/ToolTipProbe.exe"
  open_settings_window
  eval "$(xdotool getwindowgeometry --shell "$form")"
  probe() { "$root/scripts/wine.sh" "$windows/ToolTipProbe.exe" "$@" | tr -d '\r'; }
  # The pointer rests on the middle of a control (layout places: left, top, 57 by 20).
  rest_on() { xdotool mousemove --sync $((X + $1 + 28)) $((Y + $2 + 10)); }
  rest_on 76 8    # xx
  [ -z "$(probe shown 2)" ] || fail "an edit field shows a tool tip"
  for control in "120 ファイル名の末尾（拡張子の前）に付加する名前です（空だと上書きされます）" \
                 "144 ファイル名の先頭に付加する名前です"; do
    top=${control%% *}
    hint=${control#* }
    rest_on 76 "$top"
    shown=$(probe shown 10)
    [ "$shown" = "$hint" ] || fail "the combo box at $top shows the tool tip \"$shown\""
    # Away from every control, until the tool tip has gone.
    xdotool mousemove --sync $((X + 140)) $((Y + 230))
    probe hidden 10 || fail "the tool tip of the combo box at $top stays"
  done
  press_until_gone "$form" alt+F4 || fail "the window did not close"
  wait_exit || fail "the program did not end when its window was closed"
  program_pid=
  ;;
palette)
  # Stripes of many colours, so that the 256 of the palette change the crop.
  photos=$work/photos
  linux=$work/linux
  mkdir -p "$photos" "$linux/photos" "$linux/true-colour"
  cp "$linux_program" "$linux/velmora"
  printf '[main]\nx=7\ny=5\nxx=40\nyy=24\nname_bottom=_p\n' >"$linux/velmora.ini"
  sed 's/$/\r/' "$linux/velmora.ini" >"$windows/velmora.ini"
  make_jpeg "$photos/a.jpg"
  cp "$photos/a.jpg" "$linux/photos/a.jpg"
  cp "$photos/a.jpg" "$linux/true-colour/a.jpg"

  "$root/scripts/wine.sh" "$windows/velmora.exe" "$(winpath "$photos/a.jpg")" || fail "velmora.exe ended with $?"
  QT_QPA_PLATFORM=xcb "$linux/velmora" "$linux/photos/a.jpg" || fail "the Linux build ended with $?"
  QT_QPA_PLATFORM=offscreen "$linux/velmora" "$linux/true-colour/a.jpg" \
    || fail "the Linux build ended with $? off screen"
  cmp "$photos/a_p.jpg" "$linux/photos/a_p.jpg" || fail "the crop differs from the Linux build's"
  ! cmp -s "$photos/a_p.jpg" "$linux/true-colour/a_p.jpg" || fail "the crop is the true-colour one"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok $case_name"
