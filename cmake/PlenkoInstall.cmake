# Installation into the places the FHS and the freedesktop specifications give (cmake --install build
# --prefix /usr; DESTDIR is honoured), and the Debian package made from exactly that tree (scripts/package).

include(GNUInstallDirs)
# The documentation folder is named after the package, not the project (GNUInstallDirs' own is share/doc/Plenko).
set(PLENKO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/plenko)

# The day of this version, in its metainfo and its package's changelog.
set(PLENKO_RELEASE_DATE "2026-12-28" CACHE STRING "Release date of this version (YYYY-MM-DD)")
set(PLENKO_APP_ID com.plenko.Plenko)
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS plenko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop}/${PLENKO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop}/${PLENKO_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/desktop/${PLENKO_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${PLENKO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${PLENKO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${desktop}/${PLENKO_APP_ID}.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

# Manual pages and changelogs are installed compressed, reproducibly (no name or time in the header).
function(plenko_gzipped source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/desktop
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
plenko_gzipped(${desktop}/plenko.1 ${PROJECT_BINARY_DIR}/desktop/plenko.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/desktop/plenko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icons: the SVG sources as the scalable size, and PNGs of the fixed sizes rendered from them.
set(PLENKO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs "")
foreach(icon IN ITEMS "apps;${PLENKO_APP_ID}" "mimetypes;application-x-plenko-project")
  list(GET icon 0 context)
  list(GET icon 1 name)
  install(FILES ${desktop}/${name}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
  foreach(size IN LISTS PLENKO_ICON_SIZES)
    set(png ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/${context}/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/${context}
      COMMAND plenko_render_icon ${desktop}/${name}.svg ${png} ${size}
      DEPENDS plenko_render_icon ${desktop}/${name}.svg
      COMMENT "Rendering ${name} at ${size} pixels"
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context})
  endforeach()
endforeach()
add_custom_target(plenko_icons ALL DEPENDS ${icon_pngs})

# The licence, the copyright file in Debian's machine-readable form and the package's changelog.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${PLENKO_INSTALL_DOCDIR})
install(FILES ${desktop}/copyright DESTINATION ${PLENKO_INSTALL_DOCDIR})
set(PLENKO_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")
set(PLENKO_PACKAGE_VERSION "${PROJECT_VERSION}-${PLENKO_PACKAGE_RELEASE}")
set(PLENKO_MAINTAINER "The Plenko developers <developers@plenko.com>")
# The changelog entry's date in the form Debian's changelogs take (RFC 2822), at noon UTC of the release day.
execute_process(COMMAND date -u -R -d "${PLENKO_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE PLENKO_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed)
  message(FATAL_ERROR "PLENKO_RELEASE_DATE \"${PLENKO_RELEASE_DATE}\" is no date")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in ${PROJECT_BINARY_DIR}/desktop/changelog.Debian @ONLY)
plenko_gzipped(${PROJECT_BINARY_DIR}/desktop/changelog.Debian ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz)
add_custom_target(plenko_compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz ${PROJECT_BINARY_DIR}/desktop/plenko.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/desktop/changelog.Debian.gz DESTINATION ${PLENKO_INSTALL_DOCDIR})

# The Debian package (scripts/package): CPack's DEB generator over the install rules above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plenko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PLENKO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PLENKO_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLENKO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://plenko.com/")
# The libraries the program links, as dpkg-shlibdeps finds them; the rest is what it runs or loads by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, gnome-keyring")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "project planner with Gantt charts and critical-path scheduling")
set(CPACK_PACKAGE_DESCRIPTION
"Plenko plans and tracks projects. Tasks are outlined with WBS codes and
linked with any of the four link types and a lag; they take constraints and
working-time calendars, and work, material and cost resources with contours.
The project is scheduled by the critical-path method after every change, and
baselines, progress, costs and earned value are kept as it runs.
.
The project shows as Gantt and tracking Gantt charts, task and resource
sheets, usage views, a network diagram and a Kanban board; every view prints
or exports to PDF or a picture. Plenko reads Microsoft Project MPP files,
reads and writes Microsoft Project XML, exchanges delimited text, OPML and
iCalendar, and converts files from the command line without a window.")
include(CPack)
