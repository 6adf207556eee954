# The web page: the game compiled to WebAssembly with Emscripten, its waits and
# pauses handing control back to the browser (Asyncify). FreeType comes from
# BOMP_FREETYPE_PREFIX (built by scripts/build-web.sh); the CP932 tables are
# generated from the build machine's C library; PNG images are written by the
# backend itself; the fonts are the page's own; the error texts are built in.
set(BOMP_FREETYPE_PREFIX "" CACHE PATH "Prefix of a FreeType built with Emscripten")
include(cmake/cp932_table.cmake)

# The target has one rounding mode only; -frounding-math stays for the barriers.
# The run's end unwinds the script as an exception, caught at start-up.
add_compile_options(-Wno-unsupported-floating-point-opt -fexceptions)
add_link_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=0)

include(cmake/layers.cmake)
bomp_layers(PLATFORM_FOLDERS os/posix os/web backends/web
            PLATFORM_LIBRARIES ${BOMP_FREETYPE_PREFIX}/lib/libfreetype.a)
target_sources(bomp_platform PRIVATE errortexts/error_texts.cpp)
bomp_cp932_table(bomp_platform)
target_include_directories(bomp_platform PUBLIC ${BOMP_FREETYPE_PREFIX}/include/freetype2)
target_compile_definitions(bomp_platform PUBLIC BOMP_HAVE_WEB=1 BOMP_FONT_DIR="/fonts")

add_executable(bomp_web src/main.cpp)
target_link_libraries(bomp_web PRIVATE bomp_game)
set_target_properties(bomp_web PROPERTIES OUTPUT_NAME bomp SUFFIX ".js")
target_link_options(bomp_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['page_sleep_until','page_yield']"
  -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE=1 -sEXPORT_NAME=createBomp -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_bomp_script_limit','_bomp_script_shots']")

# The program icon's PNGs for the page (tab, home screen), drawn at build time
# by the same code as the desktop's icon: node write_icons.js DIR SIZE...
add_executable(write_icons src/tools/write_icons.cpp)
target_link_libraries(write_icons PRIVATE bomp_platform)
target_link_options(write_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
