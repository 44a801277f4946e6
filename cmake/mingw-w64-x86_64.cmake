# Cross build of the logic and its tests for 64-bit Windows with Debian's
# MinGW-w64 (g++-mingw-w64-x86-64-posix: the POSIX thread model, which the
# rebuild's std::thread needs). Used by scripts/windows-test:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SELVANO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SELVANO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SELVANO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SELVANO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SELVANO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A .exe that needs the compiler's DLLs exits under Wine with code 53 and no
# message: the runtime goes into every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under Wine, found by ctest through this emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
