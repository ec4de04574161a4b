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


# One server per prefix, kept for ten minutes after its last program. A new server's helper
# processes (services, the desktop) are started here with no output attached: started by the
# program, they would keep its output open after it ended, and whoever reads that output (ctest)
# would wait for them. The lock keeps a second program from starting them meanwhile.
mkdir -p "$WINEPREFIX"
(
  flock 9
  # Neither may keep the lock, which they would hold for as long as they run.
  if /usr/lib/wine/wineserver64 -p600 </dev/null >/dev/null 2>&1 9>&-; then
    /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX/.velmora-start.lock"
exec /usr/lib/wine/wine64 "$@"
