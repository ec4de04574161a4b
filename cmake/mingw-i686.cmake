# Cross build for 32-bit Windows with Debian's mingw-w64 (the thread model "posix" compilers,
# named explicitly because the unversioned names may point to the "win32" ones).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELMORA_MINGW_TRIPLE i686-w64-mingw32)
# SSE2 arithmetic, so the float DCT gives the same bytes as the 64-bit build and the Linux one.
# Windows calls back into 32-bit code with its stack aligned to 4 bytes only; functions realign
# it where SSE spills need 16.
set(VELMORA_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
