# Run by `cmake --install`: writes the desktop entry for the prefix being
# installed into and puts it under share/applications. DESTDIR, when set,
# is honoured by file(INSTALL) and left out of the path the entry names.
set(_program "${CMAKE_INSTALL_PREFIX}/bin/MyBrindlemorLE")
if(_program MATCHES " ")
  set(BRINDLEMOR_EXEC "\"${_program}\"")
else()
  set(BRINDLEMOR_EXEC "${_program}")
endif()
set(_entry "${BRINDLEMOR_BINARY_DIR}/install/MyBrindlemorLE.desktop")
configure_file("${BRINDLEMOR_SOURCE_DIR}/resources/desktop/MyBrindlemorLE.desktop.in" "${_entry}"
               @ONLY)
file(INSTALL "${_entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
