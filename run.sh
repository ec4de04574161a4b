#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs velmora with the given files. The files
# are named as from the folder the command is typed in; only the build works in the checkout,
# also when the command is a link to this script.
set -euo pipefail
checkout=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
(
  cd "$checkout"
  . scripts/deps.sh
  velmora_install "${velmora_build_packages[@]}"
  velmora_build build
)
exec "$checkout/build/velmora" "$@"
