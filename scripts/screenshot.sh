#!/usr/bin/env bash
# Makes docs/screenshot.png: the settings window as a user sees it, with its title bar and
# frame, on an X server of its own with a window manager.
# Usage: scripts/screenshot.sh [path/to/velmora]   (without a path it builds build/velmora)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
velmora_install "${velmora_build_packages[@]}" xvfb xdotool x11-utils imagemagick openbox

program=${1:-}
if [ -z "$program" ]; then
  velmora_build build
  program=build/velmora
fi

# A copy in a folder of its own, so that no velmora.ini of a build changes what the window shows.
work=$(mktemp -d)
cp "$program" "$work/velmora"

# Openbox draws every button whatever a window asks for; this title bar holds what the window
# asks for on every desktop: its icon (the system menu), its title and the close box.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLC</titleLayout></theme>
</openbox_config>
XML

display=
for n in $(seq 90 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

Xvfb "$display" -nolisten tcp -noreset -screen 0 640x480x24 >/dev/null 2>&1 &
xvfb=$!
wm=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

openbox --config-file "$work/rc.xml" >/dev/null 2>&1 &
wm=$!
# The window manager announces itself on the root window once it manages windows.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$work/velmora" &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^velmora$' | head -n 1)
# Let the frame and the first paint finish; the focus is in the first field then, as a user
# first sees it.
for _ in $(seq 100); do
  xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && break
  sleep 0.05
done
sleep 1
mkdir -p docs
# The frame the window manager put around the window; without date chunks, so that the same
# window gives the same file.
import -frame -window "$window" -define png:exclude-chunks=date,time docs/screenshot.png
echo "wrote docs/screenshot.png"
