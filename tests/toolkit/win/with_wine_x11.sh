#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) with a Wine prefix of its own, and ends that
# prefix's Wine server afterwards, so that Wine's desktop of the next run opens on the next run's
# X server.
#   with_wine_x11.sh PREFIX COMMAND [ARGS...]
set -euo pipefail
prefix=$1
shift

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
end() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap end EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=:$(head -n1 "$displayfile")
export VELMORA_WINE_PREFIX=$prefix
"$@"
