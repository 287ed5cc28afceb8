# The Debian package (`make deb`): what `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ora maintainers <maintainers@users.noreply.c-seed-b32b078b.example>")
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()
include(CPack)
