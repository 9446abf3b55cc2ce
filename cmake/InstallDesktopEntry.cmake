# Run at install time (from Install.cmake): writes the desktop entry for the program in
# CMAKE_INSTALL_PREFIX/bin, below DESTDIR. Expects LUMBRA_DESKTOP_TEMPLATE and LUMBRA_DESKTOP_ID.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(program "${CMAKE_INSTALL_PREFIX}/bin/Lumbra")
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  # On every PATH: named plainly, as menus and file managers expect.
  set(exec Lumbra)
elseif(program MATCHES "^[A-Za-z0-9/_.+-]+$")
  set(exec "${program}")
else()
  # In double quotes with " ` $ \ escaped, then as a desktop-entry string: backslashes doubled
  # and % written %%.
  string(REGEX REPLACE "([\"`$]|\\\\)" "\\\\\\1" exec "${program}")
  set(exec "\"${exec}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
endif()
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix holds control characters: no desktop entry can name it.")
endif()

file(READ "${LUMBRA_DESKTOP_TEMPLATE}" entry)
# Through a mark: a regular expression's replacement would take the backslashes for its own.
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=LUMBRA_EXEC_MARK" entry "${entry}")
string(REPLACE "LUMBRA_EXEC_MARK" "${exec} %u" entry "${entry}")
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
set(path "${dir}/${LUMBRA_DESKTOP_ID}.desktop")
message(STATUS "Installing: ${path}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${path}" "${entry}")
file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${path}")
cmake_policy(POP)
