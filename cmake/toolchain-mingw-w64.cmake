# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with MinGW-w64 from Debian, tests run under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEXARON_MINGW_TRIPLE x86_64-w64-mingw32)
# The POSIX thread model: the win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${VEXARON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXARON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXARON_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VEXARON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the C and C++ runtimes and winpthread linked in, so the
# program needs no DLL beyond those Windows ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and the test discovery) run through Wine; tools/build-windows.sh sets up
# the prefix and the persistent wineserver. Building alone needs no Wine.
find_program(VEXARON_WINE_PROGRAM NAMES wine wine64)
if(VEXARON_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXARON_WINE_PROGRAM})
endif()
