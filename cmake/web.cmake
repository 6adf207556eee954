# The web page: the game compiled to WebAssembly with Emscripten, its waits and
# pauses handing control back to the browser (Asyncify). FreeType comes from
# BOMP_FREETYPE_PREFIX (built by scripts/build-web.sh); the CP932 tables are
# generated from the build machine's C library; PNG images are written by the
# backend itself.
set(BOMP_FREETYPE_PREFIX "" CACHE PATH "Prefix of a FreeType built with Emscripten")
include(cmake/cp932_table.cmake)

file(GLOB_RECURSE BOMP_CORE_SOURCES CONFIGURE_DEPENDS
  src/game/*.cpp src/screen/*.cpp src/frame/*.cpp src/data/*.cpp
  src/platform/*.cpp src/platform/headless/*.cpp src/platform/web/*.cpp)
list(FILTER BOMP_CORE_SOURCES EXCLUDE REGEX "/src/platform/web/cp932_table.cpp$")
# The web backend's own PNG writer and built-in libraries stand in for libpng
# and dlopen; the error texts are linked in.
list(FILTER BOMP_CORE_SOURCES EXCLUDE REGEX "/src/platform/(qt/.*|png_file.cpp|library.cpp|fault_box.cpp)$")
list(APPEND BOMP_CORE_SOURCES errortexts/error_texts.cpp)
# The target has one rounding mode only; -frounding-math stays for the barriers.
# The run's end unwinds the script as an exception, caught at start-up.
add_compile_options(-Wno-unsupported-floating-point-opt -fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
add_library(bomp_core STATIC ${BOMP_CORE_SOURCES})
bomp_cp932_table(bomp_core)
target_include_directories(bomp_core PUBLIC src ${BOMP_FREETYPE_PREFIX}/include/freetype2)
target_link_libraries(bomp_core PUBLIC ${BOMP_FREETYPE_PREFIX}/lib/libfreetype.a)
target_compile_definitions(bomp_core PUBLIC BOMP_VERSION="${PROJECT_VERSION}"
  BOMP_HAVE_WEB=1 BOMP_CP932_TABLES=1 BOMP_FONT_DIR="/fonts")

add_executable(bomp_web src/main.cpp)
target_link_libraries(bomp_web PRIVATE bomp_core)
set_target_properties(bomp_web PROPERTIES OUTPUT_NAME bomp SUFFIX ".js")
target_link_options(bomp_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE=1 -sEXPORT_NAME=createBomp -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
