# Cross-compiles for 32-bit Windows with Debian's mingw-w64 (i686). The posix
# thread model gives std::thread to GoogleTest; everything links statically so
# bomp.exe needs no runtime DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(BOMP_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${BOMP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BOMP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${BOMP_MINGW_PREFIX}-windres)

# Libraries built for the target (FreeType, zlib, libpng) go into this prefix.
if(NOT BOMP_WINDOWS_PREFIX AND DEFINED ENV{BOMP_WINDOWS_PREFIX})
  set(BOMP_WINDOWS_PREFIX $ENV{BOMP_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${BOMP_MINGW_PREFIX} ${BOMP_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built for the target run under Wine (tests, test discovery).
find_program(BOMP_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh;--prefix;${CMAKE_BINARY_DIR}/wineprefix)
