# The Debian package (`make deb`): what `cmake --install` puts in place, under /usr.
set(ORA_PACKAGE_MAINTAINER "ora maintainers <maintainers@users.noreply.c-seed-b32b078b.example>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")

# The licence in Debian's machine-readable form, from LICENSE, and the
# changelog, whose newest entry must be this version. Both are installed with
# the programs, so that a plain install carries the licence too.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE ORA_LICENSE)
string(FIND "${ORA_LICENSE}" "Permission is hereby granted" licenseStart)
if(licenseStart LESS 0)
  message(FATAL_ERROR "LICENSE: no MIT permission notice")
endif()
string(SUBSTRING "${ORA_LICENSE}" ${licenseStart} -1 licenseText)
string(STRIP "${licenseText}" licenseText)
# Continuation lines start with a blank; an empty line is " .".
string(REGEX REPLACE "\n\n" "\n.\n" licenseText "${licenseText}")
string(REPLACE "\n" "\n " licenseText "${licenseText}")
set(ORA_COPYRIGHT ${CMAKE_BINARY_DIR}/package/copyright)
file(CONFIGURE OUTPUT ${ORA_COPYRIGHT} @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ora

Files: *
Copyright: the ora authors
License: Expat
 @licenseText@
")

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/package_changelog.in changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^ora \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/package_changelog.in: the newest entry is not version ${PROJECT_VERSION}")
endif()
find_program(GZIP gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package_changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
# -n: no name or time stamp inside, so the same changelog gives the same bytes.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${ORA_COPYRIGHT} ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example programs that README's command-line examples read.
install(FILES ${CMAKE_SOURCE_DIR}/examples/ora.dat DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weekly switching schedules for the Mikrogep timer controller")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen terminal program with a Hungarian interface that prepares the\nweekly switching programs of a small timer/switch controller and transfers\nthem over a serial line.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, as the system's own tool finds them; a
# list by hand only where that tool is missing.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libtinfo6")
endif()
# The C library's Hungarian messages, for the system error texts inside ours.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libc-l10n")
include(CPack)
