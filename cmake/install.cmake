# What `cmake --install` puts where (GNU layout under the prefix):
#   bin/bomp, bin/bomp-launch       the game and its launcher (the launcher
#                                   starts it in $XDG_DATA_HOME/bomp)
#   share/applications/ID.desktop   the desktop entry (runs bomp-launch)
#   share/metainfo/ID.metainfo.xml  the game's entry in software centres
#   share/icons/hicolor/{16x16,32x32}/apps/bomp.png, .../scalable/apps/bomp.svg
#   share/man/man6/bomp.6, bomp-launch.6  the manual page, made from
#                                   docs/bomp.6.md by pandoc when it is there
#   lib/bomp/libbomp-desktop.so     the desktop backend, loaded by bomp when it
#                                   opens its window (found from bin/ as ../lib/bomp)
#   lib/bomp/libbomperrtext.so      the error-message library (errortexts/)
#   etc/xdg/bomp/runtime.ini        names that library's directory (machine-wide
#                                   settings; /etc/xdg/bomp with the prefix /usr)
include(GNUInstallDirs)

# The desktop ID names the desktop entry and the metainfo. The project has no
# address of its own yet: the ID and the homepage are in the domain reserved
# for examples, and the metainfo's screenshots are docs/shots/ published as
# HOMEPAGE/shots/NAME.png.
set(BOMP_APP_ID org.example.bomp CACHE STRING "The desktop ID (reverse DNS)")
set(BOMP_HOMEPAGE https://bomp.example.org/ CACHE STRING "The project's address, ending in /")

# The icon's files, drawn by the same code as the window icon.
add_executable(write_icons src/tools/write_icons.cpp)
target_link_libraries(write_icons PRIVATE bomp_platform)
set(BOMP_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${BOMP_ICON_DIR}/16x16/bomp.png ${BOMP_ICON_DIR}/32x32/bomp.png ${BOMP_ICON_DIR}/bomp.svg
  COMMAND write_icons ${BOMP_ICON_DIR}
  DEPENDS write_icons
  COMMENT "Drawing the program icon")
add_custom_target(bomp_icons ALL DEPENDS
  ${BOMP_ICON_DIR}/16x16/bomp.png ${BOMP_ICON_DIR}/32x32/bomp.png ${BOMP_ICON_DIR}/bomp.svg)

set(BOMP_HICOLOR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16x16 32x32)
  install(FILES ${BOMP_ICON_DIR}/${size}/bomp.png DESTINATION ${BOMP_HICOLOR}/${size}/apps)
endforeach()
install(FILES ${BOMP_ICON_DIR}/bomp.svg DESTINATION ${BOMP_HICOLOR}/scalable/apps)

# The desktop entry runs the launcher by its installed path, written at
# install time (cmake/desktop_entry.cmake) so that it follows --prefix.
install(CODE "
  set(BOMP_ENTRY_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(BOMP_ENTRY_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/bomp.desktop.in\")
  set(BOMP_ENTRY_FILE \"${CMAKE_CURRENT_BINARY_DIR}/${BOMP_APP_ID}.desktop\")")
install(SCRIPT cmake/desktop_entry.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BOMP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(cmake/bomp.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${BOMP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BOMP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page bomp(6), also for bomp-launch, from its Markdown source
# with the installation's paths; without pandoc it is left out unless
# BOMP_MANUAL asks for it.
option(BOMP_MANUAL "Require pandoc and install the manual page" OFF)
if(BOMP_MANUAL)
  find_program(BOMP_PANDOC pandoc REQUIRED)
else()
  find_program(BOMP_PANDOC pandoc)
endif()
if(BOMP_PANDOC)
  set(BOMP_MACHINE_SETTINGS ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/bomp/runtime.ini)
  set(BOMP_PRIVATE_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR}/bomp)
  set(BOMP_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
  configure_file(docs/bomp.6.md ${BOMP_MAN_DIR}/bomp.6.md @ONLY)
  file(WRITE ${BOMP_MAN_DIR}/bomp-launch.6 ".so man6/bomp.6\n")
  add_custom_command(OUTPUT ${BOMP_MAN_DIR}/bomp.6
    COMMAND ${BOMP_PANDOC} --standalone --from markdown --to man ${BOMP_MAN_DIR}/bomp.6.md -o ${BOMP_MAN_DIR}/bomp.6
    DEPENDS ${BOMP_MAN_DIR}/bomp.6.md
    COMMENT "Making the manual page bomp(6)")
  add_custom_target(bomp_manual ALL DEPENDS ${BOMP_MAN_DIR}/bomp.6)
  add_dependencies(bomp bomp_manual)
  install(FILES ${BOMP_MAN_DIR}/bomp.6 ${BOMP_MAN_DIR}/bomp-launch.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The desktop backend's module, where bomp looks for it (BOMP_BIN_TO_MODULE).
if(TARGET bomp_desktop)
  install(TARGETS bomp_desktop LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/bomp)
endif()

# The launcher finds bomp beside itself and the settings relative to it.
file(RELATIVE_PATH BOMP_BIN_TO_SYSCONF ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_SYSCONFDIR})
configure_file(cmake/bomp-launch.in ${CMAKE_CURRENT_BINARY_DIR}/bomp-launch @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/bomp-launch DESTINATION ${CMAKE_INSTALL_BINDIR})

# The machine-wide settings naming the error-message library's directory,
# written at install time so that they follow --prefix.
if(TARGET bomperrtext)
  set(BOMP_ERRTEXT_SUBDIR ${CMAKE_INSTALL_LIBDIR}/bomp)
  set(BOMP_SETTINGS_SUBDIR ${CMAKE_INSTALL_SYSCONFDIR}/xdg/bomp)
  install(CODE "
    set(libdir \"${BOMP_ERRTEXT_SUBDIR}\")
    if(NOT IS_ABSOLUTE \"\${libdir}\")
      set(libdir \"\${CMAKE_INSTALL_PREFIX}/\${libdir}\")
    endif()
    set(settings \"${BOMP_SETTINGS_SUBDIR}\")
    if(NOT IS_ABSOLUTE \"\${settings}\")
      set(settings \"\${CMAKE_INSTALL_PREFIX}/\${settings}\")
    endif()
    message(STATUS \"Installing: \$ENV{DESTDIR}\${settings}/runtime.ini\")
    file(WRITE \"\$ENV{DESTDIR}\${settings}/runtime.ini\"
         \"[Environment]\\nErrorTextDirectory=\${libdir}\\n\")
  ")
endif()

# Building the game builds everything installed with it, so that an install
# after building only `bomp` (as scripts/play.sh does) finds every file.
add_dependencies(bomp bomp_icons)
