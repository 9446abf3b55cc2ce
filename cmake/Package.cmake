# The Debian package (`make deb`, which is `cpack` in the build folder): what Install.cmake lays
# out, below /usr. Its Depends are the linked libraries' packages (dpkg-shlibdeps) and the lines
# of tools/packages.txt tagged "# run-time" (data, plugins and programs the program uses); its
# Recommends the lines tagged "# recommended" (programs one feature hands its work to, which says
# so when they are missing).
function(lumbra_tagged_packages tag out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tools/packages.txt lines REGEX "#[ \t]*${tag}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" name "${line}")
    string(STRIP "${name}" name)
    if(name)
      list(APPEND names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
lumbra_tagged_packages(run-time LUMBRA_RUNTIME_DEPENDS)
lumbra_tagged_packages(recommended LUMBRA_RECOMMENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumbra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumbra developers")
set(CPACK_PACKAGE_CONTACT "The Lumbra developers <lumbra@lumbra.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "black island at the top of the screen with desktop helpers")
# CPack puts the summary first and indents the lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumbra shows a black island at the top centre of an X11 display. Closed, it\n"
    "is a small pill with what is going on: the song playing, a running timer, a\n"
    "charging battery. Clicked, it opens a panel of tabs with music controls, the\n"
    "clipboard history, timers, the calendar, system statistics and notes. It also\n"
    "mirrors notifications, shows desktop widgets and answers a coding agent's\n"
    "approval requests.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${LUMBRA_RUNTIME_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${LUMBRA_RECOMMENDS}")
# The menu's desktop database and the icon cache are refreshed by the dpkg triggers of
# desktop-file-utils and hicolor-icon-theme, which watch the folders the files go to.
include(CPack)
