#!/usr/bin/env bash
# The Windows exes as Windows will load them: a GUI program of the right kind (PE32 for the
# shipped 32-bit exe, PE32+ for its twin) that imports only DLLs every Windows has, with
# velmora's icon and a version resource.
#   pe_check_test.sh EXE PE32|PE32+
set -euo pipefail
exe=$1
kind=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$(objdump -p "$exe") || fail "objdump cannot read $exe"
magic=$(awk '$1 == "Magic" { print $2 }' <<<"$headers")
case $kind in
PE32) [ "$magic" = 010b ] || fail "magic $magic, not PE32" ;;
PE32+) [ "$magic" = 020b ] || fail "magic $magic, not PE32+" ;;
*) fail "unknown kind $kind" ;;
esac
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"

# The system DLLs the program may use; anything else would have to travel beside the exe.
allowed='^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt)\.dll$'
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
[ -n "$imports" ] || fail "no imports found"
while read -r dll; do
  grep -qiE "$allowed" <<<"$dll" || fail "imports $dll"
done <<<"$imports"

resources=$(wrestool -l "$exe")
grep -q -- '--type=14' <<<"$resources" || fail "no icon"
grep -q -- '--type=16' <<<"$resources" || fail "no version resource"
wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' |
  grep -q 'velmora.exe' || fail "the version resource does not name velmora.exe"
echo "ok $exe"
