# Cross-compiles the suite as 32-bit Windows executables with MinGW-w64 (Debian's
# g++-mingw-w64-i686). The programs link their run-time libraries statically so that each .exe
# runs on a bare Windows, and CTest runs the test executables under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(HALVERN_MINGW_PREFIX i686-w64-mingw32)
# The POSIX thread model's compiler: std::thread and std::mutex exist with it in GCC 12.
find_program(HALVERN_MINGW_CXX NAMES ${HALVERN_MINGW_PREFIX}-g++-posix ${HALVERN_MINGW_PREFIX}-g++
    REQUIRED)
find_program(HALVERN_MINGW_CC NAMES ${HALVERN_MINGW_PREFIX}-gcc-posix ${HALVERN_MINGW_PREFIX}-gcc
    REQUIRED)
set(CMAKE_C_COMPILER ${HALVERN_MINGW_CC})
set(CMAKE_CXX_COMPILER ${HALVERN_MINGW_CXX})
set(CMAKE_RC_COMPILER ${HALVERN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HALVERN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(HALVERN_WINE wine)
if(HALVERN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HALVERN_WINE})
endif()
