# Cross toolchain: 32-bit Windows binaries from Debian's mingw-w64, posix
# thread model (GoogleTest needs std::mutex, which the win32 model lacks).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VELK32_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VELK32_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELK32_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELK32_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${VELK32_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${VELK32_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages of ours (an installed VELK32, say) may live outside the mingw root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
