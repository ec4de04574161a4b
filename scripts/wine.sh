#!/usr/bin/env bash
# Runs a Windows program under Debian's wine64 as a Japanese Windows would: ANSI code page 932
# (from the ja_JP.UTF-8 locale), a private prefix under build-windows/, and one wineserver kept
# running between calls so each run starts in a fraction of a second.
#   scripts/wine.sh PROGRAM.exe [ARGS...]
#   scripts/wine.sh --stop        ends the prefix's server and whatever runs in it
# VELMORA_WINE_PREFIX overrides the prefix's folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${VELMORA_WINE_PREFIX:-$root/build-windows/wine}
if [ "${1:-}" = --stop ]; then
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  exit 0
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts: the program needs neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8


# A new prefix is set up once, quietly, before the first program runs in it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver64 -w 2>/dev/null || true
fi
# A persistent server that leaves by itself ten minutes after its last program ended; starting
# it again while one runs for this prefix does nothing.
/usr/lib/wine/wineserver64 -p600 2>/dev/null || true
exec /usr/lib/wine/wine64 "$@"
