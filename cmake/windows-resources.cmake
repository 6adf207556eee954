# The Windows resources: bomp.exe gets the program icon, its manifest and its
# version information, bomperrtext.dll its version information
# (windows/bomp.rc, windows/version.rc.in, windows/bomp.manifest.in), all
# compiled by windres.
#
# The icon file is drawn by src/tools/write_ico.cpp from the program icon's
# own code; the tool runs on the build machine, so it is compiled with the
# build machine's C++ compiler, not the cross compiler.
set(BOMP_PUBLISHER "BOMP developers")
set(BOMP_RESOURCE_DIR ${CMAKE_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${BOMP_RESOURCE_DIR})

find_program(BOMP_HOST_CXX NAMES c++ g++ REQUIRED)
set(write_ico ${CMAKE_BINARY_DIR}/host/write_ico)
set(write_ico_sources ${CMAKE_SOURCE_DIR}/src/tools/write_ico.cpp ${CMAKE_SOURCE_DIR}/src/platform/program_icon.cpp)
add_custom_command(OUTPUT ${write_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${BOMP_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR}/src ${write_ico_sources} -o ${write_ico}
  DEPENDS ${write_ico_sources} ${CMAKE_SOURCE_DIR}/src/platform/program_icon.h
          ${CMAKE_SOURCE_DIR}/src/platform/image.h
  COMMENT "Building write_ico for the build machine"
  VERBATIM)
add_custom_command(OUTPUT ${BOMP_RESOURCE_DIR}/bomp.ico
  COMMAND ${write_ico} ${BOMP_RESOURCE_DIR}/bomp.ico
  DEPENDS ${write_ico}
  COMMENT "Drawing the program icon (bomp.ico)"
  VERBATIM)

set(BOMP_RC_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(BOMP_RC_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
configure_file(${CMAKE_SOURCE_DIR}/windows/bomp.manifest.in ${BOMP_RESOURCE_DIR}/bomp.manifest @ONLY)

# One version block per file: name, type and descriptions.
function(bomp_version_resource file type description_ja description_en)
  set(BOMP_RC_FILE ${file})
  get_filename_component(BOMP_RC_INTERNAL_NAME ${file} NAME_WE)
  set(BOMP_RC_FILE_TYPE ${type})
  set(BOMP_RC_DESCRIPTION_JA ${description_ja})
  set(BOMP_RC_DESCRIPTION_EN ${description_en})
  configure_file(${CMAKE_SOURCE_DIR}/windows/version.rc.in
                 ${BOMP_RESOURCE_DIR}/${BOMP_RC_INTERNAL_NAME}-version.rc @ONLY)
endfunction()
bomp_version_resource(bomp.exe VFT_APP "ぽ に ら て" "BOMP")
bomp_version_resource(bomperrtext.dll VFT_DLL "BOMP の実行時エラーの説明文" "BOMP run-time error texts")

# windres finds the files the scripts name in its include folders.
target_sources(bomp PRIVATE ${CMAKE_SOURCE_DIR}/windows/bomp.rc)
target_include_directories(bomp PRIVATE ${BOMP_RESOURCE_DIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/windows/bomp.rc PROPERTIES OBJECT_DEPENDS
  "${BOMP_RESOURCE_DIR}/bomp.ico;${BOMP_RESOURCE_DIR}/bomp.manifest;${BOMP_RESOURCE_DIR}/bomp-version.rc")
target_sources(bomperrtext PRIVATE ${BOMP_RESOURCE_DIR}/bomperrtext-version.rc)
