# The Windows packages: bomp-windows.zip (the program, the error-message
# library, the fonts, a read-me and the licences) and the per-user installer
# bomp-setup.exe, both built from one staging folder.
find_program(BOMP_ZIP zip REQUIRED)
find_program(BOMP_MAKENSIS makensis REQUIRED)

set(BOMP_STAGE ${CMAKE_BINARY_DIR}/stage/BOMP)
set(BOMP_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH "The IPA fonts' licence")
set(BOMP_LIBRARY_SOURCES "" CACHE PATH "Where the target libraries' sources are (their licences)")
set(licences ${BOMP_FONT_LICENCE})
set(licence_names IPA-Font-License.txt)
foreach(pair "freetype-*/docs/FTL.TXT=FreeType-License.txt" "libpng*/LICENSE=libpng-License.txt"
             "zlib-*/README=zlib-License.txt")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 pattern)
  list(GET pair 1 name)
  file(GLOB found ${BOMP_LIBRARY_SOURCES}/${pattern})
  if(found)
    list(GET found 0 found)
    list(APPEND licences ${found})
    list(APPEND licence_names ${name})
  endif()
endforeach()

set(stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${BOMP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BOMP_STAGE}/fonts ${BOMP_STAGE}/LICENSES
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:bomp> $<TARGET_FILE:bomperrtext> ${BOMP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/windows/README.txt ${BOMP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${BOMP_BUNDLED_FONTS} ${BOMP_STAGE}/fonts)
list(LENGTH licences count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET licences ${i} from)
  list(GET licence_names ${i} to)
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${from} ${BOMP_STAGE}/LICENSES/${to})
endforeach()

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bomp-windows.zip ${CMAKE_BINARY_DIR}/bomp-setup.exe
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/bomp-windows.zip
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/stage ${BOMP_ZIP} -qr9X ${CMAKE_BINARY_DIR}/bomp-windows.zip BOMP
  COMMAND ${BOMP_MAKENSIS} -V2 -DSTAGE=${BOMP_STAGE} -DOUTFILE=${CMAKE_BINARY_DIR}/bomp-setup.exe
          -DVERSION=${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}/windows/installer.nsi
  DEPENDS bomp bomperrtext ${CMAKE_SOURCE_DIR}/windows/README.txt ${CMAKE_SOURCE_DIR}/windows/installer.nsi
  COMMENT "Packing bomp-windows.zip and bomp-setup.exe"
  VERBATIM)
add_custom_target(windows_packages ALL
  DEPENDS ${CMAKE_BINARY_DIR}/bomp-windows.zip ${CMAKE_BINARY_DIR}/bomp-setup.exe)
