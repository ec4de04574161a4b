#!/usr/bin/env bash
# Installs what is missing and builds velmora for Windows with the mingw-w64 cross compilers:
# dist/velmora.exe (32-bit, the one to ship), dist/x64/velmora.exe (its 64-bit twin) and
# dist/velmora-windows.zip with the 32-bit exe and a short read-me.
# VELMORA_WINDOWS_TESTS=1 also builds the 64-bit build's tests, to be run under Wine by ctest;
# VELMORA_LINUX_PROGRAM names the Linux build's velmora for them to compare outputs with.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmora_install "${velmora_windows_packages[@]}"

build=build-windows
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
for target in i686 x86_64; do
  jpeg=$(scripts/windows-jpeg.sh "$build" "$target")
  tests=OFF
  # No 32-bit code runs on these machines, so only the 64-bit build has tests.
  [ "$target" = x86_64 ] && [ "${VELMORA_WINDOWS_TESTS:-0}" = 1 ] && tests=ON
  # The tests also check the 32-bit exe as a file and compare outputs with the Linux build's.
  test_options=()
  [ "$tests" = ON ] && test_options=(-DVELMORA_I686_EXE="$PWD/$build/i686/velmora.exe"
                                     -DVELMORA_LINUX_PROGRAM="${VELMORA_LINUX_PROGRAM:-}")
  cmake -S . -B "$build/$target" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-$target.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$tests "${launcher[@]}" "${test_options[@]}" \
    -DJPEG_INCLUDE_DIR="$jpeg/include" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" >/dev/null
  cmake --build "$build/$target" -j"$(nproc)"
done

mkdir -p dist/x64 "$build/zip"
cp "$build/i686/velmora.exe" dist/velmora.exe
cp "$build/x86_64/velmora.exe" dist/x64/velmora.exe
# The read-me as Windows' Notepad reads it on a Japanese system: CP932 with CR LF line ends.
iconv -f UTF-8 -t CP932 packaging/windows/README.txt | sed 's/$/\r/' > "$build/zip/README.txt"
cp dist/velmora.exe "$build/zip/velmora.exe"
rm -f dist/velmora-windows.zip
(cd "$build/zip" && zip -q -X ../../dist/velmora-windows.zip velmora.exe README.txt)
echo "Built dist/velmora.exe, dist/x64/velmora.exe and dist/velmora-windows.zip"
