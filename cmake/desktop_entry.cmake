# Run at install time (cmake_install.cmake includes it): writes the desktop
# entry from BOMP_ENTRY_TEMPLATE to BOMP_ENTRY_FILE with the launcher's
# installed path, so that the entry follows --prefix. BOMP_ENTRY_BINDIR is
# the program directory, relative to the prefix or absolute.
set(bindir "${BOMP_ENTRY_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(BOMP_LAUNCHER_EXEC "${bindir}/bomp-launch")
# A path of more than letters, digits and / . _ + - is quoted as the entry's
# format asks: " ` $ \ escaped inside the quotes, that escape's backslash
# itself escaped as in every string of the entry, and % doubled.
if(BOMP_LAUNCHER_EXEC MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\\\\\1" BOMP_LAUNCHER_EXEC "${BOMP_LAUNCHER_EXEC}")
  string(REPLACE "%" "%%" BOMP_LAUNCHER_EXEC "\"${BOMP_LAUNCHER_EXEC}\"")
endif()
configure_file("${BOMP_ENTRY_TEMPLATE}" "${BOMP_ENTRY_FILE}" @ONLY)
