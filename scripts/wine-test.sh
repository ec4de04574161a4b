#!/usr/bin/env bash
# Runs one of the Windows build's test programs under Wine (scripts/wine.sh); ctest uses it as the
# emulator of the cross build.
#   scripts/wine-test.sh PROGRAM.exe [ARGS...]
# A test program prints before its first test starts, and flushes its output as each test
# starts. One that failed having printed nothing at all never reached its tests: Wine did not get
# it running. Only that start is tried once more, and the first attempt's status is reported on
# stderr; any other outcome is passed on as it is.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

for attempt in 1 2; do
  "$here/wine.sh" "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
    break
  fi
  echo "wine-test.sh: $1 ended with status $status before printing anything (start $attempt of 2)" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
