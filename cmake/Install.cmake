# Install rules and the Debian package. `cmake --install BUILD [--prefix P]` (DESTDIR honoured)
# lays out:
#   bin/Lumbra                          the program
#   lib/lumbra/                         its private files: the media helper library and any helper
#                                       program (lumbra_install_private), found from bin/ as ../lib/lumbra
#   share/applications/org.lumbra.Lumbra.desktop, share/metainfo/org.lumbra.Lumbra.metainfo.xml
#   share/icons/hicolor/{scalable,NxN}/apps/lumbra.{svg,png}
#   share/man/man1/Lumbra.1.gz, share/doc/lumbra/{copyright,changelog.gz}
# Nothing installed points back into the source tree or the build folder.

set(LUMBRA_PRIVATE_DIR lib/lumbra)
set(LUMBRA_DESKTOP_ID org.lumbra.Lumbra)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# No run path at all: every library the program links is a system one.
set_target_properties(Lumbra ZorbelMedia PROPERTIES INSTALL_RPATH "")

install(TARGETS Lumbra RUNTIME DESTINATION bin)
install(TARGETS ZorbelMedia LIBRARY DESTINATION ${LUMBRA_PRIVATE_DIR})
# The engines opened on first use, found through the same private folder.
install(TARGETS ${LUMBRA_MODULES} LIBRARY DESTINATION ${LUMBRA_PRIVATE_DIR}/lumbra-modules)

# For a library or program that ships beside Lumbra: the program finds it through
# ShippedFiles::candidates (beside itself in the build folder, in ../lib/lumbra once installed).
function(lumbra_install_private target)
  install(TARGETS ${target} RUNTIME DESTINATION ${LUMBRA_PRIVATE_DIR} LIBRARY DESTINATION ${LUMBRA_PRIVATE_DIR})
endfunction()
# The lock-screen saver module that xsecurelock runs (XSECURELOCK_SAVER).
set_target_properties(lumbra-lock-saver PROPERTIES INSTALL_RPATH "")
lumbra_install_private(lumbra-lock-saver)

# The icon: drawn once as SVG, rendered at the sizes menus and trays ask for.
find_program(LUMBRA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(LUMBRA_GZIP gzip REQUIRED)
set(LUMBRA_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/lumbra.svg)
set(LUMBRA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(LUMBRA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(LUMBRA_PACKAGING_FILES "")
foreach(size IN LISTS LUMBRA_ICON_SIZES)
  set(png ${LUMBRA_PACKAGING_OUT}/icons/${size}x${size}/lumbra.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMBRA_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${LUMBRA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${LUMBRA_ICON_SVG}
    DEPENDS ${LUMBRA_ICON_SVG} VERBATIM)
  list(APPEND LUMBRA_PACKAGING_FILES ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${LUMBRA_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed the way Debian keeps them (no name, no time).
configure_file(${CMAKE_SOURCE_DIR}/packaging/Lumbra.1 ${LUMBRA_PACKAGING_OUT}/Lumbra.1 @ONLY)
foreach(pair "Lumbra.1|${LUMBRA_PACKAGING_OUT}/Lumbra.1" "changelog|${CMAKE_SOURCE_DIR}/packaging/changelog")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${LUMBRA_PACKAGING_OUT}/${name}.gz
    COMMAND ${LUMBRA_GZIP} -9nc ${source} > ${LUMBRA_PACKAGING_OUT}/${name}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND LUMBRA_PACKAGING_FILES ${LUMBRA_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(lumbra_packaging_files ALL DEPENDS ${LUMBRA_PACKAGING_FILES})
install(FILES ${LUMBRA_PACKAGING_OUT}/Lumbra.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${LUMBRA_PACKAGING_OUT}/changelog.gz
        DESTINATION share/doc/lumbra)

configure_file(${CMAKE_SOURCE_DIR}/packaging/org.lumbra.Lumbra.metainfo.xml
               ${LUMBRA_PACKAGING_OUT}/${LUMBRA_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${LUMBRA_PACKAGING_OUT}/${LUMBRA_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)

# The desktop entry is written at install time, when the prefix is known: a program in a prefix
# on the usual PATH is named plainly, any other by its full path (quoted as Exec lines want).
install(CODE "
  set(LUMBRA_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/lumbra.desktop\")
  set(LUMBRA_DESKTOP_ID ${LUMBRA_DESKTOP_ID})
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")")
