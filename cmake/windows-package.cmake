# The Windows packages: bomp-windows.zip (the program, the error-message
# library, the fonts, a read-me and the licences) and the per-user installer
# bomp-setup.exe, both built from one staging folder. The program and the
# library are staged stripped of their symbols and debugging sections (the
# build's own bomp.exe keeps them, for the tests and for debugging); the
# read-me and the licences as Windows text (windows-text.cmake).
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
  COMMAND ${CMAKE_STRIP} -o ${BOMP_STAGE}/bomp.exe $<TARGET_FILE:bomp>
  COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${BOMP_STAGE}/bomperrtext.dll $<TARGET_FILE:bomperrtext>
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/windows/README.txt -DOUT=${BOMP_STAGE}/README.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/windows-text.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${BOMP_BUNDLED_FONTS} ${BOMP_STAGE}/fonts)
list(LENGTH licences count)
math(EXPR last "${count} - 1")
set(staged_licences "")
foreach(i RANGE ${last})
  list(GET licences ${i} from)
  list(GET licence_names ${i} to)
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${BOMP_STAGE}/LICENSES/${to}
                                     -P ${CMAKE_SOURCE_DIR}/cmake/windows-text.cmake)
  list(APPEND staged_licences ${BOMP_STAGE}/LICENSES/${to})
endforeach()
# The installer's licence page shows them all, one after the other.
set(licence_page ${CMAKE_BINARY_DIR}/stage/licences.txt)
string(REPLACE ";" "|" staged_licences "${staged_licences}")
list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -DIN=${staged_licences} -DOUT=${licence_page}
                                   -DHEADINGS=ON -P ${CMAKE_SOURCE_DIR}/cmake/windows-text.cmake)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bomp-windows.zip ${CMAKE_BINARY_DIR}/bomp-setup.exe
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/bomp-windows.zip
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/stage ${BOMP_ZIP} -qr9X ${CMAKE_BINARY_DIR}/bomp-windows.zip BOMP
  COMMAND ${BOMP_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSTAGE=${BOMP_STAGE} -DLICENCE=${licence_page}
          -DICON=${BOMP_RESOURCE_DIR}/bomp.ico -DOUTFILE=${CMAKE_BINARY_DIR}/bomp-setup.exe
          -DVERSION=${PROJECT_VERSION} "-DPUBLISHER=${BOMP_PUBLISHER}" ${CMAKE_SOURCE_DIR}/windows/installer.nsi
  DEPENDS bomp bomperrtext ${CMAKE_SOURCE_DIR}/windows/README.txt ${CMAKE_SOURCE_DIR}/windows/installer.nsi
          ${CMAKE_SOURCE_DIR}/cmake/windows-text.cmake ${BOMP_RESOURCE_DIR}/bomp.ico
  COMMENT "Packing bomp-windows.zip and bomp-setup.exe"
  VERBATIM)
add_custom_target(windows_packages ALL
  DEPENDS ${CMAKE_BINARY_DIR}/bomp-windows.zip ${CMAKE_BINARY_DIR}/bomp-setup.exe)
