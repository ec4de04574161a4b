# The Windows program and its tests, included by the top CMakeLists.txt in a mingw cross build
# (toolchain files beside this one). The logic's libraries are the Linux build's; only the
# platform and toolkit backends differ.

# The toolkit: its shared rules and the Win32 backend.
add_subdirectory(toolkit)
add_subdirectory(ui)
add_subdirectory(app)

include(CTest)
if(BUILD_TESTING)
  # GoogleTest is built from Debian's source copy with the same cross compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_subdirectory(tests)
endif()
