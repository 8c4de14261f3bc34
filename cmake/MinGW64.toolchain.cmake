# 64-bit Windows from Debian: the MinGW-w64 cross compiler with POSIX threads (std::thread and
# std::mutex need them), Debian's MinGW libraries under /usr/x86_64-w64-mingw32, and the
# libraries scripts/build-windows.sh builds into GROLT_WINDOWS_DEPS. CMake packages (JUCE's)
# are also looked for on the build machine: JUCE's CMake code is the same for every target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(GROLT_WINDOWS_DEPS "" CACHE PATH "Folder of the MinGW builds of libpng and libjpeg")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GROLT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${GROLT_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
