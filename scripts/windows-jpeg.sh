#!/usr/bin/env bash
# Builds libjpeg-turbo's static library for a Windows target from Debian's own source package,
# the same version the Linux build links, with its SIMD code on (nasm).
#   scripts/windows-jpeg.sh BUILD_DIR TARGET     (TARGET: i686 or x86_64)
# Installs into BUILD_DIR/jpeg/TARGET and prints that folder. A finished build is kept, so a
# rerun only prints the folder, until the toolchain files change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
target=$2
prefix=$build/jpeg/$target

# The toolchain's flags go into the library too: a build made with others is made again.
stamp=$(cat "$root/cmake/mingw-common.cmake" "$root/cmake/mingw-$target.cmake" | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/lib/libjpeg.a" ] && [ "$(cat "$prefix/toolchain.sha256" 2>/dev/null)" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix" "$build/jpeg/build-$target"

# Debian's source packages need a deb-src entry for the configured sources; add one beside
# them once.
velmora_add_deb_src() {
  grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/velmora-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
}

source_dir() {
  find "$build/jpeg/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1
}

mkdir -p "$build/jpeg/src"
if [ -z "$(source_dir)" ]; then
  velmora_add_deb_src
  (cd "$build/jpeg/src" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1) ||
    (cd "$build/jpeg/src" && apt-get source libjpeg-turbo)
fi
src=$(source_dir)

cmake -S "$src" -B "$build/jpeg/build-$target" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$target.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm \
  -DWITH_TURBOJPEG=OFF >/dev/null
cmake --build "$build/jpeg/build-$target" -j2 >/dev/null
cmake --install "$build/jpeg/build-$target" >/dev/null
echo "$stamp" >"$prefix/toolchain.sha256"
echo "$prefix"
