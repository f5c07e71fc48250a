# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, which the
# engine's std::thread needs):  cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
# With KORVALD_WINDOWS_DEPS, the libraries built by tools/windows-deps.sh are found there too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVALD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVALD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVALD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVALD_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KORVALD_MINGW_PREFIX} ${KORVALD_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
